// Opens a library, then kills itself in the middle of a commit over both files: right after the
// super-journal that lists the two journals has been written and synced, before either journal
// names it. What it leaves behind is what a power cut or a kill at that moment leaves.
// Usage: library_super_journal_child DIR [--memo-file-main]
// With --memo-file-main the commit is made by a connection that opened the memo file as its
// main file and attached the record file, as a database tool of the user's may.
#include <signal.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "tests/support/library_test_support.h"

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_io_methods killingMethods;

int syncAndDie(sqlite3_file*, int) {
    ::raise(SIGKILL);
    return SQLITE_IOERR;
}

int openWatching(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                 int* outFlags) {
    (void)vfs;
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_SUPER_JOURNAL) != 0 && file->pMethods != nullptr) {
        // The file is the real one; only its sync is ours.
        killingMethods = *file->pMethods;
        killingMethods.xSync = syncAndDie;
        file->pMethods = &killingMethods;
    }
    return rc;
}

}  // namespace

// A commit over both files from a connection whose main file is the ".edt".
int commitFromTheMemoFile(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    if (sqlite3_open((dir / "Codelark.edt").string().c_str(), &db) != SQLITE_OK) {
        return 1;
    }
    const std::string attach = "ATTACH DATABASE '" + (dir / "Codelark.edb").string() + "' AS r";
    if (sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return 1;
    }
    sqlite3_exec(db,
                 "BEGIN; UPDATE main.memos SET f4 = 'changed by a tool'; "
                 "UPDATE r.records SET f1 = 'changed by a tool'; COMMIT",
                 nullptr, nullptr, nullptr);
    return 3;
}

int main(int argc, char** argv) {
    const bool memoFileMain = argc == 3 && std::strcmp(argv[2], "--memo-file-main") == 0;
    if (argc != 2 && !memoFileMain) {
        return 2;
    }
    codelark::testing::Library lib;
    if (!lib.library.openOrCreateAtStart(std::filesystem::path(argv[1]) / "Codelark.edb").open) {
        return 1;
    }
    realVfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs watching = *realVfs;
    watching.zName = "codelark-kill-at-super-journal";
    watching.xOpen = openWatching;
    sqlite3_vfs_register(&watching, 1);
    if (memoFileMain) {
        lib.store.closeStore();
        return commitFromTheMemoFile(argv[1]);
    }
    // The open connection keeps the default it was opened with: open the store again.
    lib.store.closeStore();
    if (!lib.store.openStore(std::filesystem::path(argv[1]) / "Codelark.edb")) {
        return 1;
    }
    // A record with code: the records file and the memo file in one commit.
    lib.store.addRecord({"killed", "0", "2", "code that never lands"});
    return 3;  // the commit went through: the kill did not happen
}

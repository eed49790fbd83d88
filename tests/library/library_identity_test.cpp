// The two files of a library carry one identity. A memo file that is missing, or that belongs to
// another library, is found at open: the records still show, read-only, with empty codes and
// remarks, and no file is moved, written or made. Real file swaps and removals throughout.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "library/code_library.h"
#include "library/sqlite_statement.h"
#include "library/store_migrations.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> filesIn(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
}

// A library of two nodes with code and a remark, closed.
fs::path makeLibrary(const fs::path& directory, const std::string& prefix) {
    // Callers pass a subdirectory of a fresh TempDir, such as "a" or "b", so each library gets its
    // own directory, with its memo file beside it and no other files there.
    fs::create_directories(directory);
    const fs::path edb = directory / "Codelark.edb";
    Library lib;
    EXPECT_TRUE(lib.library.createLibrary(edb));
    EXPECT_TRUE(lib.library.openLibrary(edb));
    // The command is declared after lib, so it is destroyed first, when the function returns. The
    // two adds and the remark write all happen while it is alive, and both objects are gone before
    // the caller touches the files.
    CodeLibrary::Command command(lib.library);
    // The prefix makes each library's names, code and remark distinct, for example "A甲" against
    // "B甲". A test can then tell whose memo file a text came from.
    lib.library.addNode(0, gb(prefix + "甲"), 2, gb(".子程序 " + prefix + "甲\r\n"));
    lib.library.addNode(0, gb(prefix + "乙"), 2, gb(".子程序 " + prefix + "乙\r\n"));
    // Item 1 gets the remark; later tests read item 1 expecting the "A" remark back.
    lib.library.writeItemField(1, kFieldRemark, gb(prefix + "的备注"));
    return edb;
}

// Works on either file of the pair, because both carry a codelark_library table. The older-pair
// test relies on getting an empty string once that table has been dropped.
std::string identityIn(const fs::path& file) {
    sqlite::Connection db = sqlite::open(file, sqlite::OpenMode::ReadOnly);
    sqlite::Statement row(db.get(), "SELECT identity FROM codelark_library");
    return row.step() ? row.columnBlob(0) : std::string();
}

// Takes the identities out of both files, as a pair made before them has none.
void makeOlder(const fs::path& edb) {
    // Attaching the memo file lets one connection drop the table in both files. It also deletes
    // the 'library-identity' marker, so the next writable open finds that step not yet done.
    sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadWrite);
    sqlite::Statement(db.get(), "ATTACH DATABASE ?1 AS memo")
        .bindText(1, RecordStore::memoPathFor(edb).string())
        .run();
    ASSERT_TRUE(
        sqlite::exec(db.get(),
                     "DROP TABLE main.codelark_library; DROP TABLE memo.codelark_library; "
                     "DELETE FROM main.codelark_migrations WHERE name = 'library-identity'"));
}

// Every row an older program reads: format rows, fields, records and memos.
std::string oldRows(const fs::path& edb) {
    sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadOnly);
    sqlite::Statement(db.get(), "ATTACH DATABASE ?1 AS memo")
        .bindText(1, RecordStore::memoPathFor(edb).string())
        .run();
    std::string dump;
    // quote() turns each text or blob into its SQL literal. A change of value or of storage class
    // therefore changes the dump.
    for (const char* sql :
         {"SELECT quote(format), version FROM codelark_store",
          "SELECT quote(format), version FROM memo.codelark_memo",
          "SELECT number, quote(name), type, length, 0, 0 FROM fields",
          "SELECT id, deleted, quote(link_parent), quote(link_order), quote(f1), f2 FROM records",
          "SELECT id, quote(f4), quote(f6), 0, 0, 0 FROM memo.memos"}) {
        sqlite::Statement query(db.get(), sql);
        while (query.step()) {
            for (int column = 0; column < 6; ++column) {
                dump += query.columnBlob(column) + "|";
            }
            dump += "\n";
        }
    }
    return dump;
}

TEST(LibraryIdentity, BothFilesOfANewLibraryShareOne) {
    TempDir dir;
    const fs::path edb = makeLibrary(dir / "a", "A");
    const fs::path other = makeLibrary(dir / "b", "B");
    // A new library's identity is 40 bytes long, as the test expects.
    EXPECT_EQ(identityIn(edb).size(), 40U);
    EXPECT_EQ(identityIn(edb), identityIn(RecordStore::memoPathFor(edb)));
    // Two libraries made one after the other in the same run still get different identities.
    EXPECT_NE(identityIn(edb), identityIn(other));
}

TEST(LibraryIdentity, AMissingOrForeignMemoFileOpensTheRecordsAloneAndMovesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& edb, const fs::path& otherEdb)> damage;
        // The error a bare RecordStore must report through lastOpenError after refusing the open.
        StoreOpenError error;
    };
    // Copies library B's memo file over library A's. overwrite_existing is needed because A's memo
    // file is already there.
    const auto swapIn = [](const fs::path& edb, const fs::path& otherEdb) {
        fs::copy_file(RecordStore::memoPathFor(otherEdb), RecordStore::memoPathFor(edb),
                      fs::copy_options::overwrite_existing);
    };
    const Case cases[] = {
        {"memo file removed",
         [](const fs::path& edb, const fs::path&) { fs::remove(RecordStore::memoPathFor(edb)); },
         StoreOpenError::MemoMissing},
        {"memo file of another library", swapIn, StoreOpenError::MemoForeign},
        {"memo file of an older library (no identity)",
         [swapIn](const fs::path& edb, const fs::path& otherEdb) {
             // B loses its identity before its memo file is copied in, so A gets a memo file with
             // no identity at all. That file still counts as foreign rather than as an older one.
             makeOlder(otherEdb);
             swapIn(edb, otherEdb);
         },
         StoreOpenError::MemoForeign},
        {"an older record file with a newer memo file",
         [swapIn](const fs::path& edb, const fs::path& otherEdb) {
             // The swap comes first, then A's record file loses its table. The record file then
             // has no identity while the memo file holds B's, and that pair is refused too.
             swapIn(edb, otherEdb);
             sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadWrite);
             sqlite::exec(db.get(), "DROP TABLE codelark_library");
         },
         StoreOpenError::MemoForeign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path edb = makeLibrary(dir / "a", "A");
        const fs::path otherEdb = makeLibrary(dir / "b", "B");
        c.damage(edb, otherEdb);
        // The snapshot is taken after the damage. Comparing against it at the end checks that
        // opening, refused writes, purge and close change no byte and add or remove no file.
        const auto files = filesIn(dir / "a");

        // Both a writable and a read-only open must refuse, with the same error.
        for (const bool readOnly : {false, true}) {
            RecordStore store;
            EXPECT_FALSE(store.openStore(edb, readOnly));
            EXPECT_EQ(store.lastOpenError(), c.error);
        }
        // The start: the tree of this library, no code of the other, read-only, one message.
        Library lib;
        // Where openStore refused, the start still opens the library, but read-only and with a
        // warning.
        const LibraryStartResult start = lib.library.openOrCreateAtStart(edb);
        ASSERT_TRUE(start.open);
        EXPECT_TRUE(lib.store.isReadOnly());
        EXPECT_TRUE(start.movedAsideEdb.empty());
        // The warning names the memo file and also the record file's path.
        EXPECT_NE(start.warning.find(RecordStore::memoPathFor(edb).string()), std::string::npos);
        EXPECT_NE(start.warning.find(gb("数据库“") + edb.string()), std::string::npos);
        ASSERT_EQ(lib.tree.count(), 3);
        // Items 1 and 2 carry this library's own names. Nothing from B's library shows, even when
        // B's memo file is in place.
        EXPECT_EQ(lib.tree.text(1), gb("A甲"));
        EXPECT_EQ(lib.tree.text(2), gb("A乙"));
        for (int item = 1; item < 3; ++item) {
            // Every code and remark reads empty, even though the memo file on disk may hold texts.
            EXPECT_EQ(lib.library.readItemField(item, kFieldCode), "");
            EXPECT_EQ(lib.library.readItemField(item, kFieldRemark), "");
        }
        // Writes are refused; closing writes nothing either.
        lib.library.addNode(0, gb("新"), 2, gb("x"));
        EXPECT_TRUE(lib.store.takeRefusedWrite());
        // purgeDeleted and closeStore are the calls that could still write. The snapshot
        // comparison below proves they wrote nothing.
        lib.store.purgeDeleted();
        lib.store.closeStore();
        EXPECT_EQ(filesIn(dir / "a"), files);
    }
}

TEST(LibraryIdentity, TheRightMemoFileBackInPlaceOpensEverythingAgain) {
    TempDir dir;
    const fs::path edb = makeLibrary(dir / "a", "A");
    const fs::path edt = RecordStore::memoPathFor(edb);
    // Moving the memo file outside directory "a" leaves the library with no memo file while it is
    // set aside.
    const fs::path aside = dir / "a.edt";
    fs::rename(edt, aside);
    {
        Library lib;
        ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        EXPECT_TRUE(lib.store.isReadOnly());
    }
    fs::rename(aside, edt);
    Library lib;
    const LibraryStartResult start = lib.library.openOrCreateAtStart(edb);
    ASSERT_TRUE(start.open);
    EXPECT_TRUE(start.warning.empty());
    EXPECT_FALSE(lib.store.isReadOnly());
    EXPECT_EQ(lib.library.readItemField(1, kFieldCode), gb(".子程序 A甲\r\n"));
    EXPECT_EQ(lib.library.readItemField(1, kFieldRemark), gb("A的备注"));
}

TEST(LibraryIdentity, AnOlderPairGetsOneIdentityByTheNamedStepAndKeepsEveryRow) {
    TempDir dir;
    const fs::path edb = makeLibrary(dir / "a", "A");
    makeOlder(edb);
    const std::string rows = oldRows(edb);
    // After makeOlder, neither file has an identity.
    ASSERT_EQ(identityIn(edb), "");
    {
        // Read-only it is accepted as it is, and stays without one.
        Library lib;
        // A read-only open reads code from the older pair without adding an identity. The check
        // after the block confirms it.
        ASSERT_TRUE(lib.library.openReadOnly(edb));
        EXPECT_EQ(lib.library.readItemField(1, kFieldCode), gb(".子程序 A甲\r\n"));
    }
    EXPECT_EQ(identityIn(edb), "");
    {
        Library lib;
        // A writable open runs the 'library-identity' step. It gives both files the same 40-byte
        // identity and leaves every older row as it was.
        ASSERT_TRUE(lib.library.openLibrary(edb));
    }
    const std::string identity = identityIn(edb);
    EXPECT_EQ(identity.size(), 40U);
    EXPECT_EQ(identityIn(RecordStore::memoPathFor(edb)), identity);
    EXPECT_EQ(oldRows(edb), rows);
    {
        Library lib;
        // The second writable open finds the step recorded as done and keeps the identity it
        // already has.
        ASSERT_TRUE(lib.library.openLibrary(edb));  // once only: the identity stays
        sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadOnly);
        EXPECT_TRUE(storeMigrationDone(db.get(), kLibraryIdentityMigration));
    }
    EXPECT_EQ(identityIn(edb), identity);
}

}  // namespace
}  // namespace codelark::testing

#include "library/startup_backup.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "library/file_copy.h"
#include "library/sqlite_statement.h"
#include "library/startup_check.h"
#include "library/time_stamp.h"
#include "text/gb_literal.h"

namespace codelark {

namespace {

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

bool present(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool presentOrUnknown(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) || ec;  // when in doubt, treat it as there
}

// A run killed in the middle of a commit leaves a journal beside the files, and the files alone
// are then not a consistent store. Opening them with SQLite rolls the journals back.
void recoverJournals(const std::filesystem::path& edbPath) {
    const std::filesystem::path edtPath = RecordStore::memoPathFor(edbPath);
    if (!present(withSuffix(edbPath, "-journal")) && !present(withSuffix(edtPath, "-journal"))) {
        return;
    }
    if (sqlite::checkRollbackDatabase(edbPath) != sqlite::FileCheck::Database) {
        return;
    }
    sqlite::Connection db = sqlite::open(edbPath, sqlite::OpenMode::ReadWrite);
    if (!db) {
        return;
    }
    sqlite::Statement(db.get(), "SELECT count(*) FROM main.sqlite_master").run();
    if (sqlite::checkRollbackDatabase(edtPath) == sqlite::FileCheck::Database &&
        sqlite::Statement(db.get(), "ATTACH DATABASE ?1 AS memo")
            .bindText(1, sqlite::fileUri(edtPath, sqlite::OpenMode::ReadWrite))
            .run()) {
        sqlite::Statement(db.get(), "SELECT count(*) FROM memo.sqlite_master").run();
    }
}

std::uintmax_t sizeOrZero(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// Which of the two files were copied beside their start-up copies.
struct StagedFiles {
    bool edb = false;
    bool edt = false;
};

// Copies both files beside their start-up copies; both count as one copy for the share done,
// the larger ".edt" after the ".edb".
StagedFiles stageStoreFiles(const std::filesystem::path& edbPath,
                            const StartupCopyProgress& progress) {
    const std::filesystem::path edtPath = edtPathFor(edbPath);
    StagedFiles staged;
    if (!progress) {
        staged.edb = copyBeside(edbPath, edbBackupPathFor(edbPath));
        staged.edt = copyBeside(edtPath, edtBackupPathFor(edbPath));
        return staged;
    }
    const std::uintmax_t edbSize = sizeOrZero(edbPath);
    const std::uintmax_t total = edbSize + sizeOrZero(edtPath);
    progress(0, total);
    const auto reportFrom = [&progress, total](std::uintmax_t before) {
        return [&progress, total, before](std::uintmax_t copied) {
            progress(std::min(before + copied, total), total);
        };
    };
    staged.edb = copyBeside(edbPath, edbBackupPathFor(edbPath), reportFrom(0));
    staged.edt = copyBeside(edtPath, edtBackupPathFor(edbPath), reportFrom(edbSize));
    progress(total, total);
    return staged;
}

void replaceWithStaged(const std::filesystem::path& edbPath, const StagedFiles& staged) {
    if (staged.edb) {
        replaceWithCopy(edbBackupPathFor(edbPath));
    }
    if (staged.edt) {
        replaceWithCopy(edtBackupPathFor(edbPath));
    }
}

void copyStoreFiles(const std::filesystem::path& edbPath, const StartupCopyProgress& progress) {
    replaceWithStaged(edbPath, stageStoreFiles(edbPath, progress));
}

// The check of the open store and the copy of its files run side by side: both read every byte
// of the files, and the start then waits for the longer of the two instead of both. The copy
// replaces the earlier one only when the check allows it.
StartCheck checkAndCopy(RecordStore& store, const std::filesystem::path& edbPath,
                        const StartupCopyProgress& progress) {
    StagedFiles staged;
    StartCheck check;
    const std::optional<std::int64_t> copiedAt = store.copiedAtStamp();
    try {
        std::thread copier(
            [&staged, &edbPath, &progress] { staged = stageStoreFiles(edbPath, progress); });
        check = checkBeforeCopy(store, edbBackupPathFor(edbPath), copiedAt);
        copier.join();
    } catch (const std::system_error&) {  // no thread to be had: one after the other
        staged = stageStoreFiles(edbPath, progress);
        check = checkBeforeCopy(store, edbBackupPathFor(edbPath), copiedAt);
    }
    if (check.damage == StoreDamage::None && !check.fewerRecords) {
        replaceWithStaged(edbPath, staged);
        store.rememberCopy();
    } else {
        discardCopy(edbBackupPathFor(edbPath));
        discardCopy(edtBackupPathFor(edbPath));
    }
    return check;
}

// Renames both live files to "<name>.before-restore-<date-time>[-n]"; false (and both where
// they were) when that cannot be done.
bool keepAside(const std::filesystem::path& edbPath, const std::filesystem::path& edtPath) {
    const std::string stamp = ".before-restore-" + timeStamp();
    std::string suffix = stamp;
    for (int n = 2; n < 1000 && (presentOrUnknown(withSuffix(edbPath, suffix.c_str())) ||
                                 presentOrUnknown(withSuffix(edtPath, suffix.c_str())));
         ++n) {
        suffix = stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    const bool edbThere = present(edbPath);
    if (edbThere) {
        std::filesystem::rename(edbPath, withSuffix(edbPath, suffix.c_str()), ec);
        if (ec) {
            return false;
        }
    }
    if (present(edtPath)) {
        std::filesystem::rename(edtPath, withSuffix(edtPath, suffix.c_str()), ec);
        if (ec) {
            if (edbThere) {
                std::filesystem::rename(withSuffix(edbPath, suffix.c_str()), edbPath, ec);
            }
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path edtPathFor(const std::filesystem::path& edbPath) {
    return RecordStore::memoPathFor(edbPath);
}

std::filesystem::path edbBackupPathFor(const std::filesystem::path& edbPath) {
    return withSuffix(edbPath, ".bak");
}

std::filesystem::path edtBackupPathFor(const std::filesystem::path& edbPath) {
    return withSuffix(edtPathFor(edbPath), ".bak");
}

void makeStartupCopies(const std::filesystem::path& edbPath, const StartupCopyProgress& progress) {
    recoverJournals(edbPath);
    copyStoreFiles(edbPath, progress);
}

void replaceStartupCopies(const std::filesystem::path& edbPath) {
    copyStoreFiles(edbPath, nullptr);
}

LibraryStartResult openLibraryAtStart(CodeLibrary& library, const std::filesystem::path& edbPath,
                                      bool readOnly, const StartupCopyProgress& progress) {
    const bool edbWasThere = presentOrUnknown(edbPath);
    StartCheck check;
    LibraryStartOptions options;
    options.readOnly = readOnly;
    options.whenOpened = [&library, &edbPath, &progress, &check] {
        // Opened read-only (a code file that is missing or not its own) it is no whole store.
        if (library.store().isReadOnly()) {
            return;
        }
        check = checkAndCopy(library.store(), edbPath, progress);
    };
    LibraryStartResult result = library.openOrCreateAtStart(edbPath, options);
    const bool copiesThere =
        present(edbBackupPathFor(edbPath)) && present(edtBackupPathFor(edbPath));
    result.offerRestore = !result.movedAsideEdb.empty() && copiesThere;
    if (!edbWasThere && copiesThere && !readOnly) {
        // Not a first start: the copies tell that a library was here.
        result.offerRestore = true;
        result.warning =
            missingStoreText(edbPath) +
            (result.warning.empty() ? GB("程序已为您创建一个新的空数据库。") : result.warning);
    }
    if (check.damage != StoreDamage::None || check.fewerRecords) {
        result.warning = checkFindingText(check, edbPath, copiesThere);
        result.offerRestore = copiesThere;
        result.copyWhenDeclined = check.damage == StoreDamage::None;
        result.keepStoreAside = true;
    }
    return result;
}

RestoreOutcome restoreStartupCopies(CodeLibrary& library, const std::filesystem::path& edbPath,
                                    const RestoreOptions& options) {
    library.store().closeStore();
    const std::filesystem::path edtPath = edtPathFor(edbPath);
    // Both copies are made beside the live files first; only then do they replace them, so a
    // missing or unreadable copy leaves the live pair as it was.
    const std::filesystem::path edbIncoming = withSuffix(edbPath, ".restoring");
    const std::filesystem::path edtIncoming = withSuffix(edtPath, ".restoring");
    std::error_code ec;
    if (!copyFileReplacing(edbBackupPathFor(edbPath), edbIncoming) ||
        !copyFileReplacing(edtBackupPathFor(edbPath), edtIncoming)) {
        std::filesystem::remove(edbIncoming, ec);
        std::filesystem::remove(edtIncoming, ec);
        return RestoreOutcome::CopyFailed;
    }
    if (options.keepReplaced && !keepAside(edbPath, edtPath)) {
        std::filesystem::remove(edbIncoming, ec);
        std::filesystem::remove(edtIncoming, ec);
        return RestoreOutcome::CopyFailed;
    }
    // A journal left beside the replaced files would be played into the restored ones.
    std::filesystem::remove(withSuffix(edbPath, "-journal"), ec);
    std::filesystem::remove(withSuffix(edtPath, "-journal"), ec);
    std::filesystem::rename(edbIncoming, edbPath, ec);
    if (ec) {
        std::filesystem::remove(edbIncoming, ec);
        std::filesystem::remove(edtIncoming, ec);
        return RestoreOutcome::CopyFailed;
    }
    std::filesystem::rename(edtIncoming, edtPath, ec);
    if (ec) {
        std::filesystem::remove(edtIncoming, ec);
        return RestoreOutcome::CopyFailed;
    }
    return library.openLibrary(edbPath) ? RestoreOutcome::Restored : RestoreOutcome::OpenFailed;
}

}  // namespace codelark

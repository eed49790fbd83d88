/*
 * Opens a library folder read-only for the reading subcommands and turns each way the open can
 * fail into one message. openLibraryToRead first checks that the .edb exists, then tries a full
 * read-only open. On failure it branches on the store's last open error. When the .edt is missing
 * or belongs to another library and the caller passed a note, it retries with the records alone
 * and returns success with the note filled in. Without a note, that case is an error like the
 * others.
 */
#include "cli/library_reading.h"

namespace codelark::cli {

std::string pathUtf8(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::optional<std::string> openLibraryToRead(const std::filesystem::path& dir, ReadLibrary& lib,
                                             std::string* memoLostNote) {
    const std::filesystem::path edb = dir / "Codelark.edb";
    const std::string shown = pathUtf8(edb);
    std::error_code ec;
    if (!std::filesystem::exists(edb, ec)) {
        return "no library at " + shown;
    }
    if (lib.library.openReadOnly(edb)) {
        return std::nullopt;
    }
    // lastOpenError reports the failure of the read-only open just attempted.
    switch (lib.store.lastOpenError()) {
        case StoreOpenError::MemoMissing:
        case StoreOpenError::MemoForeign: {
            const std::string what = lib.store.lastOpenError() == StoreOpenError::MemoMissing
                                         ? "its .edt file is missing"
                                         : "its .edt file belongs to another library";
            if (memoLostNote == nullptr) {
                return shown + " cannot be read: " + what;
            }
            // The nodes are still worth listing; their codes and remarks show empty.
            *memoLostNote = shown + ": " + what + "; codes and remarks are shown empty";
            if (lib.library.openRecordsOnly(edb)) {
                return std::nullopt;
            }
            return shown + " cannot be read";
        }
        case StoreOpenError::NotAStore:
            return shown + " (with its .edt file) is not a Codelark library, or it is damaged";
        // Every other open error gets this combined wording, covering a lock, permissions and an
        // interrupted write.
        default:
            return shown +
                   " cannot be read: it is locked, not readable for this user, or was left in "
                   "the middle of a write by a killed run (starting Codelark once recovers it)";
    }
}

}  // namespace codelark::cli

#pragma once
// The copies of the store made at every start, and putting them back while the program runs.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "library/code_library.h"

namespace codelark {

/// "<dir>/Codelark.edb" -> "<dir>/Codelark.edb.bak" and "<dir>/Codelark.edt.bak".
std::filesystem::path edtPathFor(const std::filesystem::path& edbPath);
std::filesystem::path edbBackupPathFor(const std::filesystem::path& edbPath);
std::filesystem::path edtBackupPathFor(const std::filesystem::path& edbPath);

/// Told how many bytes of the two store files are copied so far, of how many: from (0, total)
/// before the first byte to (total, total) when the copies are done.
using StartupCopyProgress = std::function<void(std::uintmax_t done, std::uintmax_t total)>;

/// Copies both store files onto their ".bak" copies. A store left mid-write by a killed run is
/// recovered first, so the copy is a consistent store. Missing or unreadable files are skipped
/// silently; an earlier copy then stays.
void makeStartupCopies(const std::filesystem::path& edbPath,
                       const StartupCopyProgress& progress = nullptr);

/// The start: a store that opens and passes the check of the whole store (its pages, its memo
/// checksums and the pairing of its files) is copied onto its start-up copies before anything
/// is written to it; a store that does not open or fails the check never replaces them, nor,
/// without asking, one that holds fewer records than the copy. When the store turned out
/// damaged or missing and copies exist, the result offers to put them back. A read-only start
/// (a folder that cannot be written) makes no copies. `progress` follows the copies.
LibraryStartResult openLibraryAtStart(CodeLibrary& library, const std::filesystem::path& edbPath,
                                      bool readOnly = false,
                                      const StartupCopyProgress& progress = nullptr);

/// Copies the open store's files onto the start-up copies now: the user kept a store that the
/// start did not copy by itself (LibraryStartResult::copyWhenDeclined).
void replaceStartupCopies(const std::filesystem::path& edbPath);

enum class RestoreOutcome {
    CopyFailed,  // the store stays closed
    OpenFailed,  // copied back, but the restored store did not open
    Restored,    // reopened and the tree reloaded
};

struct RestoreOptions {
    /// The live files are kept as "<name>.before-restore-<date-time>" instead of being replaced:
    /// the restore the start offers for a store it did not trust must not lose that store.
    bool keepReplaced = false;
};

/// Closes the store, copies the ".bak" files back (the ".edt" only when the ".edb" copy
/// succeeded) and reopens the library.
RestoreOutcome restoreStartupCopies(CodeLibrary& library, const std::filesystem::path& edbPath,
                                    const RestoreOptions& options = {});

}  // namespace codelark

#pragma once
// Bringing a scanned folder form into a library, and the whole commands built on the pieces:
// export of a library into a folder and import of a folder as a new library.

#include <filesystem>
#include <string>

#include "library/code_library.h"
#include "sync/folder_scan.h"

namespace codelark::sync {

/// Adds every node of `scan` (read from `folder`) to the library below its root, each with its
/// identifier, in one commit, then reloads the tree and writes the parent positions. False with
/// `error` naming the file when a text cannot be read; the library then holds none of it.
bool addScannedNodes(CodeLibrary& library, const FolderScan& scan,
                     const std::filesystem::path& folder, std::string& error);

struct FolderCommandResult {
    bool ok = false;
    std::string error;  // UTF-8, names the file concerned
    int nodes = 0;
    int filesWritten = 0;
    int filesRemoved = 0;
};

/// Writes (or brings up to date) the folder form of an open library.
FolderCommandResult exportLibrary(CodeLibrary& library, const std::filesystem::path& folder);

/// Creates the library `edbPath` from the folder form in `folder`. An existing library there is
/// refused unless `replace`, which first copies its two files to `backupStem`.edb/.edt. The new
/// library is built beside and put in place only once complete.
FolderCommandResult importLibrary(const std::filesystem::path& folder,
                                  const std::filesystem::path& edbPath, bool replace);

}  // namespace codelark::sync

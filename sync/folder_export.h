#pragma once
// Writing the library into its folder form, touching only what differs: a text file is written
// when its node's text or place changed, a listing when a line of it changed, and the files of
// nodes that are gone are removed. The same library always gives the same bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "library/record_store.h"
#include "library/tree_model.h"
#include "sync/folder_scan.h"
#include "sync/sync_base.h"
#include "sync/tree_state.h"

namespace codelark::sync {

struct ExportResult {
    bool ok = true;
    std::string error;  // the file that could not be written, and why
    int filesWritten = 0;
    int filesRemoved = 0;
    /// What library and folder now agree on, to be kept as the base of the next sync.
    SyncBase base;
    /// The directories of the folder form, relative ("" for the folder itself).
    std::vector<std::string> directories;
};

/// Brings `folder` in line with the library, whose state (with hashes) is `library`; `current`
/// is the folder as scanned just before (with its texts' hashes known). Files that no listing
/// named are left alone unless `removeUntracked` (a sync has taken them into the library).
ExportResult writeFolder(RecordStore& store, const TreeState& library,
                         const std::filesystem::path& folder, const FolderScan& current,
                         bool removeUntracked);

}  // namespace codelark::sync

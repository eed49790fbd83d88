#pragma once
// The short way of a sync, for the usual case between two syncs: only texts changed (code typed
// in the library, files edited or pulled into the folder). It tells that case apart without
// reading the library or the folder: the record file has the change counter of the last sync
// (every change of a name, kind, place, expanded state or delete mark raises it), every
// directory and listing of the folder has the stamp of the last sync (an entry added, removed or
// renamed changes its directory's), so only the memos stamped since and the files whose stamp
// changed are read. A changed stamp is never trusted either way: the file is read and its text
// compared.
//
// Anything else (a remark, a conflict, a raw copy to add or drop, a folder node's code file to
// create or remove) is left to the whole sync, which gives the same result.

#include <filesystem>
#include <optional>

#include "library/code_library.h"
#include "sync/folder_sync.h"
#include "sync/sync_base.h"

namespace codelark::sync {

/// Syncs the texts changed since the base in `basePath`, and updates the base; nullopt, with
/// nothing written, when more than texts changed or the base does not tell.
std::optional<SyncOutcome> syncTextsOnly(CodeLibrary& library,
                                         const std::filesystem::path& folder,
                                         const std::filesystem::path& basePath,
                                         int parentPositionWrites);

/// The stamps of the folder's directories and listings, and of the record file, that the next
/// sync compares against, taken once the writes just made lie a clock tick back; `directories`
/// relative to `folder` ("" for itself).
void stampFolderAndRecords(SyncBase& base, const std::filesystem::path& folder,
                           const std::vector<std::string>& directories,
                           const std::filesystem::path& edbPath,
                           const std::filesystem::path& basePath);

}  // namespace codelark::sync

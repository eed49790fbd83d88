#pragma once
// A two-way sync between an open library and its folder form, with the base of the last sync
// kept beside the library: what changed in the folder comes into the library, what changed in
// the library goes to the folder, by the rules of sync_plan.h. Nothing is written to the library
// unless the whole folder reads well, and the library's changes land in one commit.

#include <filesystem>
#include <string>
#include <vector>

#include "library/code_library.h"
#include "sync/sync_plan.h"

namespace codelark::sync {

struct SyncOutcome {
    bool ok = false;
    std::string error;  // UTF-8, Chinese, naming the file concerned
    std::vector<SyncStep> steps;
    int fromFolder = 0;  // nodes the library took from the folder (added, changed, deleted)
    int toFolder = 0;    // nodes the folder took from the library
    int conflicts = 0;
    int filesWritten = 0;
    int filesRemoved = 0;
    bool libraryChanged = false;  // the tree was reloaded
    bool textsOnly = false;       // only texts had changed, and only they were looked at
};

/// Syncs the library with `folder`; the base lives in `basePath` (syncBasePath of the store).
/// `parentPositionWrites` limits the "上级" values written at once, as after a move.
SyncOutcome syncFolder(CodeLibrary& library, const std::filesystem::path& folder,
                       const std::filesystem::path& basePath,
                       int parentPositionWrites = CodeLibrary::kAllParentPositions);

/// One line per step and, for a sync that went through, a summary; UTF-8, for the command line.
std::vector<std::string> describeSync(const SyncOutcome& outcome);

/// The message for a write of the library that did not land (UTF-8, naming the library).
std::string libraryWriteFailure(const RecordStore& store);

}  // namespace codelark::sync

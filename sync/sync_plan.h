#pragma once
// The three-way merge of a sync: the library, the folder and the base (their state at the last
// sync) give, per node, which side's version stays, what is deleted and what becomes a conflict
// copy, and the merged tree.
//
// A node changed on one side only takes that side's version. Changed on both sides to different
// contents, the library's version stays and the folder's becomes a new sibling named
// "名称 (同步冲突)". Deleted on one side and unchanged on the other, it is deleted; changed on
// the other, it is kept (with its ancestors). Where it stands and whether it is expanded follow
// the side that changed them, the library when both did; the order of a folder's children is
// the folder's when only the folder reordered them.

#include <string>
#include <vector>

#include "sync/tree_state.h"

namespace codelark::sync {

enum class SyncAction {
    ChangedInFolder,   // the folder's version replaces the library's
    AddedInFolder,     // a node new in the folder comes into the library
    DeletedInFolder,   // deleted from the library as in the folder
    ChangedInLibrary,  // the library's version goes to the folder
    AddedInLibrary,
    DeletedInLibrary,      // deleted from the folder as in the library
    Conflict,              // changed on both sides: library kept, folder's version as a copy
    KeptDeletedInFolder,   // deleted in the folder but changed in the library: kept
    KeptDeletedInLibrary,  // deleted in the library but changed in the folder: brought back
    Moved,                 // only its place or order changed
};

struct SyncStep {
    SyncAction action;
    std::string id;
    std::string name;    // GB18030
    std::string copyId;  // Conflict: the new sibling holding the folder's version
};

struct SyncPlan {
    /// The merged tree. Its nodes carry the library's record for nodes the library keeps, 0 for
    /// nodes to add; the content is the one that stays.
    TreeState merged;
    std::vector<std::string> fromFolder;  // kept nodes whose content the folder gives
    std::vector<std::string> addFromFolder;
    std::vector<std::string> deleteFromLibrary;
    /// Conflict copies: the copy's identifier and the node it copies from the folder.
    std::vector<std::pair<std::string, std::string>> conflictCopies;
    std::vector<SyncStep> steps;  // one per node that changed anywhere, in the merged order
};

/// The name of a conflict copy: the name followed by " (同步冲突)", cut so that it fits.
std::string conflictName(const std::string& name);

SyncPlan planSync(const TreeState& library, const TreeState& folder, const TreeState& base);

}  // namespace codelark::sync

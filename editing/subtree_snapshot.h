#pragma once
// Sibling lookup and the copy-and-rebuild of subtrees that the move commands are made of.
//
// A snapshot holds what is needed to put a subtree back at any depth: each item's label, image
// and record number with its level. It does not hold expanded states: rebuilt items start
// collapsed.

#include <vector>

#include "library/tree_model.h"

namespace codelark::editing {

/// The copy of one tree item.
struct ItemSnapshot {
    std::string text;  // GB18030
    int image = 0;
    int selectedImage = 0;  // follows image
    int recordNumber = 0;
    int level = 0;  // at the time of the snapshot (root 1)

    bool operator==(const ItemSnapshot&) const = default;
};

/// A node and its descendants in ItemIndex order.
using SubtreeSnapshot = std::vector<ItemSnapshot>;

enum class SiblingDirection { Previous, Next };

/// ItemIndex of the previous or next item with the same parent; -1 when there is none (also for
/// the root, -1 and out-of-range indexes).
int findSibling(const TreeModel& tree, int itemIndex, SiblingDirection direction);

/// The item and every item below it, in ItemIndex order; empty for an invalid index.
SubtreeSnapshot snapshotSubtree(const TreeModel& tree, int itemIndex);

/// Adds the snapshot's items under `parentIndex`, keeping their relative levels. With `topExists`
/// the top item already stands at `parentIndex` and only its descendants are added. Returns the
/// ItemIndex of the top item (`parentIndex` with `topExists`); -1 when nothing could be added.
int rebuildSubtree(TreeModel& tree, int parentIndex, const SubtreeSnapshot& snapshot,
                   bool topExists);
/// The same on an item handle, for callers that change the tree several times in a row (no
/// ItemIndex is computed); returns the top item's handle or nullptr.
TreeNode* rebuildSubtree(TreeModel& tree, TreeNode* parent, const SubtreeSnapshot& snapshot,
                         bool topExists);

}  // namespace codelark::editing

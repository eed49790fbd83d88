#include "editing/subtree_snapshot.h"

#include <algorithm>

namespace codelark::editing {

int findSibling(const TreeModel& tree, int itemIndex, SiblingDirection direction) {
    const TreeNode* node = tree.node(itemIndex);
    if (node == nullptr || node->parent == nullptr) {
        return -1;
    }
    // Through the parent's child list rather than a scan over ItemIndexes: a sibling with a large
    // subtree stands many items away.
    const auto& siblings = node->parent->children;
    const int row = node->row();
    const int other = direction == SiblingDirection::Previous ? row - 1 : row + 1;
    if (other < 0 || other >= static_cast<int>(siblings.size())) {
        return -1;
    }
    return tree.indexOf(siblings[static_cast<std::size_t>(other)].get());
}

SubtreeSnapshot snapshotSubtree(const TreeModel& tree, int itemIndex) {
    SubtreeSnapshot snapshot;
    const int last = tree.lastDescendant(itemIndex);
    if (last < 0) {
        return snapshot;
    }
    snapshot.reserve(static_cast<std::size_t>(last - itemIndex) + 1);
    for (int i = itemIndex; i <= last; ++i) {
        const TreeNode* n = tree.node(i);
        snapshot.push_back({n->text, n->image, n->image, n->value, tree.level(i)});
    }
    return snapshot;
}

TreeNode* rebuildSubtree(TreeModel& tree, TreeNode* parent, const SubtreeSnapshot& snapshot,
                         bool topExists) {
    if (parent == nullptr || snapshot.empty()) {
        return topExists ? parent : nullptr;
    }
    // Handles, not ItemIndexes, while adding: every insertion makes the display order stale.
    // path[k] is the last added item k levels below the top.
    const ItemSnapshot& top = snapshot.front();
    std::vector<TreeNode*> path;
    path.push_back(topExists ? parent
                             : tree.appendChild(parent, top.text, top.image, top.recordNumber));
    for (std::size_t i = 1; i < snapshot.size(); ++i) {
        const ItemSnapshot& item = snapshot[i];
        // A well-formed snapshot steps down at most one level at a time and never climbs above
        // its top; anything else is clamped into the subtree.
        const int depth = std::clamp(item.level - top.level, 1, static_cast<int>(path.size()));
        path.resize(static_cast<std::size_t>(depth));
        path.push_back(tree.appendChild(path.back(), item.text, item.image, item.recordNumber));
    }
    return path.front();
}

int rebuildSubtree(TreeModel& tree, int parentIndex, const SubtreeSnapshot& snapshot,
                   bool topExists) {
    const TreeNode* top = rebuildSubtree(tree, tree.node(parentIndex), snapshot, topExists);
    return top != nullptr ? tree.indexOf(top) : -1;
}

}  // namespace codelark::editing

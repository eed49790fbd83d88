#include "editing/move_commands.h"

#include "editing/subtree_snapshot.h"
#include "library/node_kind.h"
#include "text/gb_text.h"

namespace codelark::editing {

namespace {

// A node that receives children must be a folder, in the tree and in its record.
void makeFolder(CommandContext& ws, int itemIndex) {
    if (itemIndex <= 0) {
        return;
    }
    ws.tree().setImage(itemIndex, kFolder);
    ws.library.writeItemField(itemIndex, kFieldKind, text::fromInteger(kFolder));
}

// Moves the subtree of `itemIndex` to the end of `newParent`'s children; returns its new
// ItemIndex. `newParent` must stand before the item.
int moveUnder(CommandContext& ws, int itemIndex, int newParent) {
    TreeModel& tree = ws.tree();
    const SubtreeSnapshot snapshot = snapshotSubtree(tree, itemIndex);
    TreeNode* parent = tree.node(newParent);
    tree.remove(itemIndex);
    return tree.indexOf(rebuildSubtree(tree, parent, snapshot, false));
}

void takeContents(TreeModel& tree, TreeNode* item, const ItemSnapshot& from) {
    const int index = tree.indexOf(item);
    tree.setText(index, from.text);
    tree.setImage(index, from.image);
    tree.setValue(index, from.recordNumber);
}

// Trades the subtrees of two siblings, `first` standing before `second`, keeping both positions'
// tree items (and so their expanded states); returns the new ItemIndex of the node that was at
// `moved`.
int swapSiblings(CommandContext& ws, int first, int second, int moved) {
    TreeModel& tree = ws.tree();
    const SubtreeSnapshot a = snapshotSubtree(tree, first);
    const SubtreeSnapshot b = snapshotSubtree(tree, second);
    TreeNode* firstItem = tree.node(first);
    TreeNode* secondItem = tree.node(second);
    takeContents(tree, firstItem, b.front());
    takeContents(tree, secondItem, a.front());
    // The later position first, so that the earlier one keeps its ItemIndex.
    tree.removeChildren(second);
    rebuildSubtree(tree, secondItem, a, true);
    tree.removeChildren(first);
    rebuildSubtree(tree, firstItem, b, true);
    return tree.indexOf(moved == first ? secondItem : firstItem);
}

}  // namespace

void moveNodeRight(CommandContext& ws) {
    TreeModel& tree = ws.tree();
    const int c = tree.selected();
    if (c <= 0) {
        return;
    }
    CodeLibrary::Command command(ws.library);
    const int target = findSibling(tree, c, SiblingDirection::Previous);
    if (target >= 0) {
        // The node stood right after the sibling's subtree and now ends it: same ItemIndex.
        moveUnder(ws, c, target);
    }
    makeFolder(ws, tree.parentOf(c));
    tree.select(c);
    ws.library.syncParentLinks(kParentPositionsPerPass);
}

void moveNodeLeft(CommandContext& ws) {
    TreeModel& tree = ws.tree();
    const int c = tree.selected();
    if (c <= 0) {
        return;
    }
    const int grandparent = tree.parentOf(tree.parentOf(c));
    if (grandparent < 0) {
        return;
    }
    CodeLibrary::Command command(ws.library);
    const int moved = moveUnder(ws, c, grandparent);
    makeFolder(ws, grandparent);
    tree.select(moved);
    ws.library.syncParentLinks(kParentPositionsPerPass);
}

void moveNode(CommandContext& ws, SiblingDirection direction) {
    TreeModel& tree = ws.tree();
    const int c = tree.selected();
    // The root moves nowhere, and the root's first child has no previous sibling.
    const int firstMovable = direction == SiblingDirection::Previous ? 2 : 1;
    if (c < firstMovable) {
        return;
    }
    CodeLibrary::Command command(ws.library);
    const int sibling = findSibling(tree, c, direction);
    if (sibling >= 0) {
        // The subtree that comes first in ItemIndex order is named first.
        tree.select(direction == SiblingDirection::Previous ? swapSiblings(ws, sibling, c, c)
                                                            : swapSiblings(ws, c, sibling, c));
    }
    ws.library.syncParentLinks(kParentPositionsPerPass);
}

}  // namespace codelark::editing

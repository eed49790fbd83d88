/*
 * Moves the tree's selection to the parent, a sibling, either end or the neighbouring item. Every
 * move goes through selectItem, so the text view's write-back on the selection change lands in the
 * same library command as the change itself.
 */
#include "editing/navigation.h"

#include "editing/subtree_snapshot.h"

namespace codelark::editing {

namespace {

// The display writes the text view back on a selection change: one commit for all of it.
void selectItem(CommandContext& ws, int itemIndex) {
    CodeLibrary::Command command(ws.library);
    ws.tree().select(itemIndex);
}

}  // namespace

void selectParentNode(CommandContext& ws) {
    const TreeModel& tree = ws.tree();
    const int c = tree.selected();
    if (c < 0) {
        return;
    }
    selectItem(ws, tree.parentOf(c));
}

void selectPreviousSibling(CommandContext& ws) {
    // findSibling returns -1 with nothing selected or on the root, and then the selection stays as
    // it is.
    const int sibling = findSibling(ws.tree(), ws.tree().selected(), SiblingDirection::Previous);
    if (sibling >= 0) {
        selectItem(ws, sibling);
    }
}

void selectNextSibling(CommandContext& ws) {
    const int sibling = findSibling(ws.tree(), ws.tree().selected(), SiblingDirection::Next);
    if (sibling >= 0) {
        selectItem(ws, sibling);
    }
}

void selectFirstNode(CommandContext& ws) {
    if (!ws.tree().isEmpty()) {
        selectItem(ws, 0);
    }
}

void selectLastNode(CommandContext& ws) {
    if (!ws.tree().isEmpty()) {
        selectItem(ws, ws.tree().count() - 1);
    }
}

void selectPreviousNode(CommandContext& ws) {
    const TreeModel& tree = ws.tree();
    if (tree.isEmpty()) {
        return;
    }
    const int c = tree.selected();
    // With nothing selected (-1) or the root (0) selected, this wraps to the last item: with count
    // 5, selected 0 gives 4.
    selectItem(ws, c <= 0 ? tree.count() - 1 : c - 1);
}

void selectNextNode(CommandContext& ws) {
    const TreeModel& tree = ws.tree();
    if (tree.isEmpty()) {
        return;
    }
    const int c = tree.selected();
    // After the last item, or with nothing selected, the root comes next: with count 5, selected 4
    // gives 0 and selected -1 gives 0.
    selectItem(ws, c < 0 || c + 1 >= tree.count() ? 0 : c + 1);
}

}  // namespace codelark::editing

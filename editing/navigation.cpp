#include "editing/navigation.h"

#include "editing/subtree_snapshot.h"

namespace codelark::editing {

namespace {

// The display writes the text view back on a selection change: one commit for all of it.
void selectItem(Workspace& ws, int itemIndex) {
    CodeLibrary::Command command(ws.library);
    ws.tree().select(itemIndex);
}

}  // namespace

void selectParentNode(Workspace& ws) {
    const TreeModel& tree = ws.tree();
    const int c = tree.selected();
    if (c < 0) {
        return;
    }
    selectItem(ws, tree.parentOf(c));
}

void selectPreviousSibling(Workspace& ws) {
    const int sibling = findSibling(ws.tree(), ws.tree().selected(), SiblingDirection::Previous);
    if (sibling >= 0) {
        selectItem(ws, sibling);
    }
}

void selectNextSibling(Workspace& ws) {
    const int sibling = findSibling(ws.tree(), ws.tree().selected(), SiblingDirection::Next);
    if (sibling >= 0) {
        selectItem(ws, sibling);
    }
}

void selectFirstNode(Workspace& ws) {
    if (!ws.tree().isEmpty()) {
        selectItem(ws, 0);
    }
}

void selectLastNode(Workspace& ws) {
    if (!ws.tree().isEmpty()) {
        selectItem(ws, ws.tree().count() - 1);
    }
}

void selectPreviousNode(Workspace& ws) {
    const TreeModel& tree = ws.tree();
    if (tree.isEmpty()) {
        return;
    }
    const int c = tree.selected();
    selectItem(ws, c <= 0 ? tree.count() - 1 : c - 1);
}

void selectNextNode(Workspace& ws) {
    const TreeModel& tree = ws.tree();
    if (tree.isEmpty()) {
        return;
    }
    const int c = tree.selected();
    selectItem(ws, c < 0 || c + 1 >= tree.count() ? 0 : c + 1);
}

}  // namespace codelark::editing

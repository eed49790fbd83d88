#include "editing/node_commands.h"

#include "editing/name_length.h"

#include "editing/insertion_parent.h"
#include "library/node_kind.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::editing {

namespace {

bool isNodeItem(const TreeModel& tree, int itemIndex) {
    return itemIndex > 0 && itemIndex < tree.count();
}

void setExpansion(CommandContext& ws, int itemIndex, bool expanded) {
    TreeModel& tree = ws.tree();
    if (itemIndex < 0 || itemIndex >= tree.count()) {
        return;
    }
    CodeLibrary::Command command(ws.library);
    tree.setExpanded(itemIndex, expanded);
}

}  // namespace

int createNode(CommandContext& ws, int kind) {
    TreeModel& tree = ws.tree();
    const int parent = insertionParent(tree);
    if (parent < 0 || !isValidNodeKind(kind)) {
        return -1;
    }
    const TreeNode* added = nullptr;
    {
        CodeLibrary::Command command(ws.library);
        added = ws.library.addNode(parent, defaultNodeName(kind), kind);
        if (added == nullptr) {
            return -1;
        }
        tree.setExpanded(parent, true);
        // The node whose name is being typed is the one the next command acts on, wherever it
        // was made: a paste, a remark or Alt+digit right after the name must not reach the
        // folder that stays selected, or the node shown before it.
        tree.select(tree.indexOf(added));
    }
    const int index = tree.indexOf(added);
    ws.ui.startLabelEdit(index);
    return index;
}

void onNodeRenamed(CommandContext& ws, int itemIndex, const std::string& typed) {
    TreeModel& tree = ws.tree();
    if (!isNodeItem(tree, itemIndex)) {
        return;
    }
    // A name is one line, as the tree shows it after a reload: a pasted line break ends it.
    const std::string text(text::firstLine(typed));
    CodeLibrary::Command command(ws.library);
    // The label keeps the whole text; the record keeps what its name field can hold.
    tree.setText(itemIndex, text);
    ws.library.writeItemField(itemIndex, kFieldName, text);
    if (tree.selected() == itemIndex) {
        ws.status.setText(0, text);
        ws.status.fitParts();
    }
    tellWhenNameIsCut(ws, text);
}

void convertNode(CommandContext& ws, int kind) {
    TreeModel& tree = ws.tree();
    const int selected = tree.selected();
    if (selected <= 0 || !isValidNodeKind(kind)) {
        return;
    }
    if (tree.image(selected) == kFolder && tree.childCount(selected) > 0) {
        ws.status.showMessage(GB("父夹类型的节点在有子项的情况下不能转换为其他类型。"));
        return;
    }
    CodeLibrary::Command command(ws.library);
    tree.setImage(selected, kind);
    ws.library.writeItemField(selected, kFieldKind, text::fromInteger(kind));
    // A fresh selection lets the display store pending edits and show the new kind's icon.
    tree.select(-1);
    tree.select(selected);
}

void onNodeExpanding(CommandContext& ws, int itemIndex) {
    setExpansion(ws, itemIndex, true);
}

void onNodeCollapsing(CommandContext& ws, int itemIndex) {
    setExpansion(ws, itemIndex, false);
}

}  // namespace codelark::editing

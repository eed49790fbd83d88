#include "editing/delete_commands.h"

#include "text/gb_literal.h"

namespace codelark::editing {

namespace {

void clearLibrary(CommandContext& ws) {
    CodeLibrary::Command command(ws.library);
    RecordStore& store = ws.store();
    TreeModel& tree = ws.tree();
    // Marked like any other delete rather than removed at once: the close purges them, and
    // emptying the library can be taken back like any other delete.
    for (int record = 1; record <= store.recordCount(); ++record) {
        store.markDeleted(record);
    }
    if (TreeNode* root = tree.root()) {
        while (!root->children.empty()) {
            tree.removeItem(root->children.back().get());
        }
    }
    // The root's text is shown, which belongs to no record: nothing is written back.
    ws.display.keepNextWriteBack();
    tree.select(-1);
}

}  // namespace

void deleteNode(CommandContext& ws) {
    TreeModel& tree = ws.tree();
    const int selected = tree.selected();
    if (selected < 0) {
        return;
    }
    if (selected == 0) {
        const Answer answer = ws.ui.ask(
            GB("这是一个顶级父节点，是不允许删除的，如果继续删除操作则将清空全部子节点，您确定要"
               "这样做吗？"),
            MessageButtons::OkCancel, MessageIcon::Question);
        if (answer == Answer::Ok) {
            clearLibrary(ws);
        }
        return;
    }
    if (tree.childCount(selected) > 0) {
        const Answer answer = ws.ui.ask(GB("该节点下存在子节点，确定要删除吗？"),
                                        MessageButtons::YesNo, MessageIcon::Question);
        if (answer != Answer::Yes) {
            return;
        }
    }
    // Removing the selected item moves the selection to a neighbour, and the display shows that
    // node without storing the deleted node's text anywhere.
    CodeLibrary::Command command(ws.library);
    ws.display.skipNextWriteBack();
    deleteSubtree(ws, selected);
}

void deleteSubtree(CommandContext& ws, int itemIndex) {
    TreeModel& tree = ws.tree();
    if (itemIndex <= 0 || itemIndex >= tree.count()) {
        return;
    }
    CodeLibrary::Command command(ws.library);
    RecordStore& store = ws.store();
    // The descendants form one run right after the item.
    const int last = tree.lastDescendant(itemIndex);
    for (int i = itemIndex + 1; i <= last; ++i) {
        store.markDeleted(tree.value(i));
    }
    store.markDeleted(tree.value(itemIndex));
    tree.remove(itemIndex);
}

}  // namespace codelark::editing

/*
 * Edits the selected node's remark in a modal text input and writes the confirmed text into that
 * node's record.
 */
#include "editing/remark.h"

#include "text/gb_literal.h"

namespace codelark::editing {

void editRemark(CommandContext& context, dialogs::TextInputService& input) {
    TreeModel& tree = context.tree();
    const int selected = tree.selected();
    if (selected <= 0) {
        return;
    }
    const int record = tree.value(selected);
    RecordStore& store = context.store();
    dialogs::TextInputRequest request(store.readText(record, kFieldRemark));
    request.prompt = GB("“") + tree.text(selected) + GB("”的备注信息：");
    request.parentWindow = dialogs::OwnerWindow::MainWindow;
    if (!input.showTextInput(request, true)) {
        return;
    }
    const std::string remark = input.lastInputText();
    store.writeText(record, kFieldRemark, remark);
    // The selection or its record may change while the modal input is open. The status bar shows
    // the remark only if the same item still holds the same record.
    if (tree.selected() == selected && tree.value(selected) == record) {
        context.status.setText(1, remark);
        context.status.fitParts();
    }
}

}  // namespace codelark::editing

#include "display/store_faults.h"

#include <algorithm>

#include "text/gb_literal.h"

namespace codelark {

namespace {

// The tree and the text view again as the store holds them, the same node selected when it is
// still there. Nothing is written back: the text view may hold what failed to be stored.
void showStoredState(CommandContext& ws, int recordToShow) {
    TreeModel& tree = ws.tree();
    const int selected = tree.selected();
    const int record = recordToShow > 0 ? recordToShow : selected > 0 ? tree.value(selected) : 0;
    ws.display.forgetShownNode();
    ws.library.loadTree();
    int select = -1;
    for (int i = 1; record > 0 && i < tree.count() && select < 0; ++i) {
        select = tree.value(i) == record ? i : -1;
    }
    if (select < 0 && selected >= 0) {
        select = std::min(selected, tree.count() - 1);
    }
    tree.select(-1);
    tree.select(select);
}

}  // namespace

std::string saveFailedMessage(const std::string& reason) {
    return GB("保存失败：磁盘已满或不可写……") + "\r\n\r\n" + GB("原因：") + reason;
}

std::string damagedTextWarning(std::string_view nodeName, bool codeDamaged, bool remarkDamaged) {
    const std::string& what = codeDamaged && remarkDamaged ? GB("代码和备注")
                              : codeDamaged                ? GB("代码")
                                                           : GB("备注");
    return GB("警告：节点“") + std::string(nodeName) + GB("”的") + what +
           GB("与保存时的校验值不符，数据文件可能已损坏。");
}

const std::string& readOnlyRefusalText() {
    static const std::string text = GB("数据库以只读方式打开，不能执行修改数据库的命令。");
    return text;
}

bool settleStoreFaults(CommandContext& ws, int recordToShow) {
    RecordStore& store = ws.store();
    const std::string failure = store.takeWriteFailure();
    const bool refused = store.takeRefusedWrite();
    if (failure.empty() && !refused) {
        return false;
    }
    showStoredState(ws, recordToShow);
    // Rebuilding may try its own writes on the same full disk: those are part of this report.
    store.takeWriteFailure();
    store.takeRefusedWrite();
    if (!failure.empty()) {
        ws.ui.showMessage(saveFailedMessage(failure), MessageIcon::Warning);
    } else {
        ws.status.showMessage(readOnlyRefusalText());
    }
    return true;
}

}  // namespace codelark

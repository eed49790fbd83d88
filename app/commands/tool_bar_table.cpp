#include "app/commands/tool_bar_table.h"

#include "library/node_kind.h"

#include "text/gb_literal.h"

namespace codelark::app {

namespace {

ToolButtonSpec button(const std::string& hint, int icon, CommandId command,
                      SubmenuId dropDown = SubmenuId::None) {
    ToolButtonSpec b;
    b.hint = hint;
    b.icon = icon;
    b.command = command;
    b.dropDown = dropDown;
    return b;
}

ToolButtonSpec separator() {
    ToolButtonSpec b;
    b.separator = true;
    return b;
}

std::vector<ToolButtonSpec> buildButtons() {
    std::vector<ToolButtonSpec> b;
    const std::string* newHints[] = {&GB("新建父夹"), &GB("新建代码"), &GB("新建命令"),
                                     &GB("新建接口"), &GB("新建类模"), &GB("新建方法"),
                                     &GB("新建常量"), &GB("新建类型")};
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        b.push_back(button(*newHints[kind], kind, newNodeCommand(kind)));
    }
    b.push_back(separator());  // 8
    b.push_back(
        button(GB("转换类型(默认为父夹)"), 10, CommandId::ConvertToFolder, SubmenuId::ConvertTo));
    b.push_back(separator());  // 10
    b.push_back(button(GB("复制代码"), 11, CommandId::ClipCopy));
    b.push_back(button(GB("粘贴代码"), 12, CommandId::PasteCode));
    b.push_back(button(GB("粘贴代码并新建为(默认自动)"), 13, CommandId::PasteAsNewAuto,
                       SubmenuId::PasteAsNew));
    b.push_back(button(GB("批量复制子程序(默认)、DLL命令、数据类型"), 31,
                       CommandId::BatchPasteSubroutines, SubmenuId::BatchPaste));
    b.push_back(separator());  // 15
    b.push_back(button(GB("删除节点"), 14, CommandId::DeleteNode));
    b.push_back(button(GB("转到节点(默认向上一级)"), 16, CommandId::GoToParent, SubmenuId::GoTo));
    b.push_back(separator());  // 18
    b.push_back(button(GB("左移节点"), 18, CommandId::MoveLeft));
    b.push_back(button(GB("右移节点"), 19, CommandId::MoveRight));
    b.push_back(button(GB("上移节点"), 20, CommandId::MoveUp));
    b.push_back(button(GB("下移节点"), 21, CommandId::MoveDown));
    b.push_back(separator());  // 23
    b.push_back(button(GB("添加/查看备注"), 8, CommandId::EditRemark));
    b.push_back(button(GB("添加到剪辑区"), 22, CommandId::AddToClipArea));
    ToolButtonSpec onTop = button(GB("保持前端"), 23, CommandId::KeepOnTop);
    onTop.showsPressedState = true;
    b.push_back(onTop);        // 26
    b.push_back(separator());  // 27
    b.push_back(button(GB("查找"), 26, CommandId::Find));
    b.push_back(button(GB("查找下一个"), 27, CommandId::FindNext));
    b.push_back(separator());  // 30
    b.push_back(button(GB("关于信息"), 28, CommandId::About));
    b.push_back(button(GB("退出程序"), 29, CommandId::Exit));
    return b;
}

}  // namespace

const std::vector<ToolButtonSpec>& toolBarButtons() {
    static const std::vector<ToolButtonSpec> buttons = buildButtons();
    return buttons;
}

}  // namespace codelark::app

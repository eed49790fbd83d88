#include "app/commands/menu_table.h"

#include "library/node_kind.h"

#include <array>

#include "text/gb_literal.h"

namespace codelark::app {

namespace {

using Type = MenuEntry::Type;

MenuEntry item(const std::string& caption, CommandId command, int icon = -1) {
    MenuEntry e;
    e.type = Type::Command;
    e.caption = caption;
    e.command = command;
    e.icon = icon;
    return e;
}

MenuEntry checkItem(const std::string& caption, CommandId command, int icon, bool checked) {
    MenuEntry e = item(caption, command, icon);
    e.checkable = true;
    e.checkedAtStart = checked;
    return e;
}

MenuEntry separator() {
    return MenuEntry{};
}

MenuEntry submenu(const std::string& caption, SubmenuId id, int icon,
                  std::vector<MenuEntry> children) {
    MenuEntry e;
    e.type = Type::Submenu;
    e.caption = caption;
    e.icon = icon;
    e.submenu = id;
    e.children = std::move(children);
    return e;
}

std::vector<MenuEntry> newNodeItems() {
    const std::array<const std::string*, 8> captions = {
        &GB("&1.新建父夹       1 键"), &GB("&2.新建代码       2 键"), &GB("&3.新建命令       3 键"),
        &GB("&4.新建接口       4 键"), &GB("&5.新建类模       5 键"), &GB("&6.新建方法       6 键"),
        &GB("&7.新建常量       7 键"), &GB("&8.新建类型       8 键")};
    std::vector<MenuEntry> items;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        items.push_back(
            item(*captions[static_cast<std::size_t>(kind)], newNodeCommand(kind), kind));
    }
    return items;
}

std::vector<MenuEntry> convertItems() {
    const std::array<const std::string*, 8> captions = {
        &GB("&1.父夹   Ctrl + 1"), &GB("&2.代码   Ctrl + 2"), &GB("&3.命令   Ctrl + 3"),
        &GB("&4.接口   Ctrl + 4"), &GB("&5.类模   Ctrl + 5"), &GB("&6.方法   Ctrl + 6"),
        &GB("&7.常量   Ctrl + 7"), &GB("&8.类型   Ctrl + 8")};
    std::vector<MenuEntry> items;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        items.push_back(
            item(*captions[static_cast<std::size_t>(kind)], convertCommand(kind), kind));
    }
    return items;
}

std::vector<MenuEntry> pasteAsItems() {
    const std::array<const std::string*, 8> captions = {
        &GB("&1.父夹   Alt + 1"), &GB("&2.代码   Alt + 2"), &GB("&3.命令   Alt + 3"),
        &GB("&4.接口   Alt + 4"), &GB("&5.类模   Alt + 5"), &GB("&6.方法   Alt + 6"),
        &GB("&7.常量   Alt + 7"), &GB("&8.类型   Alt + 8")};
    std::vector<MenuEntry> items;
    items.push_back(item(GB("&0.自动   Alt + 0"), CommandId::PasteAsNewAuto, 15));
    items.push_back(separator());
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        items.push_back(
            item(*captions[static_cast<std::size_t>(kind)], pasteAsCommand(kind), kind));
    }
    return items;
}

MenuEntry buildFileMenu() {
    // The window names the step in these two captions ("撤销 删除节点") each time it pops up.
    std::vector<MenuEntry> items = {item(GB("撤销"), CommandId::Undo),
                                    item(GB("重做"), CommandId::Redo), separator()};
    for (MenuEntry& entry : newNodeItems()) {
        items.push_back(std::move(entry));
    }
    items.push_back(separator());
    items.push_back(submenu(GB("&Z.转为"), SubmenuId::ConvertTo, 10, convertItems()));
    items.push_back(separator());
    items.push_back(item(GB("&C.复制代码       Ctrl + C"), CommandId::CopyCode, 11));
    items.push_back(item(GB("&V.粘贴代码       Ctrl + V"), CommandId::PasteCode, 12));
    items.push_back(submenu(GB("&X.粘贴并新建为"), SubmenuId::PasteAsNew, 13, pasteAsItems()));
    items.push_back(
        item(GB("&R.粘贴为新节点并命名   Ctrl + Shift + V"), CommandId::PasteAsNewNamed, 13));
    items.push_back(submenu(GB("&F.批量粘贴"), SubmenuId::BatchPaste, 31,
                            {item(GB("子程序"), CommandId::BatchPasteSubroutines, 2),
                             item(GB("DLL命令"), CommandId::BatchPasteDllCommands, 3),
                             item(GB("数据类型"), CommandId::BatchPasteDataTypes, 7)}));
    items.push_back(separator());
    items.push_back(item(GB("&D.删除节点       Del"), CommandId::DeleteNode, 14));
    items.push_back(
        submenu(GB("&Z.转到节点"), SubmenuId::GoTo, 16,
                {item(GB("&0.上级节点   Ctrl + Enter"), CommandId::GoToParent), separator(),
                 item(GB("&1.本层上节点   Ctrl + ↑"), CommandId::GoToPreviousSibling),
                 item(GB("&2.本层下节点   Ctrl + ↓"), CommandId::GoToNextSibling), separator(),
                 item(GB("&3.首节点       Alt + ↑"), CommandId::GoToFirst),
                 item(GB("&4.尾节点       Alt + ↓"), CommandId::GoToLast), separator(),
                 item(GB("&5.上节点       ↑"), CommandId::GoToPrevious),
                 item(GB("&6.下节点       ↓"), CommandId::GoToNext)}));
    items.push_back(submenu(GB("&Y.移动节点"), SubmenuId::Move, 17,
                            {item(GB("&Z.左移   Shift + ←"), CommandId::MoveLeft, 18),
                             item(GB("&Y.右移   Shift + →"), CommandId::MoveRight, 19),
                             item(GB("&S.上移   Shift + ↑"), CommandId::MoveUp, 20),
                             item(GB("&X.下移   Shift + ↓"), CommandId::MoveDown, 21)}));
    items.push_back(separator());
    items.push_back(item(GB("&B.备注...        Ctrl + B"), CommandId::EditRemark, 8));
    items.push_back(item(GB("&Q.添加到剪辑区   Ctrl + T"), CommandId::AddToClipArea, 22));
    items.push_back(checkItem(GB("&D.保持前端"), CommandId::KeepOnTop, 23, false));
    items.push_back(submenu(GB("&Z.组件显示"), SubmenuId::Components, 30,
                            {checkItem(GB("&G.工具栏"), CommandId::ToggleToolBar, 24, true),
                             checkItem(GB("&Z.状态栏"), CommandId::ToggleStatusBar, 25, true)}));
    items.push_back(separator());
    items.push_back(item(GB("&F.查找...        Ctrl + F"), CommandId::Find, 26));
    items.push_back(item(GB("&P.查找下一个     F3"), CommandId::FindNext, 27));
    items.push_back(separator());
    items.push_back(
        submenu(GB("&Q.扩展"), SubmenuId::Extensions, -1,
                {submenu(GB("&S.数据库"), SubmenuId::Database, -1,
                         {item(GB("&Z.自动恢复备份"), CommandId::RestoreBackup),
                          item(GB("&G.关于自动恢复"), CommandId::AboutRestore), separator(),
                          item(GB("&S.手动备份\\恢复..."), CommandId::ManualBackup), separator(),
                          item(GB("&D.打开运行目录"), CommandId::OpenProgramDirectory)}),
                 separator(), item(GB("同步文件夹..."), CommandId::ChooseSyncFolder),
                 item(GB("立即同步"), CommandId::SyncNow), separator(),
                 item(GB("从文件夹导入源码..."), CommandId::ImportSources)}));
    items.push_back(separator());
    items.push_back(item(GB("&G.关于           F1"), CommandId::About, 28));
    items.push_back(separator());
    items.push_back(item(GB("&T.退出程序        Alt + F4"), CommandId::Exit, 29));
    return submenu(GB("&W.文件"), SubmenuId::None, -1, std::move(items));
}

const MenuEntry* findIn(const MenuEntry& menu, SubmenuId id) {
    for (const MenuEntry& e : menu.children) {
        if (e.type != Type::Submenu) {
            continue;
        }
        if (e.submenu == id) {
            return &e;
        }
        if (const MenuEntry* inner = findIn(e, id)) {
            return inner;
        }
    }
    return nullptr;
}

const MenuEntry* findCommandIn(const MenuEntry& menu, CommandId command) {
    for (const MenuEntry& e : menu.children) {
        if (e.type == Type::Command && e.command == command) {
            return &e;
        }
        if (e.type == Type::Submenu) {
            if (const MenuEntry* inner = findCommandIn(e, command)) {
                return inner;
            }
        }
    }
    return nullptr;
}

}  // namespace

const MenuEntry& fileMenu() {
    static const MenuEntry menu = buildFileMenu();
    return menu;
}

const MenuEntry* findSubmenu(SubmenuId id) {
    return id == SubmenuId::None ? nullptr : findIn(fileMenu(), id);
}

const MenuEntry* findMenuEntry(CommandId command) {
    return findCommandIn(fileMenu(), command);
}

}  // namespace codelark::app

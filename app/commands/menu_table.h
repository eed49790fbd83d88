#pragma once
// The tree view's popup menu as data, built from the commands' declarations: captions (GB18030,
// exactly as shown), icons from the shared image list, submenus, separators and check marks. The
// Qt window builds its menus from these tables.

#include <string>
#include <vector>

#include "app/commands/command_id.h"

namespace codelark::app {

/// The submenus that a tool-bar button can drop down, and the others.
enum class SubmenuId {
    None,
    ConvertTo,   // "&Z.转为"
    PasteAsNew,  // "&X.粘贴并新建为"
    BatchPaste,  // "&F.批量粘贴"
    GoTo,        // "&Z.转到节点"
    Move,        // "&Y.移动节点"
    Components,  // "&Z.组件显示"
    Extensions,  // "&Q.扩展"
    Database,    // "&S.数据库"
};

struct MenuEntry {
    enum class Type { Command, Separator, Submenu };

    Type type = Type::Separator;
    std::string caption;  // GB18030; empty for separators
    CommandId command = CommandId::None;
    int icon = -1;  // index into the shared image list, -1 for none
    SubmenuId submenu = SubmenuId::None;
    bool checkable = false;
    bool checkedAtStart = false;
    std::vector<MenuEntry> children;  // for submenus
};

/// "&W.文件", the tree view's menu (a submenu entry whose children are the items).
const MenuEntry& fileMenu();

/// A submenu of "&W.文件" by id; nullptr for SubmenuId::None.
const MenuEntry* findSubmenu(SubmenuId id);
/// The first entry of "&W.文件" that runs `command`; nullptr when none does.
const MenuEntry* findMenuEntry(CommandId command);

}  // namespace codelark::app

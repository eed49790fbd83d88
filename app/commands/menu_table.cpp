/*
 * Builds the file menu tree once from the declared menu places. Each place filed under a submenu
 * id becomes a command item, a separator, or a submenu whose children come from the same walk. The
 * lookups then search the built tree depth first. They return pointers into the static menu, which
 * stay valid for the rest of the program.
 */
#include "app/commands/menu_table.h"

#include "app/commands/command_declaration.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

using Type = MenuEntry::Type;

MenuEntry commandItem(const CommandDeclaration& declaration) {
    MenuEntry e;
    e.type = Type::Command;
    e.caption = declaration.menuCaption();
    e.command = declaration.id;
    e.icon = declaration.icon;
    e.checkable = declaration.checkable;
    e.checkedAtStart = declaration.checkedAtStart;
    return e;
}

const SubmenuDeclaration* submenuDeclaration(SubmenuId id) {
    for (const SubmenuDeclaration& submenu : commandDeclarations().submenus()) {
        if (submenu.id == id) {
            return &submenu;
        }
    }
    return nullptr;
}

// The entries of `menu` in the order they were declared, submenus filled in.
std::vector<MenuEntry> entriesOf(SubmenuId menu) {
    std::vector<MenuEntry> entries;
    for (const MenuPlace& place : commandDeclarations().places()) {
        if (place.in != menu) {
            continue;
        }
        if (place.type == Type::Separator) {
            // A default entry is a separator with an empty caption.
            entries.emplace_back();
        } else if (place.type == Type::Command) {
            // The result of declarationOf is dereferenced unchecked, so every command place needs
            // a declaration.
            entries.push_back(commandItem(*declarationOf(place.command)));
        } else if (const SubmenuDeclaration* declared = submenuDeclaration(place.submenu)) {
            MenuEntry e;
            e.type = Type::Submenu;
            e.caption = declared->caption;
            e.icon = declared->icon;
            e.submenu = declared->id;
            // Recursion fills the children, so submenu places must not lead back to a submenu
            // being built.
            e.children = entriesOf(declared->id);
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

MenuEntry buildFileMenu() {
    MenuEntry menu;
    menu.type = Type::Submenu;
    menu.caption = GB("&W.文件");
    // The top level is made of the places filed under SubmenuId::None.
    menu.children = entriesOf(SubmenuId::None);
    return menu;
}

const MenuEntry* findIn(const MenuEntry& menu, SubmenuId id) {
    for (const MenuEntry& e : menu.children) {
        if (e.type != Type::Submenu) {
            continue;
        }
        if (e.submenu == id) {
            return &e;
        }
        // Depth first: a nested match is returned before later siblings are looked at.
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
    // Built on the first call; the finders' pointers point into this object.
    static const MenuEntry menu = buildFileMenu();
    return menu;
}

const MenuEntry* findSubmenu(SubmenuId id) {
    // None is the top-level menu itself, so it is never looked up as a child.
    return id == SubmenuId::None ? nullptr : findIn(fileMenu(), id);
}

const MenuEntry* findMenuEntry(CommandId command) {
    return findCommandIn(fileMenu(), command);
}

}  // namespace codelark::app

#include "app/commands/tool_bar_table.h"

#include "app/commands/command_declaration.h"

namespace codelark::app {

namespace {

// The icon of a button: the submenu's for a button that drops one down, else the command's own.
int buttonIcon(const CommandDeclaration& declaration) {
    if (declaration.dropDown != SubmenuId::None) {
        for (const SubmenuDeclaration& submenu : commandDeclarations().submenus()) {
            if (submenu.id == declaration.dropDown) {
                return submenu.icon;
            }
        }
    }
    return declaration.icon;
}

// The declared slots in order; a slot that no command takes is a separator.
std::vector<ToolButtonSpec> buildButtons() {
    std::vector<ToolButtonSpec> buttons(kToolButtonCount, ToolButtonSpec{.separator = true});
    for (const CommandDeclaration& declaration : commandDeclarations().commands()) {
        if (!declaration.toolSlot || *declaration.toolSlot < 0 ||
            *declaration.toolSlot >= kToolButtonCount) {
            continue;
        }
        buttons[static_cast<std::size_t>(*declaration.toolSlot)] = {
            .separator = false,
            .hint = declaration.hint,
            .icon = buttonIcon(declaration),
            .command = declaration.id,
            .dropDown = declaration.dropDown,
            // The one checkable command on the tool bar, keep-on-top, shows its state pressed.
            .showsPressedState = declaration.checkable,
        };
    }
    return buttons;
}

}  // namespace

const std::vector<ToolButtonSpec>& toolBarButtons() {
    static const std::vector<ToolButtonSpec> buttons = buildButtons();
    return buttons;
}

}  // namespace codelark::app

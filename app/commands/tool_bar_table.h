#pragma once
// The main window's 33 tool-bar buttons as data, in order, built from the commands' declarations:
// separators, hint texts (GB18030), icons from the shared image list, the command a click runs
// and, for four buttons, the submenu of "&W.文件" that the drop-down arrow opens.

#include <string>
#include <vector>

#include "app/commands/command_id.h"
#include "app/commands/menu_table.h"

namespace codelark::app {

struct ToolButtonSpec {
    bool separator = false;
    std::string hint;  // GB18030
    int icon = -1;
    CommandId command = CommandId::None;
    SubmenuId dropDown = SubmenuId::None;
    bool showsPressedState = false;  // button 26 mirrors keep-on-top
};

inline constexpr int kToolButtonCount = 33;
inline constexpr int kKeepOnTopButton = 26;

const std::vector<ToolButtonSpec>& toolBarButtons();

}  // namespace codelark::app

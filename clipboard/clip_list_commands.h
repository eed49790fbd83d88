#pragma once
// The clip list's commands as its popup menu "&J.剪辑" and its keys name them, and the menu's
// layout, so that the list box only maps inputs to commands.

#include <optional>
#include <string>
#include <vector>

#include "clipboard/clip_area.h"
#include "display/command_context.h"

namespace codelark::clipboard {

enum class ClipListCommand { Copy, Remove, Clear, SelectAll, SelectNone, Invert };

struct ClipMenuItem {
    std::string caption;                     // GB18030; empty for a separator
    std::optional<ClipListCommand> command;  // none for a separator
};

/// "&J.剪辑".
const std::string& clipMenuTitle();
/// copy, separator, remove, clear, separator, select all, select none, invert.
const std::vector<ClipMenuItem>& clipMenuItems();

/// Runs one command of the clip list.
void runClipListCommand(CommandContext& ws, ClipArea& clips, ClipListCommand command);

}  // namespace codelark::clipboard

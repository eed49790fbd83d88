#pragma once
// The remark command: view and edit the selected node's remark in the text input window.

#include "dialogs/text_input.h"
#include "display/command_context.h"

namespace codelark::editing {

/// Opens the selected node's remark for editing (modal, owned by the main window) and stores the
/// confirmed text exactly as returned. Nothing for the root or no selection, nothing on cancel.
void editRemark(CommandContext& context, dialogs::TextInputService& input);

}  // namespace codelark::editing

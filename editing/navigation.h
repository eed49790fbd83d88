#pragma once
// Moving the selection through the tree. These count every item in ItemIndex order, also those
// inside collapsed folders; selecting such an item opens the folders above it and brings it into
// view. Each selection change runs the node display, which stores the text view's edits.

#include "display/command_context.h"

namespace codelark::editing {

/// The parent of the selected item; on the root the selection is cleared.
void selectParentNode(CommandContext& ws);
/// The previous or next item with the same parent; unchanged when there is none.
void selectPreviousSibling(CommandContext& ws);
void selectNextSibling(CommandContext& ws);
/// The root, and the last item.
void selectFirstNode(CommandContext& ws);
void selectLastNode(CommandContext& ws);
/// The item before or after the selected one, wrapping around; with nothing selected, the last
/// item and the root respectively.
void selectPreviousNode(CommandContext& ws);
void selectNextNode(CommandContext& ws);

}  // namespace codelark::editing

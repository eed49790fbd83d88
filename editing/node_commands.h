#pragma once
// Creating, renaming and converting nodes, and the expand/collapse handlers of the tree view.
// Each acts on the tree and the node's record at once and commits as one transaction.

#include <string>

#include "display/command_context.h"

namespace codelark::editing {

/// Adds a node of `kind` (0..7) with its default name as the last child of the insertion parent,
/// expands that parent, selects the node (the display shows it) and opens its label for editing.
/// Returns the new item's ItemIndex, -1 when nothing was added.
int createNode(CommandContext& ws, int kind);

/// End of label editing on an item: the text (typed, or the old label when cancelled) becomes
/// the item's label and the record's name. Nothing for the root.
void onNodeRenamed(CommandContext& ws, int itemIndex, const std::string& text);

/// Gives the selected node another kind. A folder with children is refused with a status text;
/// otherwise the node is selected anew so that the display writes back and shows the new icon.
void convertNode(CommandContext& ws, int kind);

/// Before the view expands or collapses an item. The library records the state whenever the
/// tree's expansion changes; these only bring the tree in line when the view acted first.
void onNodeExpanding(CommandContext& ws, int itemIndex);
void onNodeCollapsing(CommandContext& ws, int itemIndex);

}  // namespace codelark::editing

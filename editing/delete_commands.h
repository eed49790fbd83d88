#pragma once
// Deleting the selected node with its subtree, or emptying the library from the root. Records are
// only marked deleted; they keep their numbers until the store is next purged.

#include "display/command_context.h"

namespace codelark::editing {

/// Deletes the selected node: a leaf or an empty folder at once, a node with children after a
/// Yes, and on the root, after an OK, every node. The deleted node's text view content is
/// dropped, not written anywhere.
void deleteNode(CommandContext& ws);

/// Marks the records of an item and of everything below it deleted and removes the item with its
/// subtree from the tree. Nothing for the root or an invalid index.
void deleteSubtree(CommandContext& ws, int itemIndex);

}  // namespace codelark::editing

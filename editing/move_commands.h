#pragma once
// Moving the selected node, with its subtree, one step left, right, up or down. The tree changes
// first; every move then writes the parent links from the tree and commits once. A move writes
// no node's code and no expanded state: the items swapped by up and down keep their position's
// expanded state, and rebuilt items start collapsed.

#include "display/command_context.h"
#include "editing/subtree_snapshot.h"

namespace codelark::editing {

/// The node becomes the last child of its previous sibling, which is made a folder.
void moveNodeRight(CommandContext& ws);
/// The node leaves its parent and becomes the last child of its grandparent (the root
/// included). A node directly under the root stays where it is.
void moveNodeLeft(CommandContext& ws);
/// The node's subtree trades places with its previous (up) or next (down) sibling's.
void moveNode(CommandContext& ws, SiblingDirection direction);

}  // namespace codelark::editing

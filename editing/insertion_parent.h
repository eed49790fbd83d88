#pragma once
// Where new and pasted nodes go: the selected folder, the selected leaf's parent, or the root.

#include "library/tree_model.h"

namespace codelark::editing {

/// ItemIndex of the parent for a new node: the selected item when it is a folder or the root,
/// otherwise its parent; the root when nothing is selected (-1 only for an empty tree).
int insertionParent(const TreeModel& tree);

}  // namespace codelark::editing

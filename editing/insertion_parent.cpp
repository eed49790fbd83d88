#include "editing/insertion_parent.h"

#include "library/node_kind.h"

namespace codelark::editing {

int insertionParent(const TreeModel& tree) {
    if (tree.isEmpty()) {
        return -1;
    }
    const int selected = tree.selected();
    if (selected <= 0) {
        return 0;
    }
    // Only folders hold children; a leaf hands its new sibling to its own parent.
    return tree.image(selected) == kFolder ? selected : tree.parentOf(selected);
}

}  // namespace codelark::editing

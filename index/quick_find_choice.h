#pragma once
// Enter on a row of the quick-find box: the node it names becomes the selected, shown node, and
// a node found by its code shows the line of the hit in the text view, selected, so the user sees
// at once why it was listed (as the find window shows its hit).

#include <string_view>

#include "index/quick_find.h"

namespace codelark {
class CodeView;
class TreeModel;
}  // namespace codelark

namespace codelark::index {

/// Selects `hit`'s item in `tree` (the shown node follows the selection) and, for a hit in the
/// code, selects in `view` the line that holds the first occurrence of `gbQuery` (ASCII letters
/// in either case) in the text the view then shows. A hit whose item is gone does nothing.
void chooseQuickFindHit(TreeModel& tree, CodeView& view, const QuickFindHit& hit,
                        std::string_view gbQuery);

}  // namespace codelark::index

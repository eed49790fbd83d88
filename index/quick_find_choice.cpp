#include "index/quick_find_choice.h"

#include "library/code_view.h"
#include "library/tree_model.h"

namespace codelark::index {

void chooseQuickFindHit(TreeModel& tree, CodeView& view, const QuickFindHit& hit,
                        std::string_view gbQuery) {
    if (hit.itemIndex <= 0 || hit.itemIndex >= tree.count()) {
        return;
    }
    tree.select(hit.itemIndex);
    if (hit.tier != QuickFindTier::Code || tree.selected() != hit.itemIndex) {
        return;
    }
    // The view's own text, not the stored one: the line is found where the user sees it.
    const std::string code = view.codeText();
    const HitLine line = hitLine(code, gbQuery);
    if (line.hitLength > 0) {
        view.showCodeSpan(line.lineStart, line.line.size());
    }
}

}  // namespace codelark::index

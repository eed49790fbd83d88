#include "render/line_folding.h"

#include <algorithm>

namespace codelark {

FoldStep foldLine(const LineStyler& styler, int depthBefore, std::string_view line) {
    const int depth = std::max(depthBefore, 0);
    if (styler.headsBlock(line)) {
        return {0, true, 1};
    }
    switch (styler.flowRole(line)) {
        case FlowRole::Opens:
            return {depth, true, depth + 1};
        case FlowRole::Continues:
            // Ends the part before it and opens its own, at the level of the block's first line.
            return {std::max(depth - 1, 0), true, std::max(depth, 1)};
        case FlowRole::Ends:
            return {depth, false, std::max(depth - 1, 0)};
        case FlowRole::None:
            break;
    }
    return {depth, false, depth};
}

}  // namespace codelark

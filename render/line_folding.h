#pragma once
// Fold levels of Easy Language source for the code editor: a subroutine, program set, data type
// or DLL command folds up to the next one; a flow block folds from its opening line to its end,
// and ".否则", ".判断 " and ".默认" each fold the part they begin.

#include <string_view>

#include "render/line_styles.h"

namespace codelark {

struct FoldStep {
    int level = 0;       // depth of the line itself: 0 for a line outside every block
    bool heads = false;  // the line opens a fold of the lines after it
    int depthAfter = 0;  // the depth of the line that follows
    bool operator==(const FoldStep&) const = default;
};

/// The fold step of `line` (UTF-8, without its line end) after lines that left `depthBefore`.
FoldStep foldLine(const LineStyler& styler, int depthBefore, std::string_view line);

}  // namespace codelark

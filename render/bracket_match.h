#pragma once
// Which bracket pairs with the one at the caret in the code editor: "(" and ")" nest, outside
// quoted texts and comments; "“" pairs with the "”" that closes its quoted text.

#include <cstddef>
#include <optional>
#include <string_view>

#include "render/line_styles.h"

namespace codelark {

struct BracketMatch {
    std::size_t at = 0;                  // the bracket's byte offset in the line
    std::optional<std::size_t> partner;  // its partner's, or none when it has none
    bool operator==(const BracketMatch&) const = default;
};

/// The bracket that starts at byte `at` of `line` (UTF-8), and its partner; nothing when no
/// bracket starts there.
std::optional<BracketMatch> matchBracket(const LineStyler& styler, std::string_view line,
                                         std::size_t at);

}  // namespace codelark

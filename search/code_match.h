#pragma once
// Where a search hit lies in the code of the node it found, so that the text view can show the
// user why the node matched.

#include <cstddef>
#include <optional>
#include <string_view>

#include "regex/regex_matcher.h"
#include "search/find_options.h"

namespace codelark::search {

/// A run of bytes in a node's code.
struct CodeSpan {
    std::size_t offset = 0;
    std::size_t length = 0;

    bool operator==(const CodeSpan&) const = default;
};

/// The first match of the search in `code`, for an item with label `label` that the search
/// found; nothing when the search looks at names only or the first match lies wholly in the
/// name. A match that runs from the name into the code gives its part in the code. `matcher` is
/// the one the search prepared (wildcard and regex modes).
std::optional<CodeSpan> firstMatchInCode(const FindOptions& options, regex::RegexMatcher& matcher,
                                         std::string_view label, std::string_view code);

}  // namespace codelark::search

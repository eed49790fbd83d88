/*
 * Finds where a search's first hit lies in a node's code. For the names-and-code target, the label
 * and the code are joined and searched as one text. The match is then clipped to the code part and
 * its offset made relative to the code. Any other target, other than code alone, gives nothing.
 */
#include "search/code_match.h"

#include <algorithm>
#include <string>

#include "text/gb_text.h"

namespace codelark::search {

namespace {

struct Span {
    std::size_t start = std::string_view::npos;
    std::size_t length = 0;
};

Span firstMatch(const FindOptions& options, regex::RegexMatcher& matcher, std::string_view t) {
    if (options.mode == kSearchWildcard || options.mode == kSearchRegex) {
        if (matcher.execute(t) < 1) {
            return {};
        }
        return {matcher.matchStart(1), matcher.matchText(1).size()};
    }
    if (options.exactMatch) {
        // Exact mode compares the whole searched text, so with the label joined the label and the
        // code together must equal the search text.
        return t == options.searchText ? Span{0, t.size()} : Span{};
    }
    const std::size_t at = options.caseSensitive
                               ? text::find(t, options.searchText)
                               : text::findIgnoringAsciiCase(t, options.searchText);
    return {at, options.searchText.size()};
}

}  // namespace

std::optional<CodeSpan> firstMatchInCode(const FindOptions& options, regex::RegexMatcher& matcher,
                                         std::string_view label, std::string_view code) {
    std::size_t codeStart = 0;
    std::string joined;
    std::string_view t = code;
    if (options.target == kSearchNamesAndCode) {
        joined.reserve(label.size() + code.size());
        joined.append(label).append(code);
        t = joined;
        codeStart = label.size();
    } else if (options.target != kSearchCode) {
        return std::nullopt;
    }
    const Span match = firstMatch(options, matcher, t);
    if (match.start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = match.start + match.length;
    // Example: label "abc", code "def". A match "bcd" at 1 ends at 4 and gives offset
    // max(1,3)-3=0, length 1; a match "bc" ends at 3 with nonzero length and lies wholly in the
    // name, so nothing; an empty match at 3 gives {0,0}.
    if (end < codeStart || (end == codeStart && match.length != 0)) {
        return std::nullopt;
    }
    const std::size_t start = std::max(match.start, codeStart);
    return CodeSpan{start - codeStart, end - start};
}

}  // namespace codelark::search

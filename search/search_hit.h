#pragma once
// The decision whether one node's searched text is a hit, for every search mode and option.

#include <string>
#include <string_view>

#include "regex/byte_search.h"
#include "regex/regex_matcher.h"
#include "search/find_options.h"

namespace codelark::search {

/// The wildcard text as a regular expression: "." becomes "\.", "*" becomes ".*" and "?" becomes
/// ".?" (any one character or none). Nothing else is escaped and nothing is anchored.
std::string wildcardToPattern(std::string_view wildcard);

/// Decides hits for one search. Wildcard and regex modes prepare `matcher` once, here (its result
/// is not examined: a matcher that cannot run finds nothing).
class SearchHitTest final {
public:
    SearchHitTest(const FindOptions& options, regex::RegexMatcher& matcher);

    /// Whether the searched text `t` is a hit; the empty text never is.
    bool isHit(std::string_view t);

private:
    const FindOptions& options_;
    regex::RegexMatcher& matcher_;
    regex::PlainFinder plain_;
};

}  // namespace codelark::search

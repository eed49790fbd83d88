/*
 * Decides for one text at a time whether it is a search hit. The constructor compiles the pattern
 * into the shared matcher once, for wildcard and regex modes only. isHit then runs that matcher,
 * or in plain mode compares or searches the literal text. The options and matcher are held by
 * reference and must outlive the object.
 */
#include "search/search_hit.h"

#include "text/gb_text.h"

namespace codelark::search {

std::string wildcardToPattern(std::string_view wildcard) {
    // The dot is escaped first; escaping it last would also turn the dots inserted for "*" and "?"
    // into literal dots.
    std::string pattern = text::replaceAll(wildcard, ".", "\\.");
    pattern = text::replaceAll(pattern, "*", ".*");
    return text::replaceAll(pattern, "?", ".?");
}

SearchHitTest::SearchHitTest(const FindOptions& options, regex::RegexMatcher& matcher)
    : options_(options), matcher_(matcher), plain_(options.searchText, !options.caseSensitive) {
    if (options_.mode == kSearchWildcard || options_.mode == kSearchRegex) {
        const std::string pattern = options_.mode == kSearchWildcard
                                        ? wildcardToPattern(options_.searchText)
                                        : options_.searchText;
        matcher_.create(pattern, {.ignoreCase = !options_.caseSensitive,
                                  .multiline = options_.multiline,
                                  .global = options_.globalMatch});
    }
}

bool SearchHitTest::isHit(std::string_view t) {
    if (t.empty()) {
        return false;
    }
    if (options_.mode == kSearchWildcard || options_.mode == kSearchRegex) {
        return matcher_.execute(t) >= 1 && (!options_.exactMatch || matcher_.matchText(1) == t);
    }
    if (options_.exactMatch) {
        return t == options_.searchText;  // always case-sensitive
    }
    return plain_.occursIn(t);
}

}  // namespace codelark::search

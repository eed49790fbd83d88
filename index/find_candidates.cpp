#include "index/find_candidates.h"

#include <algorithm>

#include "index/quick_find.h"
#include "index/search_index.h"
#include "regex/ecma_pattern.h"
#include "regex/utf8_mirror.h"
#include "search/search_hit.h"
#include "text/gb_text.h"

namespace codelark::index {

namespace {

// A name holds at most this many characters (100 bytes).
constexpr std::size_t kNameMostChars = 100;

std::vector<std::int64_t> unite(const std::vector<std::int64_t>& a,
                                const std::vector<std::int64_t>& b) {
    std::vector<std::int64_t> out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

std::vector<std::int64_t> intersect(const std::vector<std::int64_t>& a,
                                    const std::vector<std::int64_t>& b) {
    std::vector<std::int64_t> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

}  // namespace

std::optional<std::vector<std::int64_t>> IndexedCandidates::forText(int target,
                                                                    std::string_view gbText) {
    if (target == search::kSearchCode) {
        return index_.candidates(TextColumn::Code, gbText);
    }
    // Name followed by code: a hit lies in the name, in the code, or runs from the name into the
    // code. A text longer than the name-and-code-start column can only be of the last kind with
    // everything after its first 100 characters inside the code.
    if (characterCount(gbText) > kCodeStartChars) {
        std::size_t pos = 0;
        for (std::size_t chars = 0; chars < kNameMostChars; ++chars) {
            pos += text::charLength(gbText, pos);
        }
        return index_.candidates(TextColumn::Code, gbText.substr(pos));
    }
    const auto head = index_.candidates(TextColumn::NameAndCodeStart, gbText);
    const auto code = head ? index_.candidates(TextColumn::Code, gbText) : std::nullopt;
    if (!head || !code) {
        return std::nullopt;
    }
    return unite(*head, *code);
}

std::optional<std::vector<std::int64_t>> IndexedCandidates::candidates(
    const search::FindOptions& o) {
    if (o.target != search::kSearchCode && o.target != search::kSearchNamesAndCode) {
        return std::nullopt;  // names are in memory: nothing to save
    }
    if (o.mode == search::kSearchPlain) {
        return o.searchText.empty() ? std::nullopt : forText(o.target, o.searchText);
    }
    const std::string pattern =
        o.mode == search::kSearchWildcard ? search::wildcardToPattern(o.searchText) : o.searchText;
    const regex::EcmaTranslation translation = regex::translateEcmaPattern(
        regex::codePoints(regex::gbToUtf8(pattern)), !o.caseSensitive, o.multiline);
    if (!translation.valid) {
        return std::nullopt;
    }
    std::optional<std::vector<std::int64_t>> out;
    for (const std::string& required : translation.requiredTexts) {
        const auto ids = forText(o.target, text::fromUtf8(required));
        if (ids) {
            out = out ? intersect(*out, *ids) : *ids;
        }
    }
    return out;
}

}  // namespace codelark::index

/*
 * Checks firstMatchInCode, which gives where a search hit lies inside a subroutine's code as a
 * byte offset and length, or nothing. Each case fills FindOptions, lets a SearchHitTest prepare
 * the shared matcher from them, and then asks for the span in a fixed label and fixed GB-encoded
 * code. When only names are searched, or the hit lies wholly in the label, no span is given.
 */
#include "search/code_match.h"

#include <gtest/gtest.h>

#include "search/search_hit.h"
#include "tests/support/gb.h"

namespace codelark::search {
namespace {

using codelark::testing::gb;

TEST(FirstMatchInCode, WhereTheSearchHitLiesInTheCode) {
    const std::string label = gb("取文本长度");
    const std::string code = gb(".子程序 取文本长度, 整数型\r\n返回 (长度)\r\nABC abc\r\n");
    struct Case {
        const char* what;
        int target;
        int mode;
        std::string text;
        bool caseSensitive;
        bool exact;
        std::optional<CodeSpan> span;
    };
    // Spans count bytes of the GB-encoded code, so line2 and line3 are the byte offsets of the
    // second and third lines, taken from encoded sizes.
    const std::size_t line2 = gb(".子程序 取文本长度, 整数型\r\n").size();
    const std::size_t line3 = line2 + gb("返回 (长度)\r\n").size();
    // For a hit that runs across the label and the code, only its code part is given: "长度.子" ends
    // with ".子", which is 1 + 2 = 3 bytes from offset 0. In the plain case "长度" is 4 bytes, two
    // characters of two bytes each.
    const Case cases[] = {
        {"plain, first of several", kSearchCode, kSearchPlain, gb("长度"), false, false,
         CodeSpan{gb(".子程序 取文本").size(), 4}},
        {"plain, case ignored", kSearchCode, kSearchPlain, "abc", false, false, CodeSpan{line3, 3}},
        {"plain, case kept", kSearchCode, kSearchPlain, "abc", true, false, CodeSpan{line3 + 4, 3}},
        {"regex", kSearchCode, kSearchRegex, gb("返回 \\((.+)\\)"), false, false,
         CodeSpan{line2, gb("返回 (长度)").size()}},
        {"wildcard", kSearchCode, kSearchWildcard, "A?C", true, false, CodeSpan{line3, 3}},
        {"plain, exact: the whole code", kSearchCode, kSearchPlain, code, false, true,
         CodeSpan{0, code.size()}},
        {"names only: nothing in the code", kSearchNames, kSearchPlain, gb("长度"), false, false,
         std::nullopt},
        {"name and code, match in the name", kSearchNamesAndCode, kSearchPlain, gb("文本"), false,
         false, std::nullopt},
        {"name and code, match across both", kSearchNamesAndCode, kSearchPlain, gb("长度.子"),
         false, false, CodeSpan{0, 3}},
        {"name and code, match in the code", kSearchNamesAndCode, kSearchRegex, gb("返回"), false,
         false, CodeSpan{line2, 4}},
        {"no match", kSearchCode, kSearchPlain, "xyz", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        FindOptions options;
        options.target = c.target;
        options.mode = c.mode;
        options.searchText = c.text;
        options.caseSensitive = c.caseSensitive;
        options.exactMatch = c.exact;
        regex::RegexMatcher matcher;
        SearchHitTest prepared(options, matcher);  // the search prepares the matcher
        EXPECT_EQ(firstMatchInCode(options, matcher, label, code), c.span) << c.what;
    }
}

}  // namespace
}  // namespace codelark::search

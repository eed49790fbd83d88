/*
 * Checks the find window's pattern by compiling it in a separate matcher with the search's flags,
 * and turns any reject reason into a message for the user. Wildcard text is first converted to a
 * regular expression, so both expression modes are judged by the same engine; plain mode is never
 * checked.
 */
#include "search/pattern_problem.h"

#include <string_view>

#include "regex/regex_matcher.h"
#include "search/search_hit.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::search {

namespace {

// The engine's reasons, in the words of the rest of the program.
std::string describe(std::string_view reason) {
    // "missing ) at character 4": the place is plain to see in the short text box.
    if (const std::size_t at = reason.find(" at character "); at != std::string_view::npos) {
        // Strips the position, so "missing ) at character 4" becomes "missing )" and can equal a
        // table entry.
        reason = reason.substr(0, at);
    }
    struct Known {
        std::string_view reason;
        const std::string& text;
    };
    const Known known[] = {
        {"missing )", GB("缺少右括号")},
        {"unmatched ')'", GB("多出右括号")},
        {"missing ]", GB("缺少右方括号")},
        {"nothing to repeat", GB("量词前没有可重复的内容")},
        {"numbers out of order in {} quantifier", GB("量词的次数范围颠倒")},
        {"range out of order in character class", GB("字符范围颠倒")},
        {"invalid escape", GB("无效的转义")},
        {"invalid escape in character class", GB("无效的转义")},
        {"invalid group", GB("无效的分组写法")},
        {"invalid group name", GB("无效的分组名称")},
        {"groups nested too deeply", GB("括号嵌套过深")},
    };
    for (const Known& k : known) {
        if (reason == k.reason) {
            return k.text;
        }
    }
    // A reason not in the table is shown in the engine's own words, converted from UTF-8, after a
    // general prefix.
    return GB("正则表达式引擎拒绝此表达式：") + text::fromUtf8(reason);
}

}  // namespace

std::string patternProblem(const FindOptions& options) {
    if (options.mode != kSearchWildcard && options.mode != kSearchRegex) {
        return {};
    }
    const std::string pattern = options.mode == kSearchWildcard
                                    ? wildcardToPattern(options.searchText)
                                    : options.searchText;
    regex::RegexMatcher matcher;
    matcher.create(pattern, {.ignoreCase = !options.caseSensitive,
                             .multiline = options.multiline,
                             .global = options.globalMatch});
    // Running on an empty text makes the engine compile the pattern and record any reject reason.
    matcher.execute({});  // the engine tries the pattern on its first run
    const std::string reason = matcher.rejectReason();
    return reason.empty() ? std::string() : describe(reason);
}

}  // namespace codelark::search

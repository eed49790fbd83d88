/*
 * Checks runSearch and findAndShow. runSearch walks a SearchLibrary's tree from just after the
 * selected item and returns the ItemIndex of the first item whose name, code or both match the
 * FindOptions, or -1 when none does. findAndShow runs the same search and then moves the
 * selection, writes status part 2, or shows a message or a stop notice through the fake interface.
 * Most checks build a fresh library and add items under the root in order, so their ItemIndex
 * values are 1, 2 and so on. Each check then selects one item and compares the outcome.
 * wildcardToPattern's translation, and the pattern the search leaves on the matcher, are checked
 * on their own.
 */
#include "search/run_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_hit.h"
#include "tests/search/search_fixture.h"

namespace codelark::search {
namespace {

using codelark::testing::gb;
using codelark::testing::SearchLibrary;

// One child of the root in a table row; code stays empty when only the name matters.
struct Node {
    const char* name;  // UTF-8
    const char* code;  // UTF-8
};

// One row of the table: the items, the FindOptions fields, the selection to start from and the
// ItemIndex runSearch must return. multiline and global default to false, so only the rows that
// need them spell them out.
struct Case {
    const char* what;
    std::vector<Node> nodes;  // children of the root, in order: ItemIndex 1, 2, ...
    // target takes N, C or NC and mode takes P, W or R, the kSearch constants aliased in the test
    // body.
    int target;
    int mode;
    const char* searchText;  // UTF-8
    bool caseSensitive;
    bool exact;
    int selected;  // -1: nothing selected
    int expected;  // ItemIndex of the hit, -1 for none
    bool multiline = false;
    bool global = false;
};

// Copies a row into FindOptions field by field, so no row needs a FindOptions of its own.
FindOptions optionsOf(const Case& c) {
    FindOptions o;
    o.target = c.target;
    o.mode = c.mode;
    o.searchText = gb(c.searchText);
    o.caseSensitive = c.caseSensitive;
    o.exactMatch = c.exact;
    o.multiline = c.multiline;
    o.globalMatch = c.global;
    return o;
}

TEST(RunSearch, DecidesHitsForEveryModeAndOption) {
    // Short names keep each table row on one line.
    const int N = kSearchNames, C = kSearchCode, NC = kSearchNamesAndCode;
    const int P = kSearchPlain, W = kSearchWildcard, R = kSearchRegex;
    // clang-format off
    const std::vector<Case> cases = {
        {"nothing selected: the top item is searched too", {{"甲", ""}}, N, P, "易语言", false, false, -1, 0},
        {"the search starts after the selection", {{"a1", ""}, {"a2", ""}}, N, P, "a", false, false, 1, 2},
        {"the last item selected finds nothing", {{"a1", ""}, {"a2", ""}}, N, P, "a", false, false, 2, -1},
        {"plain ignores ASCII case", {{"xABCy", ""}}, N, P, "abc", false, false, 0, 1},
        {"plain with case", {{"xABCy", ""}}, N, P, "abc", true, false, 0, -1},
        {"exact plain always respects case", {{"ABC", ""}, {"abc", ""}}, N, P, "abc", false, true, 0, 2},
        {"exact plain is the whole text", {{"abcd", ""}, {"abc", ""}}, N, P, "abc", true, true, 0, 2},
        {"plain never starts inside a character", {{"狠汉", ""}, {"汉", ""}}, N, P, "\xDD\xBA", false, false, 0, -1},
        {"plain Chinese", {{"取文本", ""}, {"文本", ""}}, N, P, "文本", false, false, 0, 1},
        {"empty plain text hits the next non-empty text", {{"a", ""}, {"b", "x"}}, C, P, "", false, false, 0, 2},
        {"wildcard star", {{"xabcx", ""}}, N, W, "a*c", false, false, 0, 1},
        {"wildcard exact needs the whole name as first match", {{"xabcx", ""}, {"abc", ""}}, N, W, "a*c", false, true, 0, 2},
        {"wildcard dot is literal", {{"axb", ""}, {"a.b", ""}}, N, W, "a.b", false, false, 0, 2},
        {"wildcard question mark: one character or none", {{"ac", ""}}, N, W, "a?c", false, false, 0, 1},
        {"wildcard question mark: one character", {{"xyz", ""}, {"abc", ""}}, N, W, "a?c", false, false, 0, 2},
        {"wildcard ignores case unless asked", {{"ABC", ""}}, N, W, "a*c", false, false, 0, 1},
        {"wildcard with case", {{"ABC", ""}}, N, W, "a*c", true, false, 0, -1},
        {"wildcard keeps regex characters: unbalanced", {{"a(b", ""}}, N, W, "a(b", false, false, 0, -1},
        {"wildcard with a class", {{"a1", ""}, {"b2", ""}}, N, W, "[b]?", false, false, 0, 2},
        {"names and code run together", {{"nameab", "cdcode"}}, NC, P, "bc", false, false, 0, 1},
        {"code only", {{"bc", "xyz"}, {"n", "abc"}}, C, P, "bc", false, false, 0, 2},
        {"regex", {{"a", "x = 12"}, {"b", "x = y"}}, C, R, "\\d+", false, false, 0, 1},
        {"regex exact with a partial match", {{"ab", ""}}, N, R, "a", false, true, 0, -1},
        {"regex exact with a full match", {{"ab", ""}, {"aa", ""}}, N, R, "a+", false, true, 0, 2},
        {"regex rejected: every item a miss", {{"(ab", ""}}, N, R, "(ab", false, false, -1, -1},
        {"regex multiline off", {{"n", "a\r\nb"}}, C, R, "^b", false, false, 0, -1},
        {"regex multiline on", {{"n", "a\r\nb"}}, C, R, "^b", false, false, 0, 1, true},
        {"regex global makes no difference to a hit", {{"n", "ab ab"}}, C, R, "b", false, true, 0, -1, false, true},
        {"regex Chinese dot", {{"中", ""}}, N, R, "^.$", false, false, 0, 1},
        {"empty code is never a hit", {{"abc", ""}, {"x", "abc"}}, C, R, ".*", false, false, 0, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh library and matcher per row, so the first node added is always ItemIndex 1 and
        // nothing carries over from the row before.
        SearchLibrary lib;
        for (const Node& n : c.nodes) {
            lib.add(0, n.name, 2, n.code);
        }
        // With -1 the root itself is a candidate. In the first row its only child does not contain
        // the text, so the expected 0 can only come from the root's own name. With 1 selected in
        // the second row, a2 at 2 is the hit; with 2 selected nothing follows and the result is
        // -1, so the search never wraps to the top.
        lib.tree.select(c.selected);
        regex::RegexMatcher matcher;
        // In the wildcard-exact row a*c becomes a.*c, and its first match in xabcx is abc, not the
        // whole name, so item 1 misses and abc at 2 hits. In the names-and-code row, bc spans
        // nameab and cdcode, so name and code are searched as one text.
        EXPECT_EQ(runSearch(optionsOf(c), matcher, lib.tree, lib.store), c.expected);
    }
}

// folder is 1, deep is 2 inside it, target is 3 inside deep, and target too is 4 under the root.
// Folding folder hides 2 and 3 on screen, yet with no selection the search still reaches 3 before
// 4. Hidden branches are walked in display order.
TEST(RunSearch, CollapsedBranchesAreSearchedInDisplayOrder) {
    SearchLibrary lib;
    const int folder = lib.add(0, "folder", 0);
    lib.add(folder, "deep", 0);
    const int inner = lib.add(2, "target", 2);
    lib.add(0, "target too", 2);
    lib.tree.setExpanded(folder, false);
    lib.tree.select(-1);
    FindOptions o;
    o.searchText = "target";
    regex::RegexMatcher matcher;
    EXPECT_EQ(runSearch(o, matcher, lib.tree, lib.store), inner);
    // Starting after 3, the only later match is target too at 4.
    lib.tree.select(inner);
    EXPECT_EQ(runSearch(o, matcher, lib.tree, lib.store), 4);
}

// Each of the ten codes is 3000 a's followed by '!', so $ never matches after the a's and (a+)+
// backtracks until the work cap. Such an item counts as a miss; the hit comes from the hit
// alternative in item 11.
TEST(RunSearch, ALongScanBreathesBetweenItems) {
    // Every text runs the pattern into its work cap: each item takes milliseconds.
    SearchLibrary lib;
    for (int i = 0; i < 10; ++i) {
        lib.add(0, "n", 2, std::string(3000, 'a') + "!");
    }
    lib.add(0, "last", 2, "hit");
    FindOptions o;
    o.target = kSearchCode;
    o.mode = kSearchRegex;
    o.searchText = "(a+)+$|hit";
    regex::RegexMatcher matcher;
    int breaths = 0;
    EXPECT_EQ(runSearch(o, matcher, lib.tree, lib.store,
                        [&breaths](int, int) {
                            ++breaths;
                            return true;
                        }),
              11);
    EXPECT_GE(breaths, 1);
}

// A pattern that reaches the work cap on every code: the scan shows how far it has come, and Esc
// stops it where it is, without the not-found message and without moving the selection.
TEST(FindAndShow, ALongScanShowsProgressAndStopsAtEsc) {
    // The twelve slow items are 1 to 12 and hit is 13. With the root the library holds 14 items,
    // the total the progress text and bar report.
    SearchLibrary lib;
    for (int i = 0; i < 12; ++i) {
        lib.add(0, "n", 2, std::string(3000, 'a') + "!");
    }
    lib.add(0, "last", 2, "hit");
    lib.tree.select(1);
    FindOptions o;
    o.target = kSearchCode;
    o.mode = kSearchRegex;
    o.searchText = "(a+)+$|hit";
    regex::RegexMatcher matcher;
    // The fake interface reports Esc at its second breath, so the scan stops part-way.
    lib.ui.stopAtBreath = 2;
    // A stopped scan returns false, like a miss, but shows no message and leaves the selection on
    // item 1.
    EXPECT_FALSE(findAndShow(lib.ws, o, matcher));
    EXPECT_TRUE(lib.ui.messages.empty());
    EXPECT_EQ(lib.tree.selected(), 1);
    EXPECT_EQ(lib.ui.breaths, 2);
    // Both depths back at zero mean every stoppable and busy state entered was left again, also on
    // the stop path.
    EXPECT_EQ(lib.ui.stoppableDepth, 0);
    EXPECT_EQ(lib.ui.busyDepth, 0);
    ASSERT_GE(lib.ui.part2History.size(), 3u);
    // The next-to-last text written to status part 2 must still be a progress line, checked for
    // its start and its "of 14" tail.
    const std::string& progress = lib.ui.part2History[lib.ui.part2History.size() - 2];
    EXPECT_EQ(progress.rfind(gb("正在查找：第 "), 0), 0u) << progress;
    EXPECT_NE(progress.find(gb(" 条，共 14 条（按 Esc 停止）")), std::string::npos) << progress;
    ASSERT_FALSE(lib.ui.progress.empty());  // the bar's share, beside the text
    // The second value of the last progress pair is the total, 14.
    EXPECT_EQ(lib.ui.progress.back().second, 14u);
    EXPECT_EQ(lib.ui.statusTexts[2].rfind(gb("查找已停止，查到第 "), 0), 0u);

    // Not stopped, the same search goes on to the hit.
    lib.ui.stopAtBreath = -1;
    // With stopAtBreath -1 the fake never stops, so the scan passes every slow item and selects
    // hit at 13.
    EXPECT_TRUE(findAndShow(lib.ws, o, matcher));
    EXPECT_EQ(lib.tree.selected(), 13);
}

// After runSearch the caller's matcher holds the compiled pattern: *.txt became .*\\.txt.
TEST(RunSearch, OneEnginePerSearch) {
    SearchLibrary lib;
    lib.add(0, "a", 2, "x");
    FindOptions o;
    o.mode = kSearchWildcard;
    o.searchText = "*.txt";
    regex::RegexMatcher matcher;
    runSearch(o, matcher, lib.tree, lib.store);
    // The search leaves its engine on the matcher.
    EXPECT_EQ(matcher.pattern(), ".*\\.txt");
}

// Only three characters are rewritten: '.' to \\., '*' to .* and '?' to .?. Brackets, parentheses,
// anchors, | and backslash pass through, which is why a( in wildcard mode can be rejected by the
// regex engine. Chinese text and the empty string also pass through unchanged.
TEST(WildcardToPattern, ThreeReplacementsOnly) {
    EXPECT_EQ(wildcardToPattern("a.b*c?d"), "a\\.b.*c.?d");
    EXPECT_EQ(wildcardToPattern("(x)+[y]|^$\\"), "(x)+[y]|^$\\");
    EXPECT_EQ(wildcardToPattern(gb("文*.?")), gb("文.*\\..?"));
    EXPECT_EQ(wildcardToPattern(""), "");
}

// Items a to d are 1 to 4, 取文本 e is 5 and f e is 6. Starting after 2, neither c nor d contains e,
// so 5 is selected, and the status text numbers it 6, one more than its ItemIndex.
TEST(FindAndShow, SelectsTheHitAndReportsIt) {
    SearchLibrary lib;
    for (const char* name : {"a", "b", "c", "d"}) {
        lib.add(0, name);
    }
    lib.add(0, "取文本 e");
    lib.add(0, "f e");
    lib.tree.select(2);
    FindOptions o;
    o.searchText = "e";
    regex::RegexMatcher matcher;
    EXPECT_TRUE(findAndShow(lib.ws, o, matcher));
    EXPECT_EQ(lib.tree.selected(), 5);
    EXPECT_EQ(lib.ui.statusTexts[2], gb("在第 6 条找到：取文本 e"));
    // The width of status part 2 follows its text: byte length times 6, plus 30.
    EXPECT_EQ(lib.ui.statusWidths[2], static_cast<int>(lib.ui.statusTexts[2].size()) * 6 + 30);
    EXPECT_TRUE(lib.ui.messages.empty());
    // One busy call, and the depth is back to zero once the search is done.
    EXPECT_EQ(lib.ui.busyCalls, 1);
    EXPECT_EQ(lib.ui.busyDepth, 0);

    // The next search goes on after the hit.
    EXPECT_TRUE(findAndShow(lib.ws, o, matcher));
    // The search starts after the new selection 5, so f e at 6 is next.
    EXPECT_EQ(lib.tree.selected(), 6);
}

// Nothing after item 1 contains zzz. The result is one information message, the selection moves to
// the root, and status part 2 keeps its previous text.
TEST(FindAndShow, NothingFoundReturnsToTheTop) {
    SearchLibrary lib;
    lib.add(0, "a");
    lib.add(0, "b");
    lib.tree.select(1);
    lib.ui.statusTexts[2] = "before";
    FindOptions o;
    o.searchText = "zzz";
    regex::RegexMatcher matcher;
    EXPECT_FALSE(findAndShow(lib.ws, o, matcher));
    ASSERT_EQ(lib.ui.messages.size(), 1u);
    EXPECT_EQ(lib.ui.messages[0].text, gb("查找完毕，没有发现目标！程序将返回顶级父节点。"));
    EXPECT_EQ(lib.ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(lib.tree.selected(), 0);
    EXPECT_EQ(lib.ui.statusTexts[2], "before");
    EXPECT_EQ(lib.ui.busyDepth, 0);
}

// A pattern that cannot be compiled means the search did not run: no "nothing found", no jump to
// the top, only the reason.
TEST(FindAndShow, ARejectedPatternIsNotSearchedFor) {
    // Item 2 holds the same text as the first rejected pattern, so a search that fell back to
    // plain matching would find it.
    struct PatternCase {
        int mode;
        const char* text;
        const char* status;
    };
    const PatternCase cases[] = {
        {kSearchRegex, "([a-", "表达式有误：缺少右方括号，没有查找。"},
        {kSearchRegex, "(ab", "表达式有误：缺少右括号，没有查找。"},
        {kSearchWildcard, "a(*", "表达式有误：缺少右括号，没有查找。"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.text);
        SearchLibrary lib;
        lib.add(0, "a");
        lib.add(0, "([a-");  // would be a hit for the same text searched plainly
        lib.add(0, "b");
        lib.tree.select(1);
        FindOptions o;
        o.mode = c.mode;
        o.searchText = c.text;
        regex::RegexMatcher matcher;
        // A rejected pattern gives false like a miss, but shows no not-found message and makes no
        // jump to the root. The selection stays on 1, and status part 2 gives the reason.
        EXPECT_FALSE(findAndShow(lib.ws, o, matcher));
        EXPECT_TRUE(lib.ui.messages.empty());
        EXPECT_EQ(lib.tree.selected(), 1);
        EXPECT_EQ(testing::utf8(lib.ui.statusTexts[2]), c.status);
    }
}

}  // namespace
}  // namespace codelark::search

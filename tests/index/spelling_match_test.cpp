// Finding a typed pinyin query in a pinyin form with brackets for characters of several readings,
// and naming the readings that found it.
#include "index/spelling_match.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace codelark::index {
namespace {

struct Case {
    const char* spelling;
    const char* query;
    std::size_t end;  // position of the match's last letter; npos: none
};

constexpr std::size_t kNone = std::string_view::npos;

const Case kCases[] = {
    {"(d/t)crw", "dcrw", 7},
    {"(d/t)crw", "tcrw", 7},
    {"(d/t)crw", "crw", 7},
    {"(d/t)crw", "dtcrw", kNone},
    {"(dan/tan)churenwu", "tanchu", 11},
    {"(dan/tan)churenwu", "anch", 10},
    {"(dan/tan)churenwu", "n", 3},
    {"(dan/tan)churenwu", "dantan", kNone},
    {"(zhang/chang)(du/duo)", "changduo", 19},
    {"(zhang/chang)(du/duo)", "gdu", 15},
    {"(zhang/chang)(du/duo)", "zhangchang", kNone},
    {"yin(xing/hang/heng)", "yinheng", 17},
    {"yin(xing/hang/heng)", "ngx", kNone},
    // A reading that is a prefix of another, and one that is empty.
    {"(a/ab)c", "abc", 6},
    {"(a/ab)c", "ac", 6},
    {"x(/y)z", "xz", 5},
    {"x(/y)z", "xyz", 5},
    // The separators between forms and between items end every place.
    {"ab|cd", "bc", kNone},
    {"ab\ncd", "bc", kNone},
    {"(a/b)|(c/d)", "bc", kNone},
    {"qwjm|quwenjianming\nxy", "mx", kNone},
    {"qwjm|quwenjianming\nxy", "ming", 17},
    // What a damaged index file could hold: no crash, no place across an item.
    {"(ab", "ab", 2},
    {"(ab\ncd)", "bc", kNone},
    {"a)b/c(", "ab", 2},
    {"", "a", kNone},
    {"abc", "", kNone},
};

TEST(SpellingMatchTest, FindsTheQueryForSomeChoiceOfReadings) {
    for (const Case& c : kCases) {
        EXPECT_EQ(SpellingFinder(c.query).findIn(c.spelling), c.end)
            << c.spelling << " / " << c.query;
        EXPECT_EQ(spellingHolds(c.spelling, c.query), c.end != kNone)
            << c.spelling << " / " << c.query;
    }
}

TEST(SpellingMatchTest, SearchesGoOnFromWhereTheyAreToldAndEachItemAfresh) {
    const std::string buffer = "(d/t)crw|(dan/tan)chu\nqq|qq\n(x/t)crw|xcrw\n";
    const SpellingFinder finder("tcrw");
    EXPECT_EQ(finder.findIn(buffer, 0), 7U);
    EXPECT_EQ(finder.findIn(buffer, 22), 35U);
    EXPECT_EQ(finder.findIn(buffer, 36), kNone);
}

// Queries longer than a machine word's places go another way; both must agree.
TEST(SpellingMatchTest, LongQueriesAreFoundAsShortOnesAre) {
    std::string spelling;
    std::string readingTan;
    std::string mixed;
    for (int k = 0; k < 30; ++k) {
        spelling += "(dan/tan)chu";
        readingTan += "tanchu";
        mixed += k % 2 == 0 ? "danchu" : "tanchu";
    }
    const std::string longer = mixed + "x";
    ASSERT_GT(mixed.size(), 64U);
    EXPECT_EQ(SpellingFinder(readingTan).findIn(spelling), spelling.size() - 1);
    EXPECT_EQ(SpellingFinder(mixed).findIn(spelling), spelling.size() - 1);
    // From inside the first reading to the end of the 17th "chu".
    EXPECT_EQ(SpellingFinder(mixed.substr(3, 99)).findIn(spelling), 16U * 12 + 11);
    EXPECT_EQ(SpellingFinder(longer).findIn(spelling), kNone);
    EXPECT_EQ(SpellingFinder(mixed).findIn(spelling + "|" + mixed + "\n", spelling.size()),
              spelling.size() + mixed.size());
}

TEST(SpellingMatchTest, TheChoiceShowsTheReadingsThatFoundTheQuery) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"(d/t)crw", "tcrw", "tcrw"},
        {"(d/t)crw", "dcrw", "dcrw"},
        {"(dan/tan)churenwu", "anchu", "danchurenwu"},
        {"(dan/tan)churenwu", "tanc", "tanchurenwu"},
        {"(zhang/chang)(du/duo)", "changduo", "changduo"},
        {"(zhang/chang)(du/duo)", "uo", "zhangduo"},
        {"x(a/b)(c/d)(e/f)y", "bdf", "xbdfy"},
        {"x(a/b)(c/d)(e/f)y", "dfy", "xadfy"},
        {"getwindow(ju/gou)bing", "wgoub", "getwindowgoubing"},
        // Not found: the customary readings.
        {"(zhang/chang)(du/duo)", "xyz", "zhangdu"},
        {"(zhang/chang)(du/duo)", "", "zhangdu"},
        {"a|(b/c)", "c", "a|c"},
    };
    for (const auto& [spelling, query, shown] : cases) {
        EXPECT_EQ(spellingChoice(spelling, query), shown) << spelling << " / " << query;
    }
}

}  // namespace
}  // namespace codelark::index

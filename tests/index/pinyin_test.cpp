// Pinyin of names: every Mandarin reading of every character, and quick find finding a name by
// any choice of its characters' readings.
#include "index/pinyin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "index/quick_find.h"
#include "index/search_index.h"
#include "tests/support/gb.h"
#include "tests/support/library_fixture.h"

namespace codelark::index {
namespace {

using testing::gb;

// A name and what namePinyin must spell for it. The name is written here as UTF-8 and converted by
// gb before the call.
struct Case {
    const char* name;  // UTF-8
    NamePinyin spelled;
};

// A character with several readings shows them in brackets, split by slashes, both in initials and
// in full. Readings that share an initial give one letter, so 度 (du/duo) is a plain d in 长度's
// initials. ASCII letters are lowered, full-width letters and digits become ASCII, and spaces,
// dashes and brackets are dropped, so _-. spells nothing.
const Case kCases[] = {
    {"取文件名", {"qwjm", "quwenjianming"}},
    {"弹出", {"(d/t)c", "(dan/tan)chu"}},
    {"调用子程序", {"(d/t)yzcx", "(diao/tiao)yongzichengxu"}},
    {"长度", {"(z/c)d", "(zhang/chang)(du/duo)"}},
    {"银行", {"y(x/h)", "yin(xing/hang/heng)"}},
    {"重复", {"(z/c)f", "(zhong/chong)fu"}},
    {"绿", {"l", "(lu/lv)"}},
    {"GetWindow句柄", {"getwindow(j/g)b", "getwindow(ju/gou)bing"}},
    {"取MD5值", {"qmd5z", "qumd5zhi"}},
    {"ＡＢＣ测试１", {"abccs1", "abcceshi1"}},
    {"读 入-文件（新）", {"drwjx", "(du/dou)ruwenjianxin"}},
    {"", {"", ""}},
    {"_-.", {"", ""}},
};

TEST(PinyinTest, NamesSpellEveryReadingOfTheirCharacters) {
    for (const Case& c : kCases) {
        const NamePinyin got = namePinyin(gb(c.name));
        EXPECT_EQ(got, c.spelled) << c.name << " gave " << got.initials << " / " << got.full;
    }
}

// What the user types into the quick-find box, and whether the name is listed.
struct Typed {
    const char* query;
    const char* name;  // UTF-8
    bool found;
};

// The test takes a name's position in this list plus one as its item number.
const char* const kNames[] = {"弹出任务管理窗口", "调用子程序", "银行账户", "长度",
                              "重复执行",         "了解",       "绿色",     "参数"};

// A query may take any reading for each character, and may start or end inside a syllable, as
// anchuren does. It must follow one reading per character, in order: dtcrw and tiaodiao use two
// readings of one character, and zhangchang spells 长 twice.
const Typed kTyped[] = {
    {"dcrw", "弹出任务管理窗口", true},
    {"tcrw", "弹出任务管理窗口", true},
    {"TCRWGLCK", "弹出任务管理窗口", true},
    {"tanchu", "弹出任务管理窗口", true},
    {"danchurenwu", "弹出任务管理窗口", true},
    {"anchuren", "弹出任务管理窗口", true},
    {"xcrw", "弹出任务管理窗口", false},
    {"dtcrw", "弹出任务管理窗口", false},
    {"dyzcx", "调用子程序", true},
    {"tyzcx", "调用子程序", true},
    {"tiaoyong", "调用子程序", true},
    {"tiaodiao", "调用子程序", false},
    {"yhzh", "银行账户", true},
    {"yxzh", "银行账户", true},
    {"yinhangzhang", "银行账户", true},
    {"yinxinghang", "银行账户", false},
    {"cd", "长度", true},
    {"zd", "长度", true},
    {"changdu", "长度", true},
    {"zhangduo", "长度", true},
    {"zhangchang", "长度", false},
    {"cfzx", "重复执行", true},
    {"chongfu", "重复执行", true},
    {"lj", "了解", true},
    {"lx", "了解", true},
    {"liaojie", "了解", true},
    {"lexie", "了解", true},
    {"lvse", "绿色", true},
    {"lushai", "绿色", true},
    {"ss", "参数", true},
    {"censhuo", "参数", true},
    {"canshen", "参数", false},
};

TEST(PinyinTest, QuickFindFindsANameByAnyReadingOfEachCharacter) {
    testing::LibraryFixture lib;
    for (const char* name : kNames) {
        lib.add(0, name);
    }
    SearchIndex index;
    index.attach(lib.store, SearchIndex::Build::AtOnce);
    ASSERT_EQ(index.state(), SearchIndex::State::Ready);
    for (const Typed& t : kTyped) {
        const int item = 1 + static_cast<int>(std::find_if(std::begin(kNames), std::end(kNames),
                                                           [&](const char* n) {
                                                               return std::string_view(n) == t.name;
                                                           }) -
                                              std::begin(kNames));
        // Through the index's name table and by the plain scan alike.
        for (SearchIndex* through : {&index, static_cast<SearchIndex*>(nullptr)}) {
            const std::vector<QuickFindHit> hits =
                quickFind(lib.tree, lib.store, through, gb(t.query));
            // Only a hit in the Pinyin tier counts, so a name found only by its plain text would
            // not pass.
            const bool found = std::find(hits.begin(), hits.end(),
                                         QuickFindHit{item, QuickFindTier::Pinyin}) != hits.end();
            EXPECT_EQ(found, t.found) << t.query << " for " << t.name
                                      << (through ? " through the index" : " by the scan");
        }
    }
}

// shownPinyin picks, for each character with several readings, the reading the query used: tanchu
// gives tcrwglck, and duo gives zhangduo, with 长 at its first reading. When the query finds
// nothing by pinyin, each character keeps its first listed reading, as for 重复 with an empty query.
TEST(PinyinTest, AListShowsTheReadingsThatFoundTheName) {
    const std::tuple<const char*, const char*, NamePinyin> cases[] = {
        {"弹出任务管理窗口", "tcrw", {"tcrwglck", "tanchurenwuguanlichuangkou"}},
        {"弹出任务管理窗口", "dcrw", {"dcrwglck", "danchurenwuguanlichuangkou"}},
        {"弹出任务管理窗口", "tanchu", {"tcrwglck", "tanchurenwuguanlichuangkou"}},
        {"银行", "yh", {"yh", "yinhang"}},
        {"银行", "yx", {"yx", "yinxing"}},
        {"银行", "yinheng", {"yh", "yinheng"}},
        {"长度", "cd", {"cd", "changdu"}},
        {"长度", "duo", {"zd", "zhangduo"}},
        {"GetWindow句柄", "wgb", {"getwindowgb", "getwindowgoubing"}},
        {"ＡＢ绿", "abl", {"abl", "ablu"}},
        {"ＡＢ绿", "lv", {"abl", "ablv"}},
        // Not found by pinyin: the customary readings.
        {"取MD5值", "xyz", {"qmd5z", "qumd5zhi"}},
        {"重复", "", {"zf", "zhongfu"}},
        {"_-.", "a", {"", ""}},
    };
    for (const auto& [name, query, shown] : cases) {
        const NamePinyin got = shownPinyin(gb(name), query);
        EXPECT_EQ(got, shown) << name << " / " << query << " gave " << got.initials << " / "
                              << got.full;
    }
}

// Digits alone, an empty query, a space, Chinese and full-width letters are not pinyin queries.
// ASCII letters in either case, with or without digits, are.
TEST(PinyinTest, OnlyAsciiLettersAndDigitsArePinyinQueries) {
    const std::pair<const char*, bool> cases[] = {
        {"qwjm", true}, {"QWJM", true}, {"md5", true}, {"123", false},
        {"", false},    {"q j", false}, {"取", false}, {"ａｂ", false},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(isPinyinQuery(gb(query)), expected) << query;
    }
}

}  // namespace
}  // namespace codelark::index

// Pinyin of names: initials and full pinyin from ICU's Han-Latin transliteration. A character
// with several readings may come out in any of them, so a case lists every spelling it accepts.
#include "index/pinyin.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gb.h"

namespace codelark::index {
namespace {

using testing::gb;

struct Case {
    const char* name;  // UTF-8
    std::vector<NamePinyin> accepted;
};

const Case kCases[] = {
    {"取文件名", {{"qwjm", "quwenjianming"}}},
    {"调用子程序", {{"dyzcx", "diaoyongzichengxu"}, {"tyzcx", "tiaoyongzichengxu"}}},
    {"长度", {{"cd", "changdu"}, {"zd", "zhangdu"}}},
    {"银行", {{"yh", "yinhang"}, {"yx", "yinxing"}}},
    {"重复", {{"cf", "chongfu"}, {"zf", "zhongfu"}}},
    {"GetWindow句柄", {{"getwindowjb", "getwindowjubing"}}},
    {"取MD5值", {{"qmd5z", "qumd5zhi"}}},
    {"ＡＢＣ测试１", {{"abccs1", "abcceshi1"}}},
    {"读 入-文件（新）", {{"drwjx", "duruwenjianxin"}}},
    {"", {{"", ""}}},
    {"_-.", {{"", ""}}},
};

TEST(PinyinTest, NamesSpellTheirInitialsAndFullPinyin) {
    for (const Case& c : kCases) {
        const NamePinyin got = namePinyin(gb(c.name));
        bool accepted = false;
        for (const NamePinyin& reading : c.accepted) {
            accepted = accepted || got == reading;
        }
        EXPECT_TRUE(accepted) << c.name << " gave " << got.initials << " / " << got.full;
    }
}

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

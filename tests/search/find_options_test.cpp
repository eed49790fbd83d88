/*
 * Tests how FindOptions goes through a settings file, in section 查找. writeFindOptions stores each
 * field under its own key in a fixed order, and readFindOptions reads the fields back. Target and
 * mode read as integers and fall back to 0 when out of range, unparsable or absent. Booleans are
 * written as 真 or 假 and read as true only for exactly 真. Each case uses a fresh temporary
 * directory, so no earlier file can leak into it.
 */
#include "search/find_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/settings_file.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::search {
namespace {

using codelark::testing::gb;

TEST(FindOptions, WrittenInOrderAndReadBack) {
    codelark::testing::TempDir dir;
    SettingsFile settings(dir / "Codelark.ini");
    FindOptions o;
    o.target = kSearchNamesAndCode;
    o.mode = kSearchWildcard;
    o.searchText = gb("子程序 *=a?b");
    o.caseSensitive = true;
    o.exactMatch = false;
    o.multiline = true;
    o.globalMatch = false;
    writeFindOptions(settings, o);

    const FindOptions back = readFindOptions(settings);
    EXPECT_EQ(back.target, o.target);
    EXPECT_EQ(back.mode, o.mode);
    EXPECT_EQ(back.searchText, o.searchText);
    EXPECT_EQ(back.caseSensitive, o.caseSensitive);
    EXPECT_EQ(back.exactMatch, o.exactMatch);
    EXPECT_EQ(back.multiline, o.multiline);
    EXPECT_EQ(back.globalMatch, o.globalMatch);

    const std::string section = gb("查找");
    // kSearchNamesAndCode is stored as "2" and kSearchWildcard as "1".
    EXPECT_EQ(settings.readSetting(section, gb("查找对象")), "2");
    EXPECT_EQ(settings.readSetting(section, gb("查找模式")), "1");
    EXPECT_EQ(settings.readSetting(section, gb("区分大小写")), gb("真"));
    EXPECT_EQ(settings.readSetting(section, gb("精确匹配")), gb("假"));

    // The raw file is read to check key order: each key must lie after the one before it.
    std::ifstream file(dir / "Codelark.ini", std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(file), {});
    std::size_t last = 0;
    for (const char* key : {"查找对象=", "查找模式=", "查找内容=", "区分大小写=", "精确匹配=",
                            "匹配多行=", "全局匹配="}) {
        const std::size_t at = content.find(gb(key));
        ASSERT_NE(at, std::string::npos) << key;
        // last starts at 0, so even the first key must lie past offset 0; the section header comes
        // before it.
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST(FindOptions, TargetAndModeOutsideTheirRangeReadAsZero) {
    const std::string section = gb("查找");
    struct Case {
        const char* stored;  // nullptr: no key
        int expected;
    };
    // A leading blank is skipped and parsing stops at the first non-digit, so "1.9" reads 1 and "
    // 2" reads 2. "3", "-1", "abc" and a missing key all read 0.
    for (const Case c : {Case{"0", 0}, Case{"1", 1}, Case{"2", 2}, Case{"3", 0}, Case{"-1", 0},
                         Case{"abc", 0}, Case{"1.9", 1}, Case{" 2", 2}, Case{nullptr, 0}}) {
        SCOPED_TRACE(c.stored == nullptr ? "missing" : c.stored);
        codelark::testing::TempDir fresh;
        SettingsFile s(fresh / "Codelark.ini");
        if (c.stored != nullptr) {
            s.writeSetting(section, gb("查找对象"), c.stored);
            s.writeSetting(section, gb("查找模式"), c.stored);
        }
        const FindOptions o = readFindOptions(s);
        EXPECT_EQ(o.target, c.expected);
        EXPECT_EQ(o.mode, c.expected);
    }
}

TEST(FindOptions, BooleansAreTrueOnlyWhenStoredAsZhen) {
    const std::string section = gb("查找");
    struct Case {
        std::string stored;
        bool expected;
    };
    // Only exactly 真 counts as true: "真真", "1", "true" and the empty text all read false.
    for (const Case& c : {Case{gb("真"), true}, Case{gb("假"), false}, Case{"1", false},
                          Case{"true", false}, Case{gb("真真"), false}, Case{"", false}}) {
        codelark::testing::TempDir dir;
        SettingsFile s(dir / "Codelark.ini");
        for (const char* key : {"区分大小写", "精确匹配", "匹配多行", "全局匹配"}) {
            s.writeSetting(section, gb(key), c.stored);
        }
        const FindOptions o = readFindOptions(s);
        EXPECT_EQ(o.caseSensitive, c.expected) << codelark::testing::utf8(c.stored);
        EXPECT_EQ(o.exactMatch, c.expected);
        EXPECT_EQ(o.multiline, c.expected);
        EXPECT_EQ(o.globalMatch, c.expected);
    }
    codelark::testing::TempDir empty;
    // A file that does not exist reads as all booleans false and an empty search text.
    const FindOptions none = readFindOptions(SettingsFile(empty / "missing.ini"));
    EXPECT_FALSE(none.caseSensitive || none.exactMatch || none.multiline || none.globalMatch);
    EXPECT_EQ(none.searchText, "");
}

}  // namespace
}  // namespace codelark::search

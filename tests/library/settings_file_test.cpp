/*
 * Tests SettingsFile, an INI-style reader and writer for one file path, keyed by section and key.
 * Reads take a default and parse a value as text, as an integer, or against the program's true and
 * false texts. Writes change the file at once and keep every other byte. Sections and keys match
 * regardless of ASCII case, the first match wins, and values come back cut to a 10239-byte read
 * buffer. Cases include files left by editors or other programs, huge files, failed writes and
 * line breaks inside values.
 */
#include "library/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::gb;
using testing::TempDir;

using testing::readFile;
using testing::writeFile;

// Each test gets its own directory, and the file does not exist until the test writes it.
class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path path = dir / "Codelark.ini";
    SettingsFile settings{path};
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    // Reads never create the file. readTrue is false unless the value is the true text, and
    // readNotFalse is true unless it is the false text, so a missing key gives false from the
    // first and true from the second.
    EXPECT_EQ(settings.readSetting(gb("查找"), gb("查找内容")), "");
    EXPECT_EQ(settings.readSetting(gb("布局"), gb("工具栏"), gb("真")), gb("真"));
    EXPECT_EQ(settings.readInteger(gb("选择夹"), gb("现行选中项")), 0);
    EXPECT_EQ(settings.readInteger(gb("布局"), gb("左边"), 120), 120);
    EXPECT_FALSE(settings.readTrue(gb("布局"), gb("保持前端")));
    EXPECT_TRUE(settings.readNotFalse(gb("布局"), gb("状态栏")));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsFileTest, WritesAreInTheFileAtOnceAndReadBack) {
    ASSERT_TRUE(settings.writeSetting(gb("查找"), gb("查找内容"), gb("取窗口*标题")));
    ASSERT_TRUE(settings.writeInteger(gb("树型框"), gb("现行选中项"), 17));
    ASSERT_TRUE(settings.writeBool(gb("布局"), gb("工具栏"), false));
    ASSERT_TRUE(settings.writeInteger(gb("查找"), gb("查找模式"), 2));
    // A key is added to the first section of its name, in write order, and a new section goes at
    // the end. Lines end in CR LF, and a Boolean is written as the true or false text.
    EXPECT_EQ(readFile(path), gb("[查找]\r\n查找内容=取窗口*标题\r\n查找模式=2\r\n"
                                 "[树型框]\r\n现行选中项=17\r\n[布局]\r\n工具栏=假\r\n"));
    // Another reader of the same file sees every value.
    const SettingsFile other(path);
    EXPECT_EQ(other.readSetting(gb("查找"), gb("查找内容")), gb("取窗口*标题"));
    EXPECT_EQ(other.readInteger(gb("树型框"), gb("现行选中项")), 17);
    EXPECT_FALSE(other.readNotFalse(gb("布局"), gb("工具栏")));

    ASSERT_TRUE(settings.writeInteger(gb("树型框"), gb("现行选中项"), -3));
    EXPECT_EQ(settings.readInteger(gb("树型框"), gb("现行选中项")), -3);
    EXPECT_EQ(settings.readSetting(gb("查找"), gb("查找模式")), "2");
}

TEST_F(SettingsFileTest, ValueFormsOfTheProgramsKeys) {
    struct Case {
        std::string stored;
        std::int32_t integer;
        bool isTrue;
        bool notFalse;
    };
    // Integers are read from leading digits after blanks and an optional sign, so " 3.99 " gives 3
    // and "abc" gives 0. Only the exact true text counts as true and only the exact false text as
    // false, so the true text doubled is neither.
    const Case cases[] = {
        {"5", 5, false, true},       {"", 0, false, true},         {" 3.99 ", 3, false, true},
        {"-1", -1, false, true},     {"abc", 0, false, true},      {gb("真"), 0, true, true},
        {gb("假"), 0, false, false}, {gb("真真"), 0, false, true}, {"1", 1, false, true},
    };
    for (const Case& c : cases) {
        writeFile(path, "[s]\r\nk=" + c.stored + "\r\n");
        EXPECT_EQ(settings.readInteger("s", "k"), c.integer) << c.stored;
        EXPECT_EQ(settings.readTrue("s", "k"), c.isTrue) << c.stored;
        EXPECT_EQ(settings.readNotFalse("s", "k"), c.notFalse) << c.stored;
    }
    // For readInteger an empty value counts as absent and gives the default.
    writeFile(path, "[s]\r\nk=\r\n");
    EXPECT_EQ(settings.readInteger("s", "k", 42), 42);
}

TEST_F(SettingsFileTest, ReadsWhatAnEditorOrAnotherProgramLeftBehind) {
    writeFile(path,
              "\xEF\xBB\xBF"
              "loose=before any section\n"
              "garbage line without equals\n"
              "\x01\x02\xFF\xFE\n"
              "  [ Layout ]  trailing\r\n"
              "  Width =  640  \r\n"
              "width=999\n"
              "[layout]\n"
              "height=480\n"
              "width=111\n"
              "[broken\n"
              "height=1\n"
              "[" +
                  gb("查找") + "]\n" + gb("查找内容") + "=\t" + gb("中文 值") +
                  " \n"
                  "empty=\n"
                  "noeol=last");
    struct Case {
        std::string section;
        std::string key;
        std::string value;
    };
    // A leading byte-order mark, bytes that are not text and lines without = are skipped. Blanks
    // around section names, keys and values are dropped, and text after a closing bracket is
    // ignored. A line with no closing bracket opens no section of that name.
    const Case cases[] = {
        {"layout", "width", "640"},     // sections and keys ignore ASCII case; the first wins
        {"LAYOUT", "HEIGHT", "480"},    // a later section of the same name is searched too
        {"Layout", "loose", "(none)"},  // keys before any section belong to none
        {"broken", "height", "(none)"},
        {gb("查找"), gb("查找内容"), gb("中文 值")},  // blanks around the value go
        {gb("查找"), "empty", ""},
        {gb("查找"), "noeol", "last"},
        {"", "loose", "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings.readSetting(c.section, c.key, "(none)"), c.value) << c.key;
    }
}

TEST_F(SettingsFileTest, AWriteKeepsEveryOtherLineAsItWas) {
    const std::string original =
        "; comment\n"
        "[A]\n"
        "x = 1\n"
        "junk\n"
        "X=2\n"
        "\n"
        "[B]\r\n"
        "y=3\r\n"
        "[a]\n"
        "z=4";
    writeFile(path, original);
    // A write changes only the first matching line and rewrites it as key=value without the
    // blanks.
    ASSERT_TRUE(settings.writeSetting("a", "X", "10"));  // the first "x" is the one read
    EXPECT_EQ(readFile(path), "; comment\n[A]\nx=10\njunk\nX=2\n\n[B]\r\ny=3\r\n[a]\nz=4");
    ASSERT_TRUE(settings.writeSetting("a", "new", "n"));  // after the first section's entries
    // A new key goes right after the last entry of the first matching section, before the blank
    // line, and ends in CR LF.
    EXPECT_EQ(readFile(path), "; comment\n[A]\nx=10\njunk\nX=2\nnew=n\r\n\n[B]\r\ny=3\r\n[a]\nz=4");
    ASSERT_TRUE(settings.writeSetting("C", "k", "v"));
    // A new section is appended at the end, after a CR LF is added to a last line that has no line
    // break.
    EXPECT_EQ(readFile(path),
              "; comment\n[A]\nx=10\njunk\nX=2\nnew=n\r\n\n[B]\r\ny=3\r\n"
              "[a]\nz=4\r\n[C]\r\nk=v\r\n");
    EXPECT_EQ(settings.readSetting("A", "z"), "4");
    EXPECT_EQ(settings.readSetting("c", "K"), "v");
}

TEST_F(SettingsFileTest, LongValuesComeBackCutToTheReadBuffer) {
    // 10239 bytes and the terminating zero fill the buffer; a character is never split.
    const std::string ascii(20000, 'a');
    ASSERT_TRUE(settings.writeSetting("s", "ascii", ascii));
    // 20000 bytes are stored, but only 10239 come back.
    EXPECT_EQ(settings.readSetting("s", "ascii"), ascii.substr(0, 10239));
    std::string chinese;
    while (chinese.size() < 12000) {
        chinese += gb("中");
    }
    ASSERT_TRUE(settings.writeSetting("s", "chinese", chinese));
    // The characters take two bytes each, so 10239 bytes would end mid-character and 10238 come
    // back.
    EXPECT_EQ(settings.readSetting("s", "chinese"), chinese.substr(0, 10238));
    // The default is cut the same way as a stored value.
    EXPECT_EQ(settings.readSetting("s", "missing", ascii).size(), 10239u);
    const std::string fits(10239, 'b');
    ASSERT_TRUE(settings.writeSetting("s", "fits", fits));
    EXPECT_EQ(settings.readSetting("s", "fits"), fits);
}

TEST_F(SettingsFileTest, ALineBreakCannotStartALineOfItsOwn) {
    ASSERT_TRUE(settings.writeSetting("s", "k", "first\r\n[s]\r\nother=injected"));
    // Reads show the value ending at the line break, and the text after it makes no section or
    // key.
    EXPECT_EQ(settings.readSetting("s", "k"), "first");
    EXPECT_EQ(settings.readSetting("s", "other", "(none)"), "(none)");
}

// The write goes to the path and leaves no temporary or backup file. A path in a missing
// directory, or a path that is a directory, makes the write return false and leaves what is there.
TEST_F(SettingsFileTest, AWriteLeavesNoOtherFileAndFailsWhereTheFileCannotBeWritten) {
    writeFile(path, "[s]\nk=old\n");
    ASSERT_TRUE(settings.writeSetting("s", "k", "new"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Codelark.ini"});

    // Where the file cannot be replaced, the write fails and the old file stays.
    SettingsFile nowhere(dir / "missing" / "Codelark.ini");
    EXPECT_FALSE(nowhere.writeSetting("s", "k", "v"));
    std::filesystem::create_directory(dir / "blocked");
    SettingsFile blocked(dir / "blocked");
    EXPECT_FALSE(blocked.writeSetting("s", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked"));
    EXPECT_EQ(blocked.readSetting("s", "k", "d"), "d");
}

// A settings file padded with what an editor or another program left: junk lines, and
// one line far longer than any value a read returns.
std::string hugeSettings() {
    // More than 300000 bytes of short junk keys, then a 200000-byte value and a 100000-byte key,
    // all ahead of the two sections the tests read.
    std::string junk = "[junk]\r\n";
    for (int i = 0; junk.size() < 300'000; ++i) {
        junk += "key" + std::to_string(i) + "=some value that nobody reads\r\n";
    }
    junk += "long=" + std::string(200'000, 'x') + "\r\n";
    junk += std::string(100'000, 'y') + "=\r\n";
    return junk + gb("[树型框]\r\n现行选中项=12\r\n[布局]\r\n宽度=640\r\n");
}

TEST_F(SettingsFileTest, AHugeFileIsReadAndChangedOnlyWhereAKeyChanged) {
    const std::string original = hugeSettings();
    writeFile(path, original);
    EXPECT_EQ(settings.readInteger(gb("树型框"), gb("现行选中项")), 12);
    EXPECT_EQ(settings.readInteger(gb("布局"), gb("宽度")), 640);
    // Even a 200000-byte value comes back cut to the read buffer.
    EXPECT_EQ(settings.readSetting("junk", "long"), std::string(10239, 'x'));
    EXPECT_EQ(settings.readSetting("junk", "key17"), "some value that nobody reads");

    // A second name for the same file: a file replaced by a new one leaves it on the old bytes.
    const auto alias = dir / "alias.ini";
    // The hard link shares the file's contents, so it shows whether a write changed the bytes in
    // place or put a new file at the path.
    std::filesystem::create_hard_link(path, alias);
    ASSERT_TRUE(settings.writeInteger(gb("树型框"), gb("现行选中项"), 47));
    std::string expected = original;
    expected.replace(expected.find(gb("现行选中项=12")), gb("现行选中项=12").size(),
                     gb("现行选中项=47"));
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(readFile(alias), expected) << "the same length is written where it stands";

    // The value it has already: nothing is written at all.
    const auto stamp = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    std::filesystem::last_write_time(path, stamp);
    // The modification time, set back an hour, must not move when the value is already there.
    ASSERT_TRUE(settings.writeInteger(gb("树型框"), gb("现行选中项"), 47));
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);

    // Another length moves what follows: every other byte is kept.
    ASSERT_TRUE(settings.writeInteger(gb("树型框"), gb("现行选中项"), 1234));
    expected.replace(expected.find(gb("现行选中项=47")), gb("现行选中项=47").size(),
                     gb("现行选中项=1234"));
    EXPECT_EQ(readFile(path), expected);
    // A new key at the end of the file is added there; a new section too.
    ASSERT_TRUE(settings.writeInteger(gb("布局"), gb("高度"), 480));
    ASSERT_TRUE(settings.writeSetting("new", "k", "v"));
    EXPECT_EQ(readFile(path), expected + gb("高度=480\r\n[new]\r\nk=v\r\n"));
}

// Blanks, tabs and the trailing CR around a value are trimmed even when the line runs to tens of
// thousands of bytes, and a long value is still cut to 10239 bytes. A key made only of blanks
// matches nothing, and the section after the long line still reads.
TEST_F(SettingsFileTest, ValuesLongerThanTheLineHeldAreTrimmedAndCutAsBefore) {
    const struct {
        std::string line;
        std::string value;
    } cases[] = {
        {"k=abc" + std::string(40000, ' ') + "\r", "abc"},
        {"k=   " + std::string(30000, 'z') + "   ", std::string(10239, 'z')},
        {"  k  =" + std::string(20000, '\t') + "v" + std::string(20000, ' '), "v"},
        {std::string(20000, ' ') + "=x", "(none)"},
    };
    for (const auto& c : cases) {
        writeFile(path, "[s]\r\n" + c.line + "\n[t]\r\nafter=1\r\n");
        EXPECT_EQ(settings.readSetting("s", "k", "(none)"), c.value) << c.line.size();
        EXPECT_EQ(settings.readSetting("t", "after"), "1");
    }
}

}  // namespace
}  // namespace codelark

#include "text/gb_text.h"

#include <gtest/gtest.h>

#include "tests/support/gb.h"
#include "text/gb_literal.h"

namespace codelark::text {
namespace {

using testing::gb;

TEST(GbText, FindNeverMatchesInsideACharacter) {
    // "狠" is BA DD; "汉" is BA BA. Searching "\xBA\xBA" in "狠汉" must not hit the DD-BA seam.
    const std::string s = "\xBA\xDD\xBA\xBA";
    EXPECT_EQ(find(s, "\xBA\xBA"), 2u);
    // "\xDD\xBA" straddles two characters and is never found.
    EXPECT_EQ(find(s, "\xDD\xBA"), npos);
    // ASCII after a double-byte character whose trail byte looks like ASCII ("@" is 0x40).
    const std::string t = "\x81\x40@";
    EXPECT_EQ(find(t, "@"), 2u);
    // A four-byte character (U+20000 is 95 32 82 36) is stepped over whole.
    const std::string four = gb("\xF0\xA0\x80\x80") + "6";
    ASSERT_EQ(four.size(), 5u);
    EXPECT_EQ(find(four, "6"), 4u);
    EXPECT_EQ(find("abc", ""), 0u);
    EXPECT_EQ(find("abc", "abcd"), npos);
}

TEST(GbText, CaselessFindFoldsOnlyAscii) {
    EXPECT_EQ(findIgnoringAsciiCase("xABCy", "abc"), 1u);
    EXPECT_EQ(findIgnoringAsciiCase(gb("中文Abc"), "aBC"), 4u);
    // A trail byte in the letter range is not folded: "\x81\x61" (a trail 'a') vs "\x81\x41".
    EXPECT_EQ(findIgnoringAsciiCase("\x81\x61", "\x81\x41"), npos);
}

TEST(GbText, TrimRemovesHalfAndFullWidthBlanks) {
    EXPECT_EQ(trimBlanks(gb("\xE3\x80\x80 ab c \xE3\x80\x80")), "ab c");
    EXPECT_EQ(trimBlanks("   "), "");
    // "\xA1" as the trail byte of a character before a blank must not be eaten.
    const std::string s = std::string("\xB0\xA1") + " ";
    EXPECT_EQ(trimBlanksRight(s), "\xB0\xA1");
    EXPECT_EQ(trimBlanksLeft("\t a"), "\t a");
}

TEST(GbText, SplitKeepsEmptyPieces) {
    EXPECT_EQ(split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(split("a,", ","), (std::vector<std::string>{"a", ""}));
}

TEST(GbText, TruncateStopsAtCharacterBoundary) {
    const std::string s = "a" + gb("中文");  // 1 + 2 + 2 bytes
    EXPECT_EQ(truncateBytes(s, 4), "a" + gb("中"));
    EXPECT_EQ(truncateBytes(s, 2), "a");
    EXPECT_EQ(truncateBytes(s, 10), s);
}

TEST(GbText, RoundTripsThroughUnicode) {
    const std::string utf8 = "\xE6\x98\x93\xE8\xAF\xAD\xE8\xA8\x80 \xF0\x9F\x98\x80 \xE2\x9C\x85";
    const std::string g = fromUtf8(utf8);
    EXPECT_EQ(toUtf8(g), utf8);
    EXPECT_EQ(fromUtf16(toUtf16(g)), g);
    EXPECT_EQ(g.substr(0, 6), "\xD2\xD7\xD3\xEF\xD1\xD4");  // 易语言 in GBK
    // A lone surrogate cannot be encoded and becomes '?'.
    EXPECT_EQ(fromUtf16(u"a\xD800z"), "a?z");
}

TEST(GbText, LineEnds) {
    EXPECT_EQ(toCrlf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(toLf("a\r\nb\rc\n"), "a\nb\nc\n");
}

TEST(GbText, NumbersParseLeniently) {
    EXPECT_EQ(toInteger("3.7"), 3);
    EXPECT_EQ(toInteger("-3.7"), -3);
    EXPECT_EQ(toInteger(" 12abc"), 12);
    EXPECT_EQ(toInteger("abc"), 0);
    EXPECT_EQ(toInteger(""), 0);
    EXPECT_EQ(toInteger("99999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(toReal("1e3"), 1000.0);
    EXPECT_EQ(fromInteger(-5), "-5");
}

TEST(GbText, LiteralsAreGb18030) {
    EXPECT_EQ(GB("真"), std::string(kTrue));
    EXPECT_EQ(GB("假"), std::string(kFalse));
}

TEST(GbText, FirstLineEndsAtEitherLineEndByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab\r\ncd", "ab"}, {"ab\ncd", "ab"}, {"ab\rcd", "ab"}, {"ab\r", "ab"},
        {"ab", "ab"},       {"", ""},         {"\r\nab", ""},   {gb("名字\r\n"), gb("名字")},
    };
    for (const auto& [text, line] : cases) {
        EXPECT_EQ(firstLine(text), line) << text;
    }
}

}  // namespace
}  // namespace codelark::text

// The conversion for the engine and the fast byte searches, checked against the text helpers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "regex/byte_search.h"
#include "regex/utf8_mirror.h"
#include "tests/support/gb.h"
#include "text/gb_text.h"

namespace codelark::regex {
namespace {

using codelark::testing::gb;

TEST(Utf8Mirror, EveryTwoByteCharacterConvertsAsIcuConvertsIt) {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(gbToUtf8(pair), text::toUtf8(pair)) << std::hex << lead << " " << trail;
        }
    }
}

TEST(Utf8Mirror, EveryByteGivesAtLeastOneCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(gbToUtf8("\x80"), replacement);
    EXPECT_EQ(gbToUtf8("\xFF"), replacement);
    EXPECT_EQ(gbToUtf8("a\x81"), "a" + replacement);          // a lead byte at the end
    EXPECT_EQ(gbToUtf8("\x81\x7F"), replacement + "\x7F");    // no trail byte: two units
    EXPECT_EQ(gbToUtf8("\x81\x30\x20"), replacement + "0 ");  // a broken four-byte sequence
    EXPECT_EQ(gbToUtf8(gb("\xF0\xA0\x80\x80")), "\xF0\xA0\x80\x80");
    EXPECT_EQ(gbToUtf8(gb("中文 abc\r\n")), "中文 abc\r\n");
}

TEST(Utf8Mirror, GrowsFromTheFrontAndMapsOffsetsBack) {
    const std::string text = gb("ab中\xF0\xA0\x80\x80") + "\x80" + "z";  // 2 + 2 + 4 + 1 + 1 bytes
    Utf8Mirror mirror;
    mirror.reset(text);
    mirror.extendTo(3);  // the character at 2..3 is taken whole
    EXPECT_EQ(mirror.convertedGbBytes(), 4u);
    EXPECT_EQ(mirror.utf8(), "ab中");
    EXPECT_FALSE(mirror.complete());
    mirror.convertAll();
    EXPECT_TRUE(mirror.complete());
    EXPECT_EQ(mirror.utf8(), gbToUtf8(text));
    // UTF-8: a b 中(3) U+20000(4) U+FFFD(3) z -> offsets 0 1 2 5 9 12 13.
    std::vector<std::size_t> offsets{0, 1, 2, 3, 5, 9, 12, 13};
    mirror.mapToGb(offsets);
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 2, 2, 4, 8, 9, 10}));
}

// Random texts built from the bytes that matter: lead bytes, trail bytes that look like ASCII
// letters, digits (the second byte of four-byte characters) and plain ASCII.
std::string randomText(std::mt19937& rng, std::size_t maxLength) {
    static const std::string alphabet = "aAbB@0 9\x81\x82\xC1\xE1\x30\x39\x41\x61\xFE\x80\xFF";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s(length(rng), '\0');
    for (char& c : s) {
        c = alphabet[pick(rng)];
    }
    return s;
}

TEST(PlainFinder, AnswersAsTheTextHelpersDo) {
    std::mt19937 rng(20240501);
    for (int round = 0; round < 200000; ++round) {
        const std::string haystack = randomText(rng, 24);
        const std::string needle = randomText(rng, 4);
        for (const bool ignoreCase : {false, true}) {
            const bool expected = (ignoreCase ? text::findIgnoringAsciiCase(haystack, needle)
                                              : text::find(haystack, needle)) != text::npos;
            ASSERT_EQ(PlainFinder(needle, ignoreCase).occursIn(haystack), expected)
                << "haystack " << ::testing::PrintToString(haystack) << " needle "
                << ::testing::PrintToString(needle) << " ignoreCase " << ignoreCase;
        }
    }
}

TEST(ByteSearcher, FindsEveryByteWiseOccurrence) {
    // Every byte folds here, trail bytes included: a quick filter may only say too much.
    const auto lower = [](std::string s) {
        for (char& c : s) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        }
        return s;
    };
    std::mt19937 rng(7);
    for (int round = 0; round < 100000; ++round) {
        const std::string haystack = randomText(rng, 30);
        const std::string needle = randomText(rng, 5);
        EXPECT_EQ(ByteSearcher(needle, false).find(haystack), haystack.find(needle));
        EXPECT_EQ(ByteSearcher(needle, true).find(haystack), lower(haystack).find(lower(needle)));
    }
    EXPECT_EQ(ByteSearcher("b", true).find("aaB", 1), 2u);
    EXPECT_EQ(ByteSearcher("", true).find("a", 1), 1u);
    EXPECT_EQ(ByteSearcher("a", false).find("a", 2), std::string::npos);
}

}  // namespace
}  // namespace codelark::regex

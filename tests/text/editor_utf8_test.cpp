#include "text/editor_utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/gb.h"
#include "text/gb_text.h"

namespace codelark::text {
namespace {

using testing::gb;

std::string hex(std::string_view s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

void expectRoundTrip(const std::string& bytes) {
    const std::string there = toEditorUtf8(bytes);
    ASSERT_EQ(hex(fromEditorUtf8(there)), hex(bytes)) << "via " << hex(there);
}

TEST(EditorUtf8, ValidTextBecomesPlainUtf8) {
    struct Case {
        std::string gb;
        std::string utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"a\r\nb", "a\r\nb"},
        {gb("中文"), "中文"},
        {gb("“文本”　＝ 1"), "“文本”　＝ 1"},
        {gb("\xF0\xA0\x80\x80"), "\xF0\xA0\x80\x80"},  // outside the BMP: four GB bytes
        {gb("\xC2\xA0"), "\xC2\xA0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toEditorUtf8(c.gb), c.utf8) << hex(c.gb);
        EXPECT_EQ(fromEditorUtf8(c.utf8), c.gb) << c.utf8;
    }
}

TEST(EditorUtf8, BytesThatDoNotDecodeComeBackUnchanged) {
    struct Case {
        std::string gb;
        std::string utf8;  // how the editor holds them
    };
    const Case cases[] = {
        {"\x80", "\x80"},          // never a GB18030 byte: stands for itself
        {"\xFF", "\xFF"},          //
        {"a\x81", "a\x81"},        // a lead byte cut off at the end
        {"\x81\x7F", "\x81\x7F"},  // a lead byte before a byte that cannot trail it
        {"\xC3", "\xED\xB3\x83"},  // a byte that could start UTF-8: surrogate form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(toEditorUtf8(c.gb)), hex(c.utf8)) << hex(c.gb);
        EXPECT_EQ(hex(fromEditorUtf8(c.utf8)), hex(c.gb));
    }
    // Invalid bytes among characters, and a lone lead byte before the start of a 4-byte code.
    for (const std::string& bytes :
         {std::string("\xC3\x0D\x0A") + gb("中") + "\xE4", std::string("\x81\x30\x20"),
          std::string("\xE4\xB8") + "\xFF" + gb("文"), std::string("\xFE\x39\xFE\x39"),
          std::string("\xED\xB3\x83")}) {
        expectRoundTrip(bytes);
    }
}

TEST(EditorUtf8, EveryTwoAndFourByteCodeRoundTrips) {
    std::vector<std::string> codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    for (int b1 = 0x81; b1 <= 0x84; ++b1) {  // the four-byte codes of the BMP
        for (int b2 = 0x30; b2 <= 0x39; ++b2) {
            for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
                for (int b4 = 0x30; b4 <= 0x39; ++b4) {
                    codes.push_back({static_cast<char>(b1), static_cast<char>(b2),
                                     static_cast<char>(b3), static_cast<char>(b4)});
                }
            }
        }
    }
    std::string all;
    for (const std::string& code : codes) {
        all += code + "|";
    }
    if (fromEditorUtf8(toEditorUtf8(all)) == all) {
        return;
    }
    std::string failing;  // only the codes that fail, not the whole text
    for (const std::string& code : codes) {
        if (fromEditorUtf8(toEditorUtf8(code)) != code && failing.size() < 400) {
            failing += hex(code) + "-> " + hex(toEditorUtf8(code)) + "; ";
        }
    }
    ADD_FAILURE() << failing;
}

TEST(EditorUtf8, ValidCodesReadAsTheProgramReadsThem) {
    // Every two-byte code and the four-byte codes of the BMP, each alone and between ASCII, read
    // as the program's own conversion reads them: the look-up table agrees with the converter.
    std::string all;
    std::string expected;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            all += code + (trail % 2 == 0 ? "a" : "");
            expected += toUtf8(code) + (trail % 2 == 0 ? "a" : "");
        }
    }
    for (int b2 = 0x30; b2 <= 0x39; ++b2) {
        for (int b3 = 0x81; b3 <= 0xFE; b3 += 5) {
            const std::string code{'\x81', static_cast<char>(b2), static_cast<char>(b3), '0'};
            all += code + "|";
            expected += toUtf8(code) + "|";
        }
    }
    const std::string there = toEditorUtf8(all);
    ASSERT_EQ(there.size(), expected.size());
    for (std::size_t i = 0; i < there.size(); ++i) {
        ASSERT_EQ(there[i], expected[i]) << "at " << i << ": " << hex(there.substr(i & ~7u, 16))
                                         << "instead of " << hex(expected.substr(i & ~7u, 16));
    }
}

TEST(EditorUtf8, RandomBytesRoundTrip) {
    std::mt19937 random(19);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(random() % 40, '\0');
        for (char& c : bytes) {
            // Mostly high bytes, where the faults hide; some line ends and letters.
            const unsigned r = random() % 10;
            c = static_cast<char>(r < 7   ? 0x80 + random() % 128
                                  : r < 8 ? '\r'
                                  : r < 9 ? '\n'
                                          : 'a');
        }
        expectRoundTrip(bytes);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(EditorUtf8, PiecesMakeTheWholeAndEndBetweenCharacters) {
    // Long enough for several conversion buffers, with characters outside the BMP (two UTF-16
    // units each) and undecodable bytes at every alignment.
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        text += i % 3 == 0 ? gb("\xF0\xA0\x80\x80") : i % 3 == 1 ? gb("中") : std::string("\xC3");
        text += i % 17 == 0 ? "\r\n" : "a";
    }
    const std::string whole = toEditorUtf8(text);
    for (const std::size_t size : {std::size_t{1}, std::size_t{1000}, std::size_t{70000}}) {
        std::string joined;
        int pieces = 0;
        toEditorUtf8Pieces(text, size, [&](std::string_view piece) {
            EXPECT_EQ(fromEditorUtf8(toEditorUtf8(fromEditorUtf8(piece))), fromEditorUtf8(piece));
            joined += piece;
            ++pieces;
        });
        EXPECT_EQ(joined, whole);
        EXPECT_GT(pieces, size < 70000 ? 2 : 1);
    }
    EXPECT_EQ(fromEditorUtf8(whole), text);
}

TEST(EditorUtf8, LengthOfAPrefix) {
    const std::string text = gb("ab中文") + "\xFF" + "c";
    EXPECT_EQ(editorUtf8Length(text, 0), 0u);
    EXPECT_EQ(editorUtf8Length(text, 2), 2u);
    EXPECT_EQ(editorUtf8Length(text, 4), 5u);
    EXPECT_EQ(editorUtf8Length(text, 5), 8u);  // a cut inside a character takes all of it
    EXPECT_EQ(editorUtf8Length(text, 7), 9u);
    EXPECT_EQ(editorUtf8Length(text, 100), 10u);
}

}  // namespace
}  // namespace codelark::text

// The page of any text: a text that the IDE's rules render keeps that page byte for byte,
// with every option; a text they can only show as the fatal-error block is rendered again
// without it, unless it holds control bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "tests/render/source_generator.h"

namespace codelark::testing {
namespace {

// strict is the page after loadSource, and any is the page after loadAnySource of the same text.
struct Pages {
    std::string strict;
    std::string any;
};

// Both loads go into the same renderer, so the second load must wholly replace the state of the
// first, or the lenient page would carry leftovers into the comparisons below.
Pages pagesOf(IdeRenderer& renderer, const std::string& text, bool declarationsOnly, bool credit,
              bool sourceBox) {
    std::vector<OutlineEntry> strictOutline;
    std::vector<OutlineEntry> outline;
    renderer.loadSource(text, RenderOptions{declarationsOnly});
    Pages pages{renderer.renderPage({.credit = credit, .sourceBox = sourceBox}, &strictOutline),
                {}};
    renderer.loadAnySource(text, RenderOptions{declarationsOnly});
    pages.any = renderer.renderPage({.credit = credit, .sourceBox = sourceBox}, &outline);
    // Outline lengths must agree only when the strict page is not fatal.
    if (pages.strict.find(html::fatalBlock()) == std::string::npos) {
        EXPECT_EQ(outline.size(), strictOutline.size());
    }
    // A second render without an outline must repeat the lenient page, so rendering must not use
    // up the loaded source and must not depend on whether an outline is collected.
    EXPECT_EQ(renderer.renderPage({.credit = credit, .sourceBox = sourceBox}), pages.any);
    return pages;
}

// One trailing 0x1A is dropped first, so "a\x1A" gives false while "\x1Aa" gives true. After that,
// any byte below 0x20 other than tab, CR and LF counts, as does 0x7F; bytes of 0x80 and above
// never count.
bool holdsControlByte(std::string_view text) {
    if (text.ends_with('\x1A')) {
        text.remove_suffix(1);  // an old end-of-file mark
    }
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
    });
}

// Bit 0 of variant turns on declarations only, bit 1 the credit and bit 2 the source box; variant
// 5, for example, is declarations only with the source box and no credit.
void expectTwoPassPage(IdeRenderer& renderer, const std::string& text, unsigned variant) {
    const Pages pages = pagesOf(renderer, text, variant & 1, variant & 2, variant & 4);
    // When the strict page renders, the lenient load must give the very same page.
    if (pages.strict.find(html::fatalBlock()) == std::string::npos) {
        ASSERT_EQ(pages.any, pages.strict) << utf8(text);
        return;
    }
    // Otherwise the lenient page may hold neither the fatal block nor any "###" sequence.
    ASSERT_EQ(pages.any.find(html::fatalBlock()), std::string::npos) << utf8(text);
    ASSERT_EQ(pages.any.find("###"), std::string::npos) << utf8(text);
    // Only the part of the control-byte block before its line text "第1行" is compared, so the block
    // is recognised whatever line holds the byte. It must appear exactly when holdsControlByte
    // finds such a byte.
    const std::string block = html::controlByteBlock(1);
    const bool controlBlock = pages.any.starts_with(block.substr(0, block.find(gb("第1行"))));
    ASSERT_EQ(controlBlock, holdsControlByte(text)) << utf8(text);
}

TEST(TwoPass, GeneratedSourcesKeepTheirPageOrLoseTheFatalBlock) {
    IdeRenderer renderer;  // reused, as the main window reuses it
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        SourceGenerator generator(seed);
        // seed % 8 cycles through all eight option variants.
        expectTwoPassPage(renderer, generator.source(12), seed % 8);
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "seed " << seed;
        }
    }
}

TEST(TwoPass, LinesThatTheIdeRulesRenderKeepTheirLineEnds) {
    // Split at CR LF only, this is one subroutine line; split at any line end it would be two.
    IdeRenderer renderer;
    const std::string text = gb(".子程序 甲\n乙\r丙");
    // The strict page is kept as it is, so the lone LF and the lone CR survive inside the name
    // cell.
    const Pages pages = pagesOf(renderer, text, false, false, true);
    EXPECT_EQ(pages.any, pages.strict);
    EXPECT_NE(pages.any.find(gb("甲\n乙\r丙</font>")), std::string::npos);
}

// Pieces of every dialect the second load knows, with control bytes now and then.
std::string randomText(std::mt19937& random) {
    // "\r\n" is listed twice, so it is drawn twice as often as any other piece. "\x1A" lets a text
    // end with the mark that holdsControlByte ignores, but only when it is drawn last.
    static const std::vector<std::string> pieces = {"\r\n",
                                                    "\r\n",
                                                    "\r",
                                                    "\n",
                                                    " ",
                                                    "    ",
                                                    "'",
                                                    ".",
                                                    ",",
                                                    "\"",
                                                    "a",
                                                    "1",
                                                    "<",
                                                    "&",
                                                    "\x81",
                                                    "\xA1\xA1",
                                                    "\x81\x30\x81\x30",
                                                    gb("“"),
                                                    gb("”"),
                                                    gb("\"“"),
                                                    gb("”\""),
                                                    gb(".程序集 "),
                                                    gb(".程序集"),
                                                    gb(".窗口程序集 "),
                                                    gb(".类模块 "),
                                                    gb(".程序集变量 "),
                                                    gb(".子程序 "),
                                                    gb(".参数 "),
                                                    gb("    .参数 "),
                                                    gb(".局部变量 "),
                                                    gb(".数据类型 "),
                                                    gb("数据类型 "),
                                                    gb("    .成员 "),
                                                    gb(".DLL命令 "),
                                                    gb(".常量 "),
                                                    gb(".常量"),
                                                    gb(".全局变量 "),
                                                    gb(".图片 "),
                                                    gb(".声音 "),
                                                    gb(", \" ' 已保存到："),
                                                    gb(".支持库 "),
                                                    gb(".版本 2"),
                                                    gb(".如果 "),
                                                    gb(".如果(真)"),
                                                    gb(".写出 ()"),
                                                    gb("公开"),
                                                    gb(" ' 文件类型："),
                                                    gb(" ' 所需要的支持库："),
                                                    gb(" ' krnln"),
                                                    gb("窗口 "),
                                                    gb("    左边 = "),
                                                    gb(" 空白型,"),
                                                    "\x1A"};
    std::string out;
    // Zero pieces is possible, so the empty text is tested too.
    const int count = std::uniform_int_distribution<int>(0, 50)(random);
    for (int i = 0; i < count; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 199)(random);
        // One draw in 200 adds a raw byte from 0 to 31, which includes tab, CR, LF and 0, the
        // bytes holdsControlByte sorts apart.
        if (kind == 0) {
            out += static_cast<char>(std::uniform_int_distribution<int>(0, 31)(random));
        } else {
            out += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
    }
    return out;
}

TEST(TwoPass, RandomTextsOfEveryDialect) {
    // The fixed seed makes a failing case number reproducible.
    std::mt19937 random(20261213);
    IdeRenderer renderer;
    for (unsigned i = 0; i < 20000; ++i) {
        // Every third text starts with a file-type comment line, so the lenient load meets that
        // header often.
        const std::string text = (i % 3 == 0 ? gb(" ' 文件类型：x\r\n") : "") + randomText(random);
        expectTwoPassPage(renderer, text, i % 8);
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "case " << i;
        }
    }
}

}  // namespace
}  // namespace codelark::testing

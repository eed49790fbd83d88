// Arbitrary bytes never crash the renderer, never leak an internal marker, and never let a
// text of the source become markup.
#include <gtest/gtest.h>

#include <random>

#include "render/ide_renderer.h"
#include "tests/render/source_generator.h"

namespace codelark::testing {
namespace {

// Pieces chosen to hit every branch: prefixes, quotes, markers' own text, malformed bytes.
std::string randomBytes(std::mt19937& random) {
    // The pieces are the separators and prefixes the renderer branches on, the marker texts and
    // "<zq>" themselves, and lone or paired high bytes.
    static const std::vector<std::string> pieces = {"\r\n",
                                                    "\r",
                                                    "\n",
                                                    " ",
                                                    "'",
                                                    ".",
                                                    ",",
                                                    "\"",
                                                    "<zq>",
                                                    "&",
                                                    "#",
                                                    "###color###",
                                                    "###char_color_end###",
                                                    "\x81",
                                                    "\xA1",
                                                    "\xFF",
                                                    "\x81\x30",
                                                    "\x81\x30\x81\x30",
                                                    "\xA1\xA1",
                                                    gb("“"),
                                                    gb("”"),
                                                    gb(".程序集 "),
                                                    gb(".子程序 "),
                                                    gb(".参数 "),
                                                    gb("    .参数 "),
                                                    gb(".局部变量 "),
                                                    gb(".数据类型 "),
                                                    gb("    .成员 "),
                                                    gb(".DLL命令 "),
                                                    gb(".常量 "),
                                                    gb(".支持库 "),
                                                    gb(".版本"),
                                                    gb(".如果 "),
                                                    gb(".否则"),
                                                    gb("静态"),
                                                    gb("公开"),
                                                    "a",
                                                    "1"};
    std::string out;
    // The distribution includes both ends, so from 0 to 60 pieces; an empty text is one of the
    // cases.
    const int count = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < count; ++i) {
        // One step in ten adds a uniformly random byte, NUL included, instead of a piece.
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
            out += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        } else {
            // The upper bound is size - 1 because uniform_int_distribution includes both of its
            // ends.
            out += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
    }
    return out;
}

// Renders with credit, source box and outline all turned on, so every part of the page is built
// for each text.
void checkPage(IdeRenderer& renderer, const std::string& text, bool declarationsOnly) {
    renderer.loadSource(text, RenderOptions{declarationsOnly});
    std::vector<OutlineEntry> outline;
    const std::string page = renderer.renderPage({.credit = true, .sourceBox = true}, &outline);
    // A source may hold a marker's text itself, which then shows as text; the renderer adds
    // none of its own.
    for (const std::string_view marker :
         {"###char_color###", "###char_color_end###", "###color###", "###color_end###"}) {
        std::size_t inSource = 0;
        // Searching again from at + 1 also counts overlapping matches, such as the two in
        // "###color###color###", and the page is counted the same way.
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + 1)) {
            ++inSource;
        }
        std::size_t inPage = 0;
        for (std::size_t at = page.find(marker); at != std::string::npos;
             at = page.find(marker, at + 1)) {
            ++inPage;
        }
        // A source text appears at most twice: in its cell or row, and in the source box.
        ASSERT_LE(inPage, 2 * inSource) << marker;
    }
    // Because "<zq>" is one of the pieces, this also requires a source's own copy of that text to
    // reach the page in a form that does not start a tag.
    ASSERT_EQ(page.find("<zq"), std::string::npos);
}

TEST(Robustness, RandomBytes) {
    // A fixed seed makes every run draw the same 20000 texts, so a failure reported as "case i"
    // can be reproduced.
    std::mt19937 random(20240607);
    IdeRenderer renderer;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = randomBytes(random);
        // Every seventh case (0, 7, 14, ...) renders with declarationsOnly set.
        checkPage(renderer, text, i % 7 == 0);
        // A failed ASSERT only returns from checkPage, so the loop checks for it here, stops, and
        // names the case.
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "case " << i;
        }
    }
}

// None of the generator's pieces contain '#' and the source box is off, so any "###" in the page
// must come from the renderer itself.
TEST(Robustness, GeneratedSourcesHoldNoMarkers) {
    IdeRenderer renderer;
    // Seeds 1 to 3000, each giving a text of at most 20 lines per block, loaded with default
    // options.
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        SourceGenerator generator(seed);
        const std::string text = generator.source(20);
        renderer.loadSource(text);
        const std::string page = renderer.renderPage({.credit = false, .sourceBox = false});
        ASSERT_EQ(page.find("###"), std::string::npos) << utf8(text);
    }
}

}  // namespace
}  // namespace codelark::testing

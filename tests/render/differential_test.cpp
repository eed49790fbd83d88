// The production renderer against the literal slow one, on generated sources.
#include <gtest/gtest.h>

#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "tests/render/reference_renderer.h"
#include "tests/render/source_generator.h"
#include "tests/support/realistic_source.h"

namespace codelark::testing {
namespace {

// Options varied per generated source; each one feeds a RenderOptions or renderPage field.
struct Variant {
    bool declarationsOnly;
    bool credit;
    bool sourceBox;
};

// Loads one source into both renderers and requires equal pages, first as UTF-8 for a readable
// failure and then byte for byte, plus equal outlines. The production outline starts with a stale
// entry, so renderPage must replace its contents rather than append.
void expectSamePages(IdeRenderer& renderer, ReferenceRenderer& reference, const std::string& source,
                     const Variant& variant) {
    const RenderOptions options{variant.declarationsOnly};
    renderer.loadSource(source, options);
    reference.loadSource(source, options);
    std::vector<OutlineEntry> outline{{"stale", "stale"}};
    std::vector<OutlineEntry> referenceOutline;
    const std::string page =
        renderer.renderPage({.credit = variant.credit, .sourceBox = variant.sourceBox}, &outline);
    const std::string expected = reference.renderPage(
        {.credit = variant.credit, .sourceBox = variant.sourceBox}, &referenceOutline);
    ASSERT_EQ(utf8(page), utf8(expected)) << "source:\n" << utf8(source);
    ASSERT_EQ(page, expected);
    ASSERT_EQ(outline.size(), referenceOutline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        ASSERT_EQ(outline[i].kind, referenceOutline[i].kind);
        ASSERT_EQ(outline[i].name, referenceOutline[i].name);
    }
    // A second call closes nothing more.
    std::vector<OutlineEntry> ignored;
    ASSERT_EQ(renderer.renderPage({.credit = variant.credit, .sourceBox = variant.sourceBox}),
              page);
}

TEST(Differential, GeneratedSourcesGiveTheSamePage) {
    IdeRenderer renderer;  // reused, as the main window reuses it
    ReferenceRenderer reference;
    // Seeds make each failure repeatable; the fatal-failure check stops the loop at the first bad
    // seed and reports it.
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        SourceGenerator generator(seed);
        const std::string source = generator.source(12);
        const Variant variant{generator.chance(15), generator.chance(30), generator.chance(80)};
        expectSamePages(renderer, reference, source, variant);
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "seed " << seed;
        }
    }
}

TEST(Differential, StatementLinesGiveTheSameRows) {
    // One subroutine, then many statement lines: every line reaches the colouring.
    IdeRenderer renderer;
    ReferenceRenderer reference;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        SourceGenerator generator(seed);
        // Each statement gets a random number of extra tokens, so lines of many lengths and shapes
        // reach the colouring.
        std::string source = gb(".子程序 测试") + "\r\n";
        for (int i = 0; i < 6; ++i) {
            std::string line = generator.statement();
            for (int extra = generator.pick(20); extra > 0; --extra) {
                line += generator.token();
            }
            source += line + "\r\n";
        }
        expectSamePages(renderer, reference, source, Variant{false, false, false});
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "seed " << seed;
        }
    }
}

TEST(Differential, ManyQuotedTextsInOneLine) {
    // Past the small-line path: dozens of quoted texts, many repeated, some nested.
    IdeRenderer renderer;
    ReferenceRenderer reference;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SourceGenerator generator(seed);
        std::string line = "x = ";
        const int count = 9 + generator.pick(40);
        static const std::vector<std::string> quoted = {
            gb("“a”"), gb("“b”"), gb("“a“b”"), gb("“”"), gb("““a”"), gb("“a“a”"),
            gb("“"),   gb("”"),   " ",         "'",      gb("中")};
        for (int i = 0; i < count; ++i) {
            line += quoted[generator.pick(static_cast<int>(quoted.size()))];
        }
        const std::string source = gb(".子程序 测试") + "\r\n" + line;
        expectSamePages(renderer, reference, source, Variant{false, false, true});
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "seed " << seed;
        }
    }
}

// Large realistic sources must match the reference page and must never produce the fatal block
// when rendered for the view.
TEST(Differential, RealisticCodeOfTheBenchmarks) {
    IdeRenderer renderer;
    ReferenceRenderer reference;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::string source = RealisticSource(seed).make(200 * 1024);
        expectSamePages(renderer, reference, source, Variant{false, seed == 2, true});
        ASSERT_EQ(renderer.renderForView(source).find(html::fatalBlock()), std::string::npos);
    }
}

}  // namespace
}  // namespace codelark::testing

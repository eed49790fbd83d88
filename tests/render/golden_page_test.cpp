// Whole pages of realistic sources against reviewed expected pages in tests/data/render.
// Expected pages are UTF-8 with a line break after each "</tr>", "</table>" and "<br />" for
// reading; those breaks (LF without CR) are not part of the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "render/html_blocks.h"

#include "render/ide_renderer.h"
#include "tests/render/golden_files.h"
#include "tests/render/reference_renderer.h"
#include "tests/support/gb.h"

namespace codelark::testing {
namespace {

struct GoldenCase {
    const char* source;
    const char* page;
    bool declarationsOnly;
    bool credit;
    bool sourceBox;
};

const GoldenCase kCases[] = {
    {"subroutine", "subroutine", false, false, true},
    {"subroutine", "subroutine.declarations-credit", true, true, true},
    {"module", "module", false, false, true},
    {"dll", "dll", false, false, true},
    {"datatypes", "datatypes", false, false, true},
    {"constants", "constants", false, false, false},
    {"libraries", "libraries", false, true, true},
    {"program", "program", false, false, true},
    {"fatal_member", "fatal_member", false, true, true},
    {"fatal_program_set", "fatal_program_set", false, false, true},
    {"fatal_statement", "fatal_statement", false, false, true},
};

std::string render(IdeRenderer& renderer, const GoldenCase& c, const std::string& source) {
    renderer.loadSource(source, RenderOptions{c.declarationsOnly});
    return renderer.renderPage({.credit = c.credit, .sourceBox = c.sourceBox});
}

class GoldenPage : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPage, MatchesTheReviewedPage) {
    const GoldenCase& c = GetParam();
    const std::string source =
        gb(text::toCrlf(readFileBytes(renderDataPath(std::string(c.source) + ".e.txt"))));
    ASSERT_FALSE(source.empty());
    const std::string pagePath = renderDataPath(std::string(c.page) + ".html");
    if (std::getenv("CODELARK_WRITE_GOLDEN") != nullptr) {
        // Drafts for review come from the literal renderer, never from the one under test.
        ReferenceRenderer reference;
        reference.loadSource(source, RenderOptions{c.declarationsOnly});
        std::ofstream(pagePath, std::ios::binary) << withReadingBreaks(
            utf8(reference.renderPage({.credit = c.credit, .sourceBox = c.sourceBox})));
    }
    const std::string expected = gb(withoutReadingBreaks(readFileBytes(pagePath)));
    IdeRenderer renderer;
    const std::string page = render(renderer, c, source);
    EXPECT_EQ(withReadingBreaks(utf8(page)), withReadingBreaks(utf8(expected)));
    EXPECT_EQ(page, expected);
    // The renderer is reused for every page; a later load starts from scratch.
    EXPECT_EQ(render(renderer, c, source), page);

    // A page without the fatal-error block is the page of the second load's caller too; a
    // fatal one is rendered again, without it.
    renderer.loadAnySource(source, RenderOptions{c.declarationsOnly});
    const std::string anyPage = renderer.renderPage({.credit = c.credit, .sourceBox = c.sourceBox});
    if (page.starts_with(html::fatalBlock())) {
        EXPECT_EQ(anyPage.find(html::fatalBlock()), std::string::npos);
    } else {
        EXPECT_EQ(anyPage, page);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, GoldenPage, ::testing::ValuesIn(kCases),
                         [](const auto& testParam) {
                             std::string name = testParam.param.page;
                             for (char& ch : name) {
                                 if (ch == '.' || ch == '-') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace codelark::testing

// Whole pages of realistic sources against reviewed expected pages in tests/data/render.
// Expected pages are UTF-8 with a line break after each "</tr>", "</table>" and "<br />" for
// reading; those breaks (LF without CR) are not part of the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "render/ide_renderer.h"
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

std::string dataPath(const std::string& name) {
    const char* dir = std::getenv("CODELARK_SOURCE_DIR");
    return dir ? std::string(dir) + "/tests/data/render/" + name
               : std::string(CODELARK_RENDER_TEST_DATA) + "/" + name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string withReadingBreaks(const std::string& page) {
    std::string out;
    for (std::size_t i = 0; i < page.size(); ++i) {
        out += page[i];
        for (const std::string_view end : {"</tr>", "</table>", "<br />"}) {
            if (i + 1 >= end.size() && page.compare(i + 1 - end.size(), end.size(), end) == 0) {
                out += '\n';
            }
        }
    }
    return out;
}

std::string withoutReadingBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' || (i > 0 && text[i - 1] == '\r')) {
            out += text[i];
        }
    }
    return out;
}

std::string render(IdeRenderer& renderer, const GoldenCase& c, const std::string& source) {
    renderer.loadSource(source, RenderOptions{c.declarationsOnly});
    std::vector<OutlineEntry> outline;
    return renderer.renderPage(c.credit, c.sourceBox, outline, false);
}

class GoldenPage : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPage, MatchesTheReviewedPage) {
    const GoldenCase& c = GetParam();
    const std::string source =
        gb(text::toCrlf(readFile(dataPath(std::string(c.source) + ".e.txt"))));
    ASSERT_FALSE(source.empty());
    const std::string pagePath = dataPath(std::string(c.page) + ".html");
    if (std::getenv("CODELARK_WRITE_GOLDEN") != nullptr) {
        // Drafts for review come from the literal renderer, never from the one under test.
        ReferenceRenderer reference;
        reference.loadSource(source, RenderOptions{c.declarationsOnly});
        std::vector<OutlineEntry> outline;
        std::ofstream(pagePath, std::ios::binary)
            << withReadingBreaks(utf8(reference.renderPage(c.credit, c.sourceBox, outline, false)));
    }
    const std::string expected = gb(withoutReadingBreaks(readFile(pagePath)));
    IdeRenderer renderer;
    const std::string page = render(renderer, c, source);
    EXPECT_EQ(withReadingBreaks(utf8(page)), withReadingBreaks(utf8(expected)));
    EXPECT_EQ(page, expected);
    // The renderer is reused for every page; a later load starts from scratch.
    EXPECT_EQ(render(renderer, c, source), page);
}

INSTANTIATE_TEST_SUITE_P(Sources, GoldenPage, ::testing::ValuesIn(kCases), [](const auto& testParam) {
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

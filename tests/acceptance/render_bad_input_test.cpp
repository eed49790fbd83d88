// Sources of a size or depth no one writes by hand, rendered as the text view shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ide_renderer.h"
#include "tests/support/gb.h"

namespace codelark::testing {
namespace {

// Reserves the final size once, so building the 200,000-line source appends without regrowing the
// buffer.
std::string repeated(const std::string& line, int times) {
    std::string out;
    out.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += line;
    }
    return out;
}

// Opens `depth` nested ".如果" blocks, then closes them from the innermost out, each with ".否则" and
// ".如果结束" at its own indent. The indent is (i % 200) * 4 spaces, so it wraps every 200 levels. For
// example, level 205 gets 5 * 4 = 20 spaces, which keeps the lines short while the nesting stays
// 10,000 deep.
std::string nestedFlow(int depth) {
    std::string out = gb(".子程序 深\r\n");
    for (int i = 0; i < depth; ++i) {
        out += std::string(static_cast<std::size_t>(i % 200) * 4, ' ') + gb(".如果 (真)\r\n");
    }
    for (int i = depth - 1; i >= 0; --i) {
        const std::string indent(static_cast<std::size_t>(i % 200) * 4, ' ');
        out += indent + gb(".否则\r\n") + indent + gb(".如果结束\r\n");
    }
    return out;
}

struct Source {
    const char* label;
    std::string text;
};

// Each source goes through both paths: renderForView, and loadSource followed by renderPage with
// an outline. Neither page may be empty or hold "###".
TEST(HugeSources, RenderWithoutACrashOrALeftoverMarker) {
    const std::vector<Source> sources = {
        {"200,000 lines", gb(".版本 2\r\n.程序集 窗口程序集1\r\n.子程序 长\r\n") +
                              repeated(gb("变量 ＝ 取文本长度 (“abc”) ' 注释\r\n"), 200'000)},
        {"one line of 1 MB", gb(".子程序 宽\r\n") + "a = " + std::string(1u << 20, 'x') + "\r\n"},
        {"one quoted line of 1 MB",
         gb(".子程序 宽\r\n输出 (“") + repeated(gb("汉"), 1 << 19) + gb("”)\r\n")},
        {"one declaration line of 1 MB", gb(".子程序 ") + std::string(1u << 20, 'n') + "\r\n"},
        {"10,000 nested flow lines", nestedFlow(10'000)},
        {"10,000 nested flow lines without ends", repeated(gb(".如果 (真)\r\n"), 10'000)},
    };
    // A single renderer serves every source in turn, so each render follows the earlier large ones
    // on the same object.
    IdeRenderer renderer;
    for (const Source& s : sources) {
        SCOPED_TRACE(s.label);
        const std::string page = renderer.renderForView(s.text);
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page.find("###"), std::string::npos);

        std::vector<OutlineEntry> outline;
        renderer.loadSource(s.text);
        const std::string withOutline =
            renderer.renderPage({.credit = true, .sourceBox = true}, &outline);
        EXPECT_FALSE(withOutline.empty());
        EXPECT_EQ(withOutline.find("###"), std::string::npos);
    }
}

}  // namespace
}  // namespace codelark::testing

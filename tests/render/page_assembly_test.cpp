// Loading and page assembly: line splitting, fragment order, the source box, the credit block,
// the outline, fatal loads and reuse of one renderer.
#include <gtest/gtest.h>

#include <memory>

#include "tests/render/render_test_support.h"

namespace codelark::testing {
namespace {

// Expected source box for GB text that the caller has already escaped as the box should show it:
// the box head, that text, then the fixed tail.
std::string sourceBox(const std::string& gbText) {
    return html::sourceBoxHead() + gbText + std::string(html::kSourceBoxTail);
}

TEST(PageAssembly, EmptySourceGivesTheSourceBoxWithoutItsLeadingBreak) {
    IdeRenderer renderer;
    // With no main fragment the page loses its first six bytes, the leading "<br />", so the bare
    // box is cut the same way.
    EXPECT_EQ(renderer.renderForView(""), sourceBox("").substr(6));
}

TEST(PageAssembly, TheSourceBoxShowsTheSourceEscapedWithEntityQuotes) {
    IdeRenderer renderer;
    // The text tries to close the textarea and open a script. The box must show it escaped, with
    // the curly quotes as &ldquo; and &rdquo; entities.
    const std::string text = gb(".常量 “a” & </textarea><script>x</script>");
    const std::string page = renderer.renderForView(text);
    EXPECT_TRUE(
        page.ends_with(sourceBox(gb(".常量 &ldquo;a&rdquo; &amp; &lt;/textarea&gt;"
                                    "&lt;script&gt;x&lt;/script&gt;"))));
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

TEST(PageAssembly, LinesSplitAtCrLfOnly) {
    // A lone LF or CR does not end a line, so this is one subroutine line.
    const std::string page = utf8(pageOf(gb(".子程序 甲\n乙\r丙")));
    // The name keeps the blank after the keyword, plus the blank in the font prefix, which makes
    // two spaces; the bare LF and CR stay inside the name. No statement line follows, so no code
    // table appears.
    EXPECT_NE(page.find("<font color=#000080>  甲\n乙\r丙</font>"), std::string::npos);
    EXPECT_EQ(page.find(utf8(html::codeTableHead())), std::string::npos);
}

TEST(PageAssembly, TrailingLineEndsAddNoLines) {
    // One or two final empty lines render exactly as the single-line source does.
    EXPECT_EQ(pageOf(source({".常量 甲", ""})), pageOf(source({".常量 甲"})));
    EXPECT_EQ(pageOf(source({".常量 甲", "", ""})), pageOf(source({".常量 甲"})));
}

TEST(PageAssembly, APageWithoutMainFragmentStartsWithItsFirstTable) {
    const std::string page = pageOf(source({".常量 甲", ".数据类型 乙"}));
    // rfind at 0 checks that the page opens with the data-type table, without the "<br />" that
    // precedes each fragment.
    EXPECT_EQ(page.rfind(html::dataTypeHead(), 0), 0u);
    EXPECT_NE(page.find(std::string("</table><br />") + html::constantsHead()), std::string::npos);
}

TEST(PageAssembly, FragmentsInPageOrder) {
    IdeRenderer renderer;
    renderer.loadSource(
        source({".支持库 spec", ".常量 丙", ".DLL命令 乙", ".数据类型 甲", ".子程序 丁", "a"}));
    const std::string page = renderer.renderPage({.credit = true, .sourceBox = true});
    // Each piece is searched from where the previous one was found, so a missing or out-of-order
    // piece fails the loop.
    std::size_t at = 0;
    for (const std::string& piece :
         {html::subroutineHead(), html::dataTypeHead(), html::dllHead(), html::constantsHead(),
          html::libraryHead(), html::sourceBoxHead(), html::creditBlock()}) {
        const std::size_t found = page.find(piece, at);
        ASSERT_NE(found, std::string::npos) << utf8(piece);
        at = found;
    }
    EXPECT_TRUE(page.ends_with(html::creditBlock()));
}

TEST(PageAssembly, CreditBlockWithoutSourceBox) {
    IdeRenderer renderer;
    renderer.loadSource(source({".常量 甲"}));
    const std::string page = renderer.renderPage({.credit = true, .sourceBox = false});
    EXPECT_TRUE(page.ends_with(std::string("</table>") + html::creditBlock()));
}

TEST(PageAssembly, RenderingTwiceGivesTheSamePage) {
    // The fatal load leaves the constants table open; the first page closes it once.
    IdeRenderer renderer;
    // A program-set variable before any program set makes the load fatal on its last line.
    renderer.loadSource(source({".常量 甲", ".程序集变量 乙"}));
    const std::string first = renderer.renderPage({.credit = true, .sourceBox = true});
    EXPECT_EQ(renderer.renderPage({.credit = true, .sourceBox = true}), first);
    // A fatal page has no source box or credit, so it ends with the constants table; a repeat
    // render must not add a second "</table>".
    EXPECT_TRUE(first.ends_with("</td></tr></table>"));
    EXPECT_EQ(first.find("</table></table>"), std::string::npos);
}

TEST(PageAssembly, AFatalLoadKeepsItsFragmentsButDropsLibrariesAndTheSourceBox) {
    IdeRenderer renderer;
    // The second ".程序集" is fatal on line five, before the last line, so the open tables are never
    // closed and the following lines are not read.
    renderer.loadSource(source(
        {".支持库 spec", ".程序集 甲", ".子程序 乙", "a", ".程序集 丙", ".子程序 不再处理"}));
    std::vector<OutlineEntry> outline;
    const std::string page = renderer.renderPage({.credit = true, .sourceBox = true}, &outline);
    EXPECT_TRUE(isFatal(page));
    EXPECT_NE(page.find(gb("<tr><td height=22>a</td></tr>")), std::string::npos);
    EXPECT_EQ(page.find(html::libraryHead()), std::string::npos);
    EXPECT_EQ(page.find("textarea"), std::string::npos);
    EXPECT_EQ(page.find(gb("不再处理")), std::string::npos);
    // The open code table is left open: nothing follows its last row.
    EXPECT_TRUE(page.ends_with(gb("<tr><td height=22>a</td></tr>")));
    // Only the program set and the subroutine declared before the fatal line reach the outline.
    EXPECT_EQ(outline.size(), 2u);
}

TEST(PageAssembly, TablesAreClosedWhenTheLastLineIsTheFatalOne) {
    // ".x" is a dot line with no flow keyword, which is fatal. Tables are closed only when that
    // line is also the last one.
    const std::string atEnd = pageOf(source({".子程序 甲", "a", ".x"}));
    const std::string before = pageOf(source({".子程序 甲", "a", ".x", "b"}));
    EXPECT_TRUE(atEnd.ends_with(gb("<tr><td height=22>a</td></tr></table>")));
    EXPECT_TRUE(before.ends_with(gb("<tr><td height=22>a</td></tr>")));
}

TEST(PageAssembly, OutlineListsDeclarationsInSourceOrder) {
    IdeRenderer renderer;
    renderer.loadSource(
        source({".程序集 集, , 备注", ".子程序 子, 整数型", ".数据类型 型", "    .成员 员",
                ".常量 量, \"1\"", ".DLL命令 命, , \"a.dll\"", "    .参数 参"}));
    // Seeded with a stale entry, to show that a render without an outline pointer leaves the
    // vector alone and that passing one replaces its content.
    std::vector<OutlineEntry> outline{{"old", "old"}};
    renderer.renderPage({.credit = false, .sourceBox = false});
    ASSERT_EQ(outline.size(), 1u);  // not asked for: left alone
    renderer.renderPage({.credit = false, .sourceBox = false}, &outline);
    // Members and DLL parameters get no entry. Each name keeps the blank after its keyword, and
    // subroutine and DLL names come wrapped in the name colour.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"程序集", " 集"},
        {"子程序", "<font color=#000080>  子</font>"},
        {"数据类型", " 型"},
        {"常量", " 量"},
        {"DLL命令", "<font color=#000080> 命</font>"}};
    ASSERT_EQ(outline.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(utf8(outline[i].kind), expected[i].first);
        EXPECT_EQ(utf8(outline[i].name), expected[i].second);
    }
}

TEST(PageAssembly, EachLoadStartsFromScratch) {
    IdeRenderer renderer;
    // A fatal load with a library and an open code table must leave nothing behind for the next
    // load.
    renderer.loadSource(source({".程序集 甲", ".支持库 spec", ".子程序 乙", "a", ".x"}));
    renderer.renderPage({.credit = false, .sourceBox = true});
    const std::string text = source({".程序集 丙", ".常量 丁"});
    EXPECT_EQ(renderer.renderForView(text), IdeRenderer().renderForView(text));
}

TEST(PageAssembly, ACopyOfTheRendererStandsAlone) {
    auto original = std::make_unique<IdeRenderer>();
    original->loadSource(source({".子程序 甲", "“a”“a”", ".常量 乙"}));
    // The copy is taken before any render and outlives the original, so it must hold all the state
    // it renders from.
    IdeRenderer copy = *original;
    const std::string page = original->renderPage({.credit = false, .sourceBox = true});
    original.reset();
    EXPECT_EQ(copy.renderPage({.credit = false, .sourceBox = true}), page);
    EXPECT_EQ(copy.renderForView(source({".常量 丙"})),
              IdeRenderer().renderForView(source({".常量 丙"})));
}

TEST(PageAssembly, DeclarationsOnlyLeavesOutCodeLocalsAndLibraries) {
    const std::string page =
        pageOf(source({".支持库 spec", ".子程序 甲", ".参数 乙", ".局部变量 丙", "", "  ", "a = 1",
                       ".版本 2", ".常量 丁"}),
               true);
    EXPECT_EQ(page.find(html::codeTableHead()), std::string::npos);
    EXPECT_EQ(page.find(html::localsHead()), std::string::npos);
    EXPECT_EQ(page.find(html::libraryHead()), std::string::npos);
    EXPECT_NE(page.find(html::parameterHeader()), std::string::npos);
    EXPECT_NE(page.find(html::constantsHead()), std::string::npos);
}

}  // namespace
}  // namespace codelark::testing

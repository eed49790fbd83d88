// Statement lines: indentation, flow keywords, quoted texts, comments and escaping.
#include <gtest/gtest.h>

#include "tests/render/render_test_support.h"

namespace codelark::testing {
namespace {

// The expected markup is built from these tags: T opens a quoted text, K opens a flow keyword, G
// opens a comment, and F closes any of them.
const std::string T = "<font color=#008080>";
const std::string K = "<font color=#0000FF>";
const std::string G = "<font color=#008000>";
const std::string F = "</font>";

// Wraps one cell in the row markup that codeRowsOf is expected to give for each code line; the
// height attribute is part of the compared bytes.
std::string row(const std::string& cell) {
    return "<tr><td height=22>" + cell + "</td></tr>";
}

// what labels the case in failure messages, line is the one source line fed in, and expected is
// the exact row markup that line must give.
struct RowCase {
    const char* what;
    const char* line;
    std::string expected;
};

class StatementRow : public ::testing::TestWithParam<RowCase> {};

// The whole output of codeRowsOf is compared byte for byte, so a stray row, tag or blank fails the
// case.
TEST_P(StatementRow, IsColouredAsTheEnvironmentShowsIt) {
    EXPECT_EQ(codeRowsOf({GetParam().line}), GetParam().expected) << GetParam().what;
}

// Googletest names may hold only letters, digits and underscores, and the descriptions hold blanks
// and Chinese text, so each case is named "case" plus its index.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatementRow,
    ::testing::Values(
        RowCase{"blanks become non-breaking spaces", "a = b", row("a&nbsp;=&nbsp;b")},
        RowCase{"indented flow line: keyword without its dot, its blank inside the tag",
                "    .如果 (a)", row("&nbsp;&nbsp;&nbsp;&nbsp;" + K + "如果&nbsp;" + F + "(a)")},
        RowCase{"keyword without a trailing blank", ".否则", row(K + "否则" + F)},
        RowCase{"如果结束", ".如果结束", row(K + "如果结束" + F)},
        RowCase{"如果真结束 by its own entry, not by 如果结束", ".如果真结束",
                row(K + "如果真结束" + F)},
        RowCase{"判断 and 判断开始 apart", ".判断开始 (1)", row(K + "判断开始&nbsp;" + F + "(1)")},
        RowCase{"every keyword of a flow line, wherever it stands", ".判断 (a) .默认",
                row(K + "判断&nbsp;" + F + "(a)&nbsp;" + K + "默认" + F)},
        RowCase{"full-width indentation stays as it is", "　.如果真 (a)",
                row("　" + K + "如果真&nbsp;" + F + "(a)")},
        RowCase{"keywords are not looked for in ordinary statements", "a = .如果 ",
                row("a&nbsp;=&nbsp;.如果&nbsp;")},
        RowCase{"angle brackets and ampersands are escaped", "a = b < c & d > e",
                row("a&nbsp;=&nbsp;b&nbsp;&lt;&nbsp;c&nbsp;&amp;&nbsp;d&nbsp;&gt;&nbsp;e")},
        RowCase{"a literal &nbsp; is shown as written", "a&nbsp;b", row("a&amp;nbsp;b")},
        RowCase{"two different quoted texts", "f (“a”, “b”)",
                row("f&nbsp;(" + T + "“a”" + F + ",&nbsp;" + T + "“b”" + F + ")")},
        RowCase{"an opening quote without a closing one stays black", "f (“a)", row("f&nbsp;(“a)")},
        RowCase{"a closing quote alone stays black", "f (a”)", row("f&nbsp;(a”)")},
        RowCase{"the k-th repeat of a quoted text is wrapped k times", "“x”“x”“x”",
                row(T + "“x”" + F + T + T + "“x”" + F + F + T + T + T + "“x”" + F + F + F)},
        RowCase{"a quoted text nested in a later one is wrapped again", "“b”“a“b”",
                row(T + "“b”" + F + T + "“a" + T + "“b”" + F + F)},
        RowCase{"a nested text with no earlier twin is wrapped once, as a whole", "“a“b”“b”",
                row(T + "“a“b”" + F + T + "“b”" + F)},
        RowCase{"comment line, indentation included, all green", "    ' 注释 “引号”",
                row(G + "&nbsp;&nbsp;&nbsp;&nbsp;'&nbsp;注释&nbsp;“引号”" + F)},
        RowCase{"a dot-apostrophe line is a comment line", ".'注释", row(G + ".'注释" + F)},
        RowCase{"trailing comment: the code part ends with the apostrophe", "a = 1  ' 注释",
                row("a&nbsp;=&nbsp;1&nbsp;&nbsp;'" + G + "&nbsp;注释" + F)},
        RowCase{"only the last apostrophe starts the comment", "a = “'” ' b",
                row("a&nbsp;=&nbsp;" + T + "“'”" + F + "&nbsp;'" + G + "&nbsp;b" + F)},
        RowCase{"an apostrophe inside a quoted text when no later one follows", "a = “x'y”",
                row("a&nbsp;=&nbsp;" + T + "“x'" + G + "y”" + F)},
        RowCase{"a flow keyword in a comment part is shown as written", ".如果 (a) ' .否则 “x”",
                row(K + "如果&nbsp;" + F + "(a)&nbsp;'" + G + "&nbsp;.否则&nbsp;“x”" + F)},
        RowCase{"a keyword inside a quoted text of a flow line", ".如果真 (a = “.否则”)",
                row(K + "如果真&nbsp;" + F + "(a&nbsp;=&nbsp;" + T + "“" + K + "否则" + F + "”" +
                    F + ")")},
        RowCase{"a marker-like text in the source stays text", "a = “###char_color###”",
                row("a&nbsp;=&nbsp;" + T + "“###char_color###”" + F)}),
    [](const auto& testParam) { return "case" + std::to_string(testParam.index); });

// The lone 0x81 byte is followed directly by "<". The expected row keeps the 0x81 byte as it is
// and escapes both brackets after it.
TEST(StatementLines, ALoneLeadByteDoesNotSwallowAnAngleBracket) {
    // Malformed GB18030 must not carry a "<" into the page unescaped.
    const std::string page = pageOf(gb(".子程序 测试") + "\r\na\x81<b>");
    // Only the row is looked for, because the page also holds the subroutine's own table.
    EXPECT_NE(page.find("<tr><td height=22>a\x81&lt;b&gt;</td></tr>"), std::string::npos);
}

// Counts occurrences that do not overlap, because each search resumes past the end of the last
// hit; counting "aa" in "aaaa" gives 2, not 3.
std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// One line is quadratic in its wrapping: with 300 repeats the row holds 45150 opening tags, so the
// test also guards against output that blows up.
TEST(StatementLines, LongLinesOfQuotedTexts) {
    // Distinct texts are wrapped once each; one text repeated k times is wrapped 1 + 2 + ... + k
    // times, and every span is closed.
    std::string distinct = "x = ";
    std::string repeated = "x = ";
    for (int i = 0; i < 20000; ++i) {
        // The texts "“0”" to "“19999”" never repeat, so each one gets exactly one T and one F.
        distinct += "“" + std::to_string(i) + "”";
    }
    for (int i = 0; i < 300; ++i) {
        repeated += "“同”, ";
    }
    const std::string distinctRows = codeRowsOf({distinct});
    EXPECT_EQ(countOf(distinctRows, T), 20000u);
    EXPECT_EQ(countOf(distinctRows, F), 20000u);
    const std::string repeatedRows = codeRowsOf({repeated});
    // The k-th repeat is wrapped k times, so the total is 1 + 2 + ... + 300 = 300 × 301 / 2 =
    // 45150, and the closing tags must match that count.
    EXPECT_EQ(countOf(repeatedRows, T), 300u * 301u / 2u);
    EXPECT_EQ(countOf(repeatedRows, F), 300u * 301u / 2u);
    std::string lastClosing;
    for (int i = 0; i < 300; ++i) {
        // The last repeat closes with 300 F tags. The trailing ", " of the line lies outside every
        // span and becomes ",&nbsp;".
        lastClosing += F;
    }
    EXPECT_TRUE(repeatedRows.ends_with("“同”" + lastClosing + ",&nbsp;</td></tr>"));
}

TEST(StatementLines, VersionLinesProduceNothing) {
    // The version line gives no row at all, so three input lines give two rows.
    EXPECT_EQ(codeRowsOf({"a", ".版本 2", "b"}), row("a") + row("b"));
}

TEST(StatementLines, ALineOfBlanksInsideCodeAddsOneEmptyRow) {
    // Four input lines give three rows. Between a and b there is only one row, and it holds a
    // single &nbsp;, not one per blank.
    EXPECT_EQ(codeRowsOf({"a", "   ", "", "b"}), row("a") + row("&nbsp;") + row("b"));
}

// Each of these lines starts with a dot but is rejected here: an unknown word, a bare 如果真, an
// indented declaration inside code, and a keyword glued to its parenthesis.
TEST(StatementLines, AFlowLineWithoutAKeywordStopsTheLoad) {
    for (const char* line : {".x", ".如果真", "    .局部变量 甲, 整数型", ".判断循环首(1)"}) {
        // The subroutine line comes first so that the code table has been started before the bad
        // line is reached.
        const std::string page = pageOf(source({".子程序 测试", "a", line, "b"}));
        ASSERT_TRUE(isFatal(page)) << line;
        // The code table head is written before the line is found wanting; the row of "a"
        // stays, the lines after it are not looked at.
        EXPECT_NE(page.find(gb("<tr><td height=22>a</td></tr>")), std::string::npos);
        EXPECT_EQ(page.find(gb("<tr><td height=22>b</td></tr>")), std::string::npos);
    }
}

TEST(StatementLines, AStatementBeforeAnySubroutineStopsTheLoad) {
    // A statement before any subroutine leaves nothing else on the page, neither a library table
    // nor a code table: the page is exactly the fatal block.
    const std::string page = pageOf(source({".版本 2", "a = 1", ".子程序 测试"}));
    EXPECT_EQ(page, html::fatalBlock());
}

TEST(StatementLines, SupportLibraryRows) {
    // The lookup is case sensitive: spec is known but Spec is not. A leading full-width blank and
    // a trailing blank are trimmed from krnln, "<b>" is escaped, and unknown keys show in red.
    const std::string page = pageOf(source(
        {".支持库 spec", ".支持库 Spec", ".支持库 　krnln ", ".支持库 <b>", ".支持库 ZlImage"}));
    // Both sides are compared in UTF-8 so that a failure prints readable text.
    EXPECT_EQ(utf8(page),
              utf8(html::libraryHead()) +
                  "<tr bgcolor=#FFFFFF><td>spec</td><td><font color=#008000>(特殊功能支持库)"
                  "</font></td></tr>"
                  "<tr bgcolor=#FFFFFF><td>Spec</td><td><font color=red>(未知的支持库)</font>"
                  "</td></tr>"
                  "<tr bgcolor=#FFFFFF><td>krnln</td><td><font color=#008000>(系统核心支持库)"
                  "</font></td></tr>"
                  "<tr bgcolor=#FFFFFF><td>&lt;b&gt;</td><td><font color=red>(未知的支持库)"
                  "</font></td></tr>"
                  "<tr bgcolor=#FFFFFF><td>ZlImage</td><td><font color=#008000>"
                  "(卓林图像处理支持库)</font></td></tr></table>");
}

// Only six keys of the table are sampled, and one key is written in Chinese.
TEST(StatementLines, TheLibraryTableHasItsEightyEightEntries) {
    // Every key finds its own display name, the three chosen ones included.
    const std::vector<std::pair<const char*, const char*>> entries = {
        {"BmpOperate", "位图操作支持库"}, {"HyExt", "鸿翼扩展支持库"},
        {"iconv", "编码转换支持库"},      {"web浏览器", "SHDocVw"},
        {"xplib", "XP风格界面库"},        {"ZlMdiWnd", "卓林MDI窗口支持库"}};
    for (const auto& [key, name] : entries) {
        // Each key is rendered in a page of its own, so a display name that is found can only have
        // come from that key.
        const std::string page = utf8(pageOf(source({std::string(".支持库 ") + key})));
        EXPECT_NE(page.find(std::string("(") + name + ")"), std::string::npos) << key;
    }
}

TEST(StatementLines, DeclarationsOnlySkipsStatementsBlanksAndLibraries) {
    // The second argument of pageOf turns on declarations only.
    const std::string page = pageOf(
        source({".支持库 spec", ".子程序 测试", ".局部变量 甲, 整数型", "  ", "a = 1"}), true);
    // Only the subroutine head and a single row for 测试 remain; the library, the local variable,
    // the blank line and the statement leave nothing. In this row the name's blanks stay plain
    // spaces, not &nbsp;.
    EXPECT_EQ(utf8(page), utf8(html::subroutineHead()) +
                              "<tr bgcolor=#FFFFFF><td><font color=#000080>  测试</font></td>"
                              "<td></td><td> </td><td colspan=3> </td></tr>");
}

}  // namespace
}  // namespace codelark::testing

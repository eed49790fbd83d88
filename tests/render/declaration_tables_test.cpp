// Declaration lines: the rows of their tables, the comma cut of fields, the quoted-value rule,
// the flag tests, and the lines that stop the load.
#include <gtest/gtest.h>

#include "tests/render/render_test_support.h"

namespace codelark::testing {
namespace {

// The check mark as rows draw it for a set flag: kCentred in subroutine, parameter and local
// variable rows, kCheck in constant, data type and DLL rows.
const std::string kCentred = "<font color=maroon><b><center>√</center></b></font>";
const std::string kCheck = "<font color=maroon><b>√</b></font>";

// Turns the lines into a page through source and pageOf and returns it through utf8, so expected
// HTML can be written as plain literals here.
std::string page8(std::initializer_list<std::string_view> lines) {
    return utf8(pageOf(source(lines)));
}

// Substring test, used where only one row of a larger page matters.
bool has(const std::string& page, const std::string& piece) {
    return page.find(piece) != std::string::npos;
}

// With no comma the whole rest is the name; the type cell stays empty and the flag and remark
// cells hold a blank.
TEST(DeclarationTables, SubroutineWithoutComma) {
    EXPECT_EQ(page8({".子程序 取值"}),
              utf8(html::subroutineHead()) +
                  "<tr bgcolor=#FFFFFF><td><font color=#000080>  取值</font></td><td></td>"
                  "<td> </td><td colspan=3> </td></tr>");
}

// Fillers follow the field count. One trailing comma gives "&nbsp;" in the type cell. A type gives
// the blue type and "&nbsp;" in the flag cell. Three fields put the check in the flag cell and
// "&nbsp;" in the remark cell, while the empty type still gets its blue wrapper.
TEST(DeclarationTables, SubroutineRowsByFieldCount) {
    const std::string open = "<tr bgcolor=#FFFFFF><td><font color=#000080>  甲</font></td><td>";
    EXPECT_TRUE(has(page8({".子程序 甲,"}), open + "&nbsp;</td><td> </td><td colspan=3> </td>"));
    EXPECT_TRUE(has(page8({".子程序 甲, 整数型"}),
                    open + "<font color=#0000FF>  整数型</font></td><td> &nbsp;</td>"
                           "<td colspan=3> </td>"));
    EXPECT_TRUE(
        has(page8({".子程序 甲, , 公开"}), open + "<font color=#0000FF>  </font></td><td> " +
                                               kCentred + "</td><td colspan=3> &nbsp;</td>"));
    // A remark with a comma shows its part before the comma only.
    EXPECT_TRUE(has(page8({".子程序 甲, , , 前半, 后半"}),
                    open + "<font color=#0000FF>  </font></td><td> &nbsp;</td>"
                           "<td colspan=3> <font color=#008000>  前半</font></td>"));
}

// A parameter row has six cells; with only name and type the four after the type stay empty.
TEST(DeclarationTables, ParameterWithNameAndTypeOnly) {
    EXPECT_TRUE(has(page8({".子程序 甲", ".参数 乙, 整数型"}),
                    "<tr bgcolor=#FFFFFF><td>  乙</td><td><font color=#0000FF>  整数型</font>"
                    "</td><td></td><td></td><td></td><td></td></tr>"));
}

// The third field is one field of space-separated words: 可空 and 数组 each set their own centred
// check, while the cell before them shows "&nbsp;".
TEST(DeclarationTables, ParameterFlags) {
    EXPECT_TRUE(has(page8({".子程序 甲", ".参数 乙, 文本型, 可空 数组, 说明"}),
                    "<td>&nbsp;</td><td>" + kCentred + "</td><td>" + kCentred +
                        "</td><td><font color=#008000>  说明</font></td></tr>"));
}

// The third field draws the static check only for 静态; an empty field shows a blank and any other
// word is shown as text. Cells past the last field show "&nbsp;".
TEST(DeclarationTables, LocalVariableStaticColumn) {
    const std::string page = page8({".子程序 甲", ".局部变量 乙, 整数型, ",
                                    ".局部变量 丙, 整数型, 静态", ".局部变量 丁, 文本型, 其他"});
    EXPECT_TRUE(has(page,
                    "<td> 乙</td><td><font color=#0000FF> 整数型</font></td><td> </td>"
                    "<td>&nbsp;</td><td>&nbsp;</td></tr>"));
    EXPECT_TRUE(has(
        page, "<td> 丙</td><td><font color=#0000FF> 整数型</font></td><td>" + kCentred + "</td>"));
    EXPECT_TRUE(has(page, "<td> 丁</td><td><font color=#0000FF> 文本型</font></td><td> 其他</td>"));
}

// A local variable line first closes the parameter table and adds a spacer table before its own
// rows; a name-only parameter shows "&nbsp;" for its type.
TEST(DeclarationTables, LocalVariablesCloseTheParameterRows) {
    const std::string page = page8({".子程序 甲", ".参数 乙", ".局部变量 丙"});
    EXPECT_TRUE(has(page,
                    "<td>  乙</td><td>&nbsp;</td><td></td><td></td><td></td><td></td></tr>"
                    "</table><table border=0><tr><td height=3></td></tr></table>"));
}

// The program set row has four cells, the last three "&nbsp;" without more fields; the name is
// coloured when the line has no comma and plain in the four-field case.
TEST(DeclarationTables, ProgramSetNameAndRemark) {
    EXPECT_EQ(page8({".程序集 窗口程序集"}),
              utf8(html::programSetHead()) +
                  "<tr bgcolor=#FFFFFF><td><font color=#000080> 窗口程序集</font></td>"
                  "<td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr></table>");
    // Name up to the first comma, remark after the last one.
    EXPECT_TRUE(has(page8({".程序集 甲, 乙, 丙, 丁"}),
                    "<tr bgcolor=#FFFFFF><td> 甲</td><td>&nbsp;</td><td>&nbsp;</td>"
                    "<td><font color=#008000> 丁</font></td></tr>"));
}

TEST(DeclarationTables, ProgramSetVariablesByFieldCount) {
    const std::string page =
        page8({".程序集 甲", ".程序集变量 a", ".程序集变量 b, 整数型, 不显示",
               ".程序集变量 c, 整数型, , \"10\"", ".程序集变量 d, 整数型, , \"2,3\", 说明"});
    // These row tags carry two spaces before bgcolor, as the renderer writes them, and the
    // expectations must match byte for byte.
    EXPECT_TRUE(
        has(page, "<tr  bgcolor=#FFFFFF><td> a</td><td>&nbsp;</td><td></td><td></td></tr>"));
    EXPECT_TRUE(has(page,
                    "<tr  bgcolor=#FFFFFF><td> b</td><td><font color=#0000FF> 整数型</font>"
                    "</td><td>&nbsp;</td><td></td></tr>"));
    // A quoted field shows without its quotes: "10" becomes 10.
    EXPECT_TRUE(has(page,
                    "<td> c</td><td><font color=#0000FF> 整数型</font></td><td>10</td>"
                    "<td>&nbsp;</td></tr>"));
    // The comma inside the dimensions splits like any other: the array field is then too short.
    EXPECT_TRUE(has(page,
                    "<td> d</td><td><font color=#0000FF> 整数型</font></td><td></td>"
                    "<td><font color=#008000>3\"</font></td></tr>"));
}

// Empty quotes give an empty value cell, values are escaped ("<b>" as "&lt;b&gt;"), 公开 gives the
// plain check, and an empty flag field gives an empty cell rather than "&nbsp;".
TEST(DeclarationTables, ConstantValues) {
    const std::string page = page8({".常量 甲, \"\"", ".常量 乙, \"1\"", ".常量 丙, \"<b>\", 公开",
                                    ".常量 丁, \"2\", , 说明"});
    EXPECT_TRUE(has(page, "<td> 甲</td><td></td><td>&nbsp;</td><td>&nbsp;</td></tr>"));
    EXPECT_TRUE(has(page, "<td> 乙</td><td>1</td><td>&nbsp;</td><td>&nbsp;</td></tr>"));
    EXPECT_TRUE(has(page, "<td> 丙</td><td>&lt;b&gt;</td><td>" + kCheck + "</td><td>&nbsp;</td>"));
    EXPECT_TRUE(has(page, "<td> 丁</td><td>2</td><td></td><td><font color=#008000> 说明</font>"));
    // All constants share one table.
    EXPECT_EQ(page.find(utf8(html::constantsHead()), 1), std::string::npos);
}

// Any second field, even an empty one, marks the data type public, and the member header follows
// the type row.
TEST(DeclarationTables, DataTypePublicWheneverASecondFieldExists) {
    EXPECT_TRUE(has(page8({".数据类型 甲, , 说明"}),
                    "<td> 甲</td><td>" + kCheck +
                        "</td><td colspan=3><font color=#008000> 说明</font></td></tr>" +
                        utf8(html::memberHeader())));
}

// Each data type opens its own table: the first is closed with "</table><br />" before the next
// head, and the member header follows each type row even with no members.
TEST(DeclarationTables, TwoDataTypesInARow) {
    const std::string head = utf8(html::dataTypeHead());
    const std::string members = utf8(html::memberHeader());
    EXPECT_EQ(page8({".数据类型 甲", ".数据类型 乙"}),
              head +
                  "<tr bgcolor=#FFFFFF><td> 甲</td><td>&nbsp;</td><td colspan=3>&nbsp;</td></tr>" +
                  members + "</table><br />" + head +
                  "<tr bgcolor=#FFFFFF><td> 乙</td><td>&nbsp;</td><td colspan=3>&nbsp;</td></tr>" +
                  members + "</table>");
}

// The fifth member field is the remark, escaped; a quoted fourth field shows without its quotes.
TEST(DeclarationTables, MembersByFieldCount) {
    const std::string page =
        page8({".数据类型 甲", "    .成员 a", "    .成员 b, 整数型", "    .成员 c, 整数型, 传址",
               "    .成员 d, 整数型, , \"3\"", "    .成员 e, 整数型, , , <说明>"});
    EXPECT_TRUE(has(page, "<td> a</td><td>&nbsp;</td><td></td><td></td><td></td></tr>"));
    EXPECT_TRUE(has(page,
                    "<td> b</td><td><font color=#0000FF> 整数型</font></td><td>&nbsp;</td>"
                    "<td></td><td></td></tr>"));
    EXPECT_TRUE(has(page,
                    "<td> c</td><td><font color=#0000FF> 整数型</font></td>"
                    "<td><font color=maroon><b>√</b></td><td>&nbsp;</td><td></td></tr>"));
    EXPECT_TRUE(has(page,
                    "<td> d</td><td><font color=#0000FF> 整数型</font></td><td></td>"
                    "<td>3</td><td>&nbsp;</td></tr>"));
    EXPECT_TRUE(has(page,
                    "<td> e</td><td><font color=#0000FF> 整数型</font></td><td></td>"
                    "<td></td><td> &lt;说明&gt;</td></tr>"));
}

// With all six fields the file and the command name each get a row under their own header, quotes
// removed, before the parameter header; "传址 数组" sets two plain checks.
TEST(DeclarationTables, DllCommandWithAllFields) {
    EXPECT_EQ(page8({".DLL命令 甲, 整数型, \"user32.dll\", \"MessageBoxA\", 公开, 说明",
                     "    .参数 乙, 整数型, 传址 数组"}),
              utf8(html::dllHead()) +
                  "<tr  bgcolor=#FFFFFF><td><font color=#000080> 甲</font></td><td><font "
                  "color=#0000FF> 整数型</font></td><td>" +
                  kCheck + "</td><td colspan=2><font color=#008000> 说明</font></td></tr>" +
                  utf8(html::dllFileHeader()) +
                  "<tr bgcolor=#FFFFFF><td colspan=5><font color=maroon>user32.dll</font></td>"
                  "</tr>" +
                  utf8(html::dllCommandHeader()) +
                  "<tr bgcolor=#FFFFFF><td colspan=5><font color=maroon>MessageBoxA</font>"
                  "</td></tr>" +
                  utf8(html::dllParameterHeader()) +
                  "<tr bgcolor=#FFFFFF><td> 乙</td><td><font color=#0000FF> 整数型</font></td>"
                  "<td>" +
                  kCheck + "</td><td>" + kCheck + "</td><td>&nbsp;</td></tr></table>");
}

// A bare name fills every later cell with "&nbsp;", while a type leaves the remark cell empty
// until a remark field is given.
TEST(DeclarationTables, DllParametersByFieldCount) {
    const std::string page =
        page8({".DLL命令 甲", "    .参数 a", "    .参数 b, 整数型", "    .参数 c, 整数型, , 说明"});
    EXPECT_TRUE(
        has(page, "<td> a</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td>"));
    EXPECT_TRUE(has(page,
                    "<td> b</td><td><font color=#0000FF> 整数型</font></td><td>&nbsp;</td>"
                    "<td>&nbsp;</td><td></td></tr>"));
    EXPECT_TRUE(has(page,
                    "<td> c</td><td><font color=#0000FF> 整数型</font></td><td>&nbsp;</td>"
                    "<td>&nbsp;</td><td><font color=#008000> 说明</font></td></tr>"));
}

// Every text from the line is escaped, yet the flag test reads the raw field, so "公开<" still draws
// the check and no tag from the line reaches the page unescaped.
TEST(DeclarationTables, TextsFromTheLineAreEscapedButFlagsTestTheRawField) {
    const std::string page = page8({".子程序 <b>&, <i>, 公开<, <u>", ".参数 <p>, 整数型, 参考<"});
    EXPECT_TRUE(has(page,
                    "<font color=#000080>  &lt;b&gt;&amp;</font></td><td><font "
                    "color=#0000FF>  &lt;i&gt;</font></td><td> " +
                        kCentred + "</td><td colspan=3> <font color=#008000>  &lt;u&gt;"));
    EXPECT_TRUE(has(page, "<td>  &lt;p&gt;</td>"));
    EXPECT_FALSE(has(page, "<b>&") || has(page, "<i>") || has(page, "<u>") || has(page, "<p>"));
}

TEST(DeclarationTables, LongLinesAreCutAtACharacterWithinTheirFirstBytes) {
    // Rest: blank, "a", then 600 two-byte characters and a field that lies past the cut.
    std::string chars;
    for (int i = 0; i < 600; ++i) {
        chars += "字";
    }
    // The name field holds "a" plus 600 two-byte characters, so the value field lies past the cut
    // and the value cell shows "&nbsp;".
    const std::string page = page8({".常量 a" + chars + ", \"1\""});
    std::string kept = " a";
    for (int i = 0; i < 498; ++i) {  // 2 + 2 * 498 = 998 bytes: the next character would pass 999
        kept += "字";
    }
    EXPECT_TRUE(has(page, "<td>" + kept + "</td><td>&nbsp;</td>")) << page.size();
}

// Each case puts a line out of its place (a member with no data type, a parameter after a
// constant, a program set variable with no program set, a second program set), and each must make
// the load fatal.
TEST(DeclarationTables, LinesThatStopTheLoad) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"    .成员 甲, 整数型"},
        {".常量 甲", "    .参数 乙"},
        {".程序集变量 甲"},
        {".程序集 甲", ".程序集 乙"},
    };
    for (const auto& lines : cases) {
        std::string text;
        for (const auto line : lines) {
            // These lines are joined here with "\r\n" and handed to pageOf directly instead of
            // through source.
            text += gb(line) + "\r\n";
        }
        EXPECT_TRUE(isFatal(pageOf(text))) << utf8(text);
    }
}

// Parameter and local lines with no subroutine before them add nothing: the page holds only the
// constants table.
TEST(DeclarationTables, ParametersAndLocalsBeforeAnySubroutineAreIgnored) {
    EXPECT_EQ(page8({".参数 甲, 整数型", ".局部变量 乙, 整数型", ".常量 丙"}),
              utf8(html::constantsHead()) +
                  "<tr bgcolor=#FFFFFF><td> 丙</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td>"
                  "</tr></table>");
}

TEST(DeclarationTables, SuccessiveSubroutinesAfterAProgramSet) {
    // Every subroutine line closes "the program set table" again once one has been seen.
    const std::string page = page8({".程序集 甲", ".子程序 乙", "a", ".子程序 丙"});
    const std::string sub = utf8(html::subroutineHead());
    const std::size_t first = page.find(sub);
    const std::size_t second = page.find(sub, first + 1);
    ASSERT_NE(second, std::string::npos);
    // Before the second head come "</table><br />" and one more "</table>"; 22 and 14 are the
    // lengths of the two closing strings checked.
    EXPECT_EQ(page.substr(second - 22, 22), "</table><br /></table>");
    EXPECT_EQ(page.substr(first - 14, 14), "</table><br />");
}

}  // namespace
}  // namespace codelark::testing

#pragma once
// The fixed HTML pieces of the IDE-style page: table heads, header rows, colours, check marks
// and the blocks around the fragments. Pieces holding Chinese text are converted once.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "render/page_palette.h"
#include "text/gb_literal.h"

namespace codelark::html {

#define CODELARK_GRID \
    "border=0 cellpadding=4 cellspacing=1 bgcolor=#999999 style='font-size: 9pt;color: #000000;'"

// Colours that open a cell's text; each is closed by kFontEnd.
inline constexpr std::string_view kFontEnd = "</font>";
inline constexpr std::string_view kNameColour = "<font color=" CODELARK_PAGE_NAME_COLOUR ">";
inline constexpr std::string_view kNameColourBlank = "<font color=" CODELARK_PAGE_NAME_COLOUR "> ";
inline constexpr std::string_view kTypeColour = "<font color=" CODELARK_PAGE_TYPE_COLOUR ">";
inline constexpr std::string_view kTypeColourBlank = "<font color=" CODELARK_PAGE_TYPE_COLOUR "> ";
inline constexpr std::string_view kRemarkColour = "<font color=" CODELARK_PAGE_REMARK_COLOUR ">";
inline constexpr std::string_view kRemarkColourBlank =
    "<font color=" CODELARK_PAGE_REMARK_COLOUR "> ";
inline constexpr std::string_view kLibraryColour = "<font color=" CODELARK_PAGE_MARK_COLOUR ">";
inline constexpr std::string_view kNbsp = "&nbsp;";

inline const std::string& centredCheck() {
    return GB("<font color=maroon><b><center>√</center></b></font>");
}
inline const std::string& check() {
    return GB("<font color=maroon><b>√</b></font>");
}
// Deliberately left without its closing tag, as the IDE draws the member table: a page must not
// differ by a byte from the one earlier versions gave, and browsers close it at the cell's end.
inline const std::string& openCheck() {
    return GB("<font color=maroon><b>√</b>");
}

inline constexpr std::string_view kTableEnd = "</table>";
inline constexpr std::string_view kTableEndBreak = "</table><br />";
inline constexpr std::string_view kBreak = "<br />";

/// One cell of a table's header row: its text (UTF-8 in the source) and how many columns it
/// spans.
struct HeadCell {
    std::string_view text;
    int span = 1;
};

/// A header row of the grid: `background` behind the cells' texts, as GB18030.
std::string headerRow(std::string_view background, std::initializer_list<HeadCell> cells);
/// A grid table opened with its header row.
std::string gridTableHead(std::string_view background, std::initializer_list<HeadCell> cells);

// The heads and header rows of the declaration tables, each built once.
const std::string& programSetHead();
const std::string& programSetVariableHeader();
const std::string& subroutineHead();
const std::string& parameterHeader();
inline constexpr std::string_view kLocalsSpacer =
    "<table border=0><tr><td height=3></td></tr></table>";
const std::string& localsHead();
const std::string& dataTypeHead();
const std::string& memberHeader();
const std::string& constantsHead();
const std::string& dllHead();
const std::string& dllFileHeader();
const std::string& dllCommandHeader();
const std::string& dllParameterHeader();

/// The bordered grid alone, for the tables whose owner row the source does not hold.
inline constexpr std::string_view kGridTableOpen = "<table " CODELARK_GRID ">";
const std::string& globalsHead();
const std::string& imagesHead();
const std::string& soundsHead();

inline const std::string& codeTableHead() {
    return GB(
        "<table border=0 cellpadding=0 cellspacing=0 bgcolor=#FFFFFF style='font-size: "
        "9pt;color: #000000;font-family: 宋体;'>");
}
inline constexpr std::string_view kCodeRowOpen = "<tr><td height=22>";
inline constexpr std::string_view kCodeRowClose = "</td></tr>";
inline constexpr std::string_view kBlankCodeRow = "<tr><td height=22>&nbsp;</td></tr>";
inline constexpr std::string_view kAfterLocalsSpacer =
    "<table border=0><tr><td height=5></td></tr></table>";
inline constexpr std::string_view kQuoteColour = "<font color=" CODELARK_PAGE_QUOTE_COLOUR ">";
inline constexpr std::string_view kKeywordColour = "<font color=" CODELARK_PAGE_KEYWORD_COLOUR ">";
inline constexpr std::string_view kCommentColour = "<font color=" CODELARK_PAGE_REMARK_COLOUR ">";

inline constexpr std::string_view kLibraryRowOpen = "<tr bgcolor=#FFFFFF><td>";
inline constexpr std::string_view kKnownLibraryMiddle = "</td><td><font color=#008000>(";
inline constexpr std::string_view kKnownLibraryEnd = ")</font></td></tr>";
inline const std::string& unknownLibraryEnd() {
    return GB("</td><td><font color=red>(未知的支持库)</font></td></tr>");
}
inline const std::string& libraryHead() {
    return GB("<table width=300 " CODELARK_GRID
              "><tr><td bgcolor=#E6EDE4 colspan=2>"
              "<font face=Webdings color=red>i</font>本程序使用的支持库列表</td></tr>");
}

inline const std::string& sourceBoxHead() {
    return GB("<br /><table width=300 " CODELARK_GRID
              "><tr style='background-color:#E6EDE4;color: green;'><td colspan=2>"
              "<font face=Webdings color=red>i</font>以下为文本格式,直接复制粘贴至易语言IDE中即可."
              "</td></tr><tr bgcolor=#FFFFFF><td><p><textarea style='width: 500px; height: "
              "200px' rows=3 cols=23>");
}
inline constexpr std::string_view kSourceBoxTail = "</textarea></p></td></tr></table>";

/// The credit block, with the forum that the program points its users to.
inline const std::string& creditBlock() {
    return GB("<br /><table width=300 " CODELARK_GRID
              "><tr style='background-color:#E6EDE4;color: green;'><td colspan=2>"
              "<font face=Webdings color=red>i</font>以上代码采用“Pagewright”生成</td></tr>"
              "<tr bgcolor=#FFFFFF><td>易语言官方论坛</td><td><a href=https://bbs.eyuyan.com/ "
              "target=_blank><font color=#0000FF>bbs.eyuyan.com</font></a></td></tr></table>");
}

inline const std::string& fatalBlock() {
    return GB("<table width=400 " CODELARK_GRID
              "><tr style='background-color:#E6EDE4;color: green;'><td colspan=2>"
              "<font face=Webdings color=red>i</font>转换过程中遇到致命错误，请检查代码的完整性，"
              "建议直接从易语言IDE中复制代码进行转换，请不要手动编辑代码，以免产生转换错误！"
              "</td></tr></table><br />");
}

/// The only page a text with control bytes gets: such a text is no source code (a project
/// file opened as text, or the wrong encoding); `lineNo` is the first line holding one.
inline std::string controlByteBlock(std::size_t lineNo) {
    return GB("<table width=400 " CODELARK_GRID
              "><tr style='background-color:#E6EDE4;color: green;'><td colspan=2>"
              "<font face=Webdings color=red>i</font>无法显示：第") +
           std::to_string(lineNo) +
           GB("行含有控制字符，这段文本不是易语言源码（可能是二进制文件，例如 .e 程序文件）。"
              "请在易语言IDE中打开程序，选中代码复制后再粘贴。</td></tr></table><br />");
}

#undef CODELARK_GRID

}  // namespace codelark::html

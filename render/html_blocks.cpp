// The declaration tables' heads: every one is the grid's header row of coloured cells, built by
// headerRow from its cells, so that the tables cannot drift apart in their markup.
#include "render/html_blocks.h"

#include "text/gb_text.h"

namespace codelark::html {

// A cell of span 1 gets a bare "<td>", and a wider one gets a colspan. The row is put together in
// UTF-8, the encoding of this file's literals, and text::fromUtf8 converts it once at the end.
std::string headerRow(std::string_view background, std::initializer_list<HeadCell> cells) {
    std::string row = "<tr style='background-color:";
    row += background;
    row += ";'>";
    for (const HeadCell& cell : cells) {
        row += cell.span == 1 ? "<td>" : "<td colspan=" + std::to_string(cell.span) + ">";
        row += cell.text;
        row += "</td>";
    }
    row += "</tr>";
    return text::fromUtf8(row);
}

// Heads that start a table open the grid table first. The headers built by headerRow alone go
// inside a table that an earlier head already opened.
std::string gridTableHead(std::string_view background, std::initializer_list<HeadCell> cells) {
    return std::string(kGridTableOpen) + headerRow(background, cells);
}

// Each head is built once, on its first call, into a function-local static. The returned reference
// stays valid for the rest of the program.
const std::string& programSetHead() {
    static const std::string head =
        gridTableHead(CODELARK_PAGE_GREY_HEAD, {{"程序集名"}, {"保留"}, {"保留"}, {"备注"}});
    return head;
}

const std::string& programSetVariableHeader() {
    static const std::string head =
        headerRow(CODELARK_PAGE_GREY_HEAD, {{"变量名"}, {"类型"}, {"数组"}, {"备注"}});
    return head;
}

const std::string& subroutineHead() {
    static const std::string head = gridTableHead(
        CODELARK_PAGE_GREEN_HEAD, {{"子程序名"}, {"返回值类型"}, {"公开"}, {"备注", 3}});
    return head;
}

const std::string& parameterHeader() {
    static const std::string head = headerRow(
        CODELARK_PAGE_GREEN_HEAD, {{"参数名"}, {"类型"}, {"参考"}, {"可空"}, {"数组"}, {"备注"}});
    return head;
}

const std::string& localsHead() {
    static const std::string head = gridTableHead(
        CODELARK_PAGE_BLUE_HEAD, {{"变量名"}, {"类型"}, {"静态"}, {"数组"}, {"备注"}});
    return head;
}

const std::string& dataTypeHead() {
    static const std::string head =
        gridTableHead(CODELARK_PAGE_GREEN_HEAD, {{"数据类型名"}, {"公开"}, {"备注", 3}});
    return head;
}

const std::string& memberHeader() {
    static const std::string head =
        headerRow(CODELARK_PAGE_GREEN_HEAD, {{"成员名"}, {"类型"}, {"传址"}, {"数组"}, {"备注"}});
    return head;
}

const std::string& constantsHead() {
    static const std::string head =
        gridTableHead(CODELARK_PAGE_GREEN_HEAD, {{"常量名称"}, {"常量值"}, {"公开"}, {"备注"}});
    return head;
}

const std::string& dllHead() {
    static const std::string head = gridTableHead(
        CODELARK_PAGE_GREEN_HEAD, {{"DLL命令名"}, {"返回值数据类型"}, {"公开"}, {"备注", 3}});
    return head;
}

const std::string& dllFileHeader() {
    // Spans five, like the library-file row that onDllCommand writes under it.
    static const std::string head = headerRow(CODELARK_PAGE_GREEN_HEAD, {{"DLL库文件名", 5}});
    return head;
}

const std::string& dllCommandHeader() {
    static const std::string head =
        headerRow(CODELARK_PAGE_GREEN_HEAD, {{"在DLL库中对应命令名", 5}});
    return head;
}

const std::string& dllParameterHeader() {
    static const std::string head =
        headerRow(CODELARK_PAGE_GREEN_HEAD, {{"参数名"}, {"类型"}, {"传址"}, {"数组"}, {"备注"}});
    return head;
}

const std::string& globalsHead() {
    static const std::string head = gridTableHead(
        CODELARK_PAGE_GREEN_HEAD, {{"全局变量名"}, {"类型"}, {"数组"}, {"公开"}, {"备注"}});
    return head;
}

const std::string& imagesHead() {
    static const std::string head = gridTableHead(
        CODELARK_PAGE_GREEN_HEAD, {{"图片或图片组名称"}, {"内容"}, {"公开"}, {"备注"}});
    return head;
}

const std::string& soundsHead() {
    static const std::string head =
        gridTableHead(CODELARK_PAGE_GREEN_HEAD, {{"声音名称"}, {"内容"}, {"公开"}, {"备注"}});
    return head;
}

}  // namespace codelark::html

/*
 * Builds the expected page for a GB-encoded source with plain string handling. loadSource splits
 * the source at CRLF, and dispatch hands each line to a handler chosen by its leading keyword.
 * Handlers append rows to separate fragments (main, data types, DLL commands, constants, library
 * rows) and use the open-table flags to decide when a table opens or closes. A handler that sets
 * fatal ends the load, and at the last line every open table is closed. renderPage then joins the
 * fragments of the latest load in page order and adds the source box and credit block.
 */
#include "tests/render/reference_renderer.h"

#include "language/language_tables.h"
#include "render/html_blocks.h"
#include "render/html_escape.h"
#include "tests/support/gb.h"
#include "text/gb_text.h"

namespace codelark::testing {

namespace {

// Markers placed around quoted texts and flow keywords in an escaped statement line. colourCode
// turns them into font tags and plainComment strips them; the quote pair's lengths of 16 and 20
// bytes fix the resume step in onStatement.
const std::string kQuoteOpen = "###char_color###";
const std::string kQuoteClose = "###char_color_end###";
const std::string kKeyOpen = "###color###";
const std::string kKeyClose = "###color_end###";

std::string replaced(const std::string& s, std::string_view from, std::string_view to) {
    return text::replaceAll(s, from, to);
}

// Scans forward over non-overlapping matches and keeps the last; text::npos when there is none.
std::size_t lastOf(const std::string& s, std::string_view needle) {
    std::size_t last = text::npos;
    for (std::size_t at = text::find(s, needle); at != text::npos;
         at = text::find(s, needle, at + needle.size())) {
        last = at;
    }
    return last;
}

std::string colourCode(std::string s) {
    // Blanks become &nbsp; before the markers turn into tags, so the blank inside "<font
    // color=...>" stays a blank.
    s = replaced(s, " ", "&nbsp;");
    s = replaced(s, kKeyOpen, "<font color=#0000FF>");
    s = replaced(s, kKeyClose, "</font>");
    s = replaced(s, kQuoteOpen, "<font color=#008080>");
    return replaced(s, kQuoteClose, "</font>");
}

// Comments show as written: markers go, and a flow keyword gets its dot back.
std::string plainComment(std::string s) {
    s = replaced(s, " ", "&nbsp;");
    // Restores the dot that onStatement drops when it wraps a keyword.
    s = replaced(s, kKeyOpen, ".");
    s = replaced(s, kKeyClose, "");
    s = replaced(s, kQuoteOpen, "");
    return replaced(s, kQuoteClose, "");
}

// open holds the row's tags up to its first cell. The cells are joined with "</td><td>" and the
// row is then closed.
std::string row(std::string_view open, const std::vector<std::string>& cells) {
    std::string out(open);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += (i == 0 ? "" : "</td><td>") + cells[i];
    }
    return out + "</td></tr>";
}

// colour is the whole opening tag, including any blank the cell needs after it; the value is
// escaped.
std::string font(std::string_view colour, std::string_view value) {
    return std::string(colour) + htmlEscaped(value) + "</font>";
}

std::string esc(std::string_view value) {
    return htmlEscaped(value);
}

std::string quoted(const std::string& field) {
    // Drops the blank and opening quote after the comma, and the closing quote: a field of blank,
    // quote, 10, quote gives 10. A field of three bytes or fewer gives empty text.
    return field.size() <= 3 ? std::string() : field.substr(2, field.size() - 3);
}

}  // namespace

ReferenceRenderer::ReferenceRenderer()
    : flowKeywords(language::makeFlowKeywords()), libraryTable(language::makeLibraryTable()) {}

void ReferenceRenderer::loadSource(std::string_view sourceText, const RenderOptions& opts) {
    // Curly quotes are turned into entities after escaping, so the ampersands of those entities
    // are not escaped again.
    sourceBoxText =
        replaced(replaced(htmlEscaped(sourceText), gb("“"), "&ldquo;"), gb("”"), "&rdquo;");
    lines.clear();
    std::string_view rest = sourceText;
    // Splits only at CRLF. A final CRLF adds no empty line, while "a\r\n\r\n" gives "a" and one
    // empty line.
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    options = opts;
    mainHtml.clear();
    librariesHtml.clear();
    libraryRowsHtml.clear();
    dataTypesHtml.clear();
    constantsHtml.clear();
    dllHtml.clear();
    outline.clear();
    fatal = false;
    for (lineNo = 1; lineNo <= lines.size(); ++lineNo) {
        dispatch();
        // This runs after dispatch and before the fatal check. A fatal last line therefore still
        // closes its tables, while an earlier fatal line leaves them open.
        if (lineNo == lines.size()) {
            if (programSetSeen || programSetVarHeader)
                mainHtml += "</table>";
            if (codeOpen)
                mainHtml += "</table>";
            if (dataTypeOpen || memberSeen)
                dataTypesHtml += "</table>";
            if (constantsOpen)
                constantsHtml += "</table>";
            if (dllOpen)
                dllHtml += "</table>";
        }
        if (fatal)
            break;
    }
    // A fatal page starts with the fatal block, and its library rows never become a table.
    if (fatal) {
        mainHtml = html::fatalBlock() + mainHtml;
    } else if (!libraryRowsHtml.empty()) {
        librariesHtml = librariesHtml + html::libraryHead() + libraryRowsHtml + "</table>";
    }
    // Flags are cleared after the load rather than before it. The next load starts with no table
    // open, while this load's fragments stay for renderPage.
    programSetSeen = programSetVarHeader = subroutineOpen = parameterHeader = localsOpen =
        codeOpen = dataTypeOpen = memberSeen = constantsOpen = dllOpen = false;
}

void ReferenceRenderer::dispatch() {
    const std::string& line = lines[lineNo - 1];
    const auto starts = [&](const char* utf8) { return text::startsWith(line, gb(utf8)); };
    // The blank after each keyword keeps ".程序集 " from matching a ".程序集变量" line. Indented members
    // and DLL parameters need exactly four blanks; an unindented ".参数 " is a subroutine parameter.
    if (starts(".程序集 "))
        onProgramSet();
    else if (starts(".程序集变量 "))
        onProgramSetVariable();
    else if (starts(".子程序 "))
        onSubroutine();
    else if (starts(".参数 "))
        onParameter();
    else if (starts(".局部变量 "))
        onLocalVariable();
    else if (starts(".数据类型 "))
        onDataType();
    else if (starts("    .成员 "))
        onMember();
    else if (starts(".DLL命令 "))
        onDllCommand();
    else if (starts("    .参数 "))
        onDllParameter();
    else if (starts(".常量 "))
        onConstant();
    else if (line.empty())
        return;
    else if (text::trimBlanks(line).empty())
        onBlankLine();
    else
        onStatement();
}

std::vector<std::string> ReferenceRenderer::fieldsAfter(std::size_t prefixLength) {
    lines[lineNo - 1] = std::string(
        text::truncateBytes(std::string_view(lines[lineNo - 1]).substr(prefixLength - 1), 999));
    std::vector<std::string> fields = text::split(lines[lineNo - 1], ",");
    if (fields.size() > 1 && fields.back().empty())
        fields.pop_back();
    return fields;
}

void ReferenceRenderer::onProgramSet() {
    // A second program set in one load is fatal.
    if (programSetSeen) {
        fatal = true;
        return;
    }
    programSetSeen = true;
    mainHtml += html::programSetHead();
    const std::string rest(text::truncateBytes(std::string_view(lines[lineNo - 1]).substr(7), 999));
    std::string name, remark;
    const std::size_t first = text::find(rest, ",");
    // With no comma the whole rest is the name, in the name colour. With a comma the name is plain
    // and the remark is whatever follows the last comma: " 集, , 备注" gives " 集" and " 备注".
    if (first == text::npos) {
        name = font("<font color=#000080>", rest);
        remark = "&nbsp;";
    } else {
        name = esc(rest.substr(0, first));
        remark = font("<font color=#008000>", rest.substr(lastOf(rest, ",") + 1));
    }
    outline.push_back({gb("程序集"), name});
    mainHtml += row("<tr bgcolor=#FFFFFF><td>", {name, "&nbsp;", "&nbsp;", remark});
}

void ReferenceRenderer::onProgramSetVariable() {
    // Fields are name, type, an unused third, array and remark; the cells filled depend on how
    // many are present.
    const auto f = fieldsAfter(12);
    if (!programSetSeen) {
        fatal = true;
        return;
    }
    if (!programSetVarHeader) {
        mainHtml += html::programSetVariableHeader();
        programSetVarHeader = true;
    }
    const std::size_t n = f.size();
    std::string type, array, remark;
    if (n == 1) {
        type = "&nbsp;";
    } else if (n <= 3) {
        type = font("<font color=#0000FF>", f[1]);
        array = "&nbsp;";
    } else if (n == 4) {
        type = font("<font color=#0000FF>", f[1]);
        array = esc(quoted(f[3]));
        remark = "&nbsp;";
    } else {
        type = font("<font color=#0000FF>", f[1]);
        array = esc(quoted(f[3]));
        remark = font("<font color=#008000>", f[4]);
    }
    mainHtml += row("<tr  bgcolor=#FFFFFF><td>", {esc(f[0]), type, array, remark});
}

void ReferenceRenderer::onSubroutine() {
    if (programSetSeen || programSetVarHeader)
        mainHtml += "</table><br />";
    // Closes the previous subroutine's last table, with a break after it unless it was a code
    // table, and clears that subroutine's flags.
    if (subroutineOpen) {
        mainHtml += codeOpen ? "</table>" : "</table><br />";
        localsOpen = codeOpen = parameterHeader = false;
    }
    subroutineOpen = true;
    mainHtml += html::subroutineHead();
    const std::string rest(text::truncateBytes(std::string_view(lines[lineNo - 1]).substr(7), 999));
    std::string name, type, pub, remark;
    // fieldsAfter(8) cuts at the same byte as substr(7), so the name keeps its leading blank in
    // both branches.
    if (!text::contains(rest, ",")) {
        name = font("<font color=#000080> ", rest);
    } else {
        const auto f = fieldsAfter(8);
        const std::size_t n = f.size();
        name = font("<font color=#000080> ", f[0]);
        if (n == 1) {
            type = "&nbsp;";
        } else if (n == 2) {
            type = font("<font color=#0000FF> ", f[1]);
            pub = "&nbsp;";
        } else {
            type = font("<font color=#0000FF> ", f[1]);
            // A third field containing 公开 anywhere marks the subroutine public.
            pub = text::contains(f[2], gb("公开")) ? html::centredCheck() : "&nbsp;";
            remark = n == 3 ? "&nbsp;" : font("<font color=#008000> ", f[3]);
        }
    }
    outline.push_back({gb("子程序"), name});
    mainHtml += "<tr bgcolor=#FFFFFF><td>" + name + "</td><td>" + type + "</td><td> " + pub +
                "</td><td colspan=3> " + remark + "</td></tr>";
}

void ReferenceRenderer::onParameter() {
    const auto f = fieldsAfter(6);
    // A parameter outside a subroutine is dropped, not made fatal.
    if (!subroutineOpen)
        return;
    if (!parameterHeader) {
        mainHtml += html::parameterHeader();
        parameterHeader = true;
    }
    const std::size_t n = f.size();
    // Each flag column checks whether the third field contains its word. With exactly two fields,
    // the flag and remark cells stay empty.
    const auto mark = [&](const char* w) {
        return text::contains(f[2], gb(w)) ? html::centredCheck() : std::string("&nbsp;");
    };
    std::vector<std::string> cells{esc(f[0]), "", "", "", "", ""};
    if (n == 1) {
        cells[1] = "&nbsp;";
    } else {
        cells[1] = font("<font color=#0000FF> ", f[1]);
        if (n >= 3) {
            cells[2] = mark("参考");
            cells[3] = mark("可空");
            cells[4] = mark("数组");
            cells[5] = n == 3 ? "&nbsp;" : font("<font color=#008000> ", f[3]);
        }
    }
    mainHtml += row("<tr bgcolor=#FFFFFF><td> ", cells);
}

void ReferenceRenderer::onLocalVariable() {
    const auto f = fieldsAfter(10);
    // Locals are dropped in declarations-only mode and outside a subroutine. The first local
    // closes the parameter table and opens the locals table behind its spacer.
    if (options.declarationsOnly || !subroutineOpen)
        return;
    if (parameterHeader) {
        mainHtml += "</table>";
        parameterHeader = false;
    }
    if (!localsOpen) {
        mainHtml += std::string(html::kLocalsSpacer) + html::localsHead();
        localsOpen = true;
    }
    const std::size_t n = f.size();
    std::vector<std::string> cells{esc(f[0]), "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;"};
    if (n >= 2)
        cells[1] = font("<font color=#0000FF>", f[1]);
    if (n >= 3)
        cells[2] = text::contains(f[2], gb("静态")) ? html::centredCheck() : esc(f[2]);
    if (n >= 4)
        cells[3] = esc(quoted(f[3]));
    if (n >= 5)
        cells[4] = font("<font color=#008000>", f[4]);
    mainHtml += row("<tr bgcolor=#FFFFFF><td>", cells);
}

void ReferenceRenderer::onDataType() {
    const auto f = fieldsAfter(10);
    // Each data type gets its own table, so the previous one is closed first.
    if (dataTypeOpen || memberSeen) {
        dataTypesHtml += "</table><br />";
        dataTypeOpen = memberSeen = false;
    }
    dataTypesHtml += html::dataTypeHead();
    dataTypeOpen = true;
    const std::size_t n = f.size();
    const std::string name = esc(f[0]);
    // Any second field marks the type public, whatever it holds.
    const std::string pub = n >= 2 ? html::check() : "&nbsp;";
    const std::string remark = n >= 3 ? font("<font color=#008000>", f[2]) : "&nbsp;";
    outline.push_back({gb("数据类型"), name});
    dataTypesHtml += "<tr bgcolor=#FFFFFF><td>" + name + "</td><td>" + pub + "</td><td colspan=3>" +
                     remark + "</td></tr>" + html::memberHeader();
}

void ReferenceRenderer::onMember() {
    const auto f = fieldsAfter(10);
    // A member before any data type in this load is fatal.
    if (!dataTypeOpen) {
        fatal = true;
        return;
    }
    memberSeen = true;
    const std::size_t n = f.size();
    std::vector<std::string> cells{esc(f[0]), "", "", "", ""};
    if (n == 1) {
        cells[1] = "&nbsp;";
    } else {
        cells[1] = font("<font color=#0000FF>", f[1]);
        if (n == 2)
            cells[2] = "&nbsp;";
        if (n >= 3) {
            // The by-address cell is empty, not &nbsp;, when 传址 is absent. The fifth field is
            // escaped but not coloured.
            cells[2] = text::contains(f[2], gb("传址")) ? html::openCheck() : "";
            cells[3] = n == 3 ? std::string("&nbsp;") : esc(quoted(f[3]));
        }
        if (n == 4)
            cells[4] = "&nbsp;";
        if (n >= 5)
            cells[4] = esc(f[4]);
    }
    dataTypesHtml += row("<tr bgcolor=#FFFFFF><td>", cells);
}

void ReferenceRenderer::onConstant() {
    const auto f = fieldsAfter(6);
    if (!constantsOpen) {
        constantsHtml += html::constantsHead();
        constantsOpen = true;
    }
    const std::size_t n = f.size();
    std::vector<std::string> cells{esc(f[0]), "&nbsp;", "&nbsp;", "&nbsp;"};
    // The value goes through quoted, which drops its first two bytes and its last byte.
    if (n >= 2)
        cells[1] = esc(quoted(f[1]));
    if (n >= 3)
        cells[2] = text::contains(f[2], gb("公开")) ? html::check() : "";
    if (n >= 4)
        cells[3] = font("<font color=#008000>", f[3]);
    outline.push_back({gb("常量"), cells[0]});
    constantsHtml += row("<tr bgcolor=#FFFFFF><td>", cells);
}

void ReferenceRenderer::onDllCommand() {
    const auto f = fieldsAfter(9);
    // Each DLL command opens its own table with file, command and parameter header rows, so the
    // previous one is closed.
    if (dllOpen) {
        dllHtml += "</table><br />";
        dllOpen = false;
    }
    dllOpen = true;
    const std::size_t n = f.size();
    const std::string name = font("<font color=#000080>", f[0]);
    std::string type = "&nbsp;", file = "&nbsp;", command = "&nbsp;", pub = "&nbsp;",
                remark = "&nbsp;";
    if (n >= 2)
        type = font("<font color=#0000FF>", f[1]);
    if (n >= 3)
        file = font("<font color=maroon>", quoted(f[2]));
    if (n >= 4)
        command = font("<font color=maroon>", quoted(f[3]));
    if (n >= 5)
        pub = text::contains(f[4], gb("公开")) ? html::check() : "";
    if (n >= 6)
        remark = font("<font color=#008000>", f[5]);
    outline.push_back({gb("DLL命令"), name});
    dllHtml += html::dllHead() + "<tr  bgcolor=#FFFFFF><td>" + name + "</td><td>" + type +
               "</td><td>" + pub + "</td><td colspan=2>" + remark + "</td></tr>" +
               html::dllFileHeader() + "<tr bgcolor=#FFFFFF><td colspan=5>" + file + "</td></tr>" +
               html::dllCommandHeader() + "<tr bgcolor=#FFFFFF><td colspan=5>" + command +
               "</td></tr>" + html::dllParameterHeader();
}

void ReferenceRenderer::onDllParameter() {
    const auto f = fieldsAfter(10);
    // A DLL parameter with no DLL command yet in this load is fatal.
    if (!dllOpen) {
        fatal = true;
        return;
    }
    const std::size_t n = f.size();
    std::vector<std::string> cells{esc(f[0]), "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;"};
    if (n >= 2)
        cells[1] = font("<font color=#0000FF>", f[1]);
    // With exactly two fields, the remark cell is empty rather than &nbsp;.
    if (n == 2)
        cells[4] = "";
    if (n >= 3) {
        cells[2] = text::contains(f[2], gb("传址")) ? html::check() : "&nbsp;";
        cells[3] = text::contains(f[2], gb("数组")) ? html::check() : "&nbsp;";
    }
    if (n >= 4)
        cells[4] = font("<font color=#008000>", f[3]);
    dllHtml += row("<tr bgcolor=#FFFFFF><td>", cells);
}

void ReferenceRenderer::onStatement() {
    if (options.declarationsOnly)
        return;
    std::string line = lines[lineNo - 1];
    if (text::startsWith(line, gb(".版本")))
        return;
    // Library lines are accepted anywhere. The name is matched against "name=text" entries, and
    // the first match supplies the text in parentheses; an unknown name gets the unknown-library
    // ending.
    if (text::startsWith(line, gb(".支持库 "))) {
        const std::string name(
            text::trimBlanks(text::truncateBytes(std::string_view(line).substr(7), 999)));
        for (const std::string& entry : libraryTable) {
            const auto pieces = text::split(entry, "=");
            if (pieces[0] == name) {
                libraryRowsHtml += "<tr bgcolor=#FFFFFF><td>" + esc(name) +
                                   "</td><td><font color=#008000>(" + pieces[1] +
                                   ")</font></td></tr>";
                return;
            }
        }
        libraryRowsHtml += "<tr bgcolor=#FFFFFF><td>" + esc(name) + html::unknownLibraryEnd();
        return;
    }
    // The first code line closes the table before it and opens the code table. Code outside any
    // subroutine is fatal.
    if (!codeOpen) {
        if (!subroutineOpen) {
            fatal = true;
            return;
        }
        mainHtml += "</table>" + html::codeTableHead();
        codeOpen = true;
        localsOpen = false;
    }
    // Escaping comes before marking, so the font tags that the markers become are not escaped.
    line = htmlEscaped(line);

    const std::string open = gb("“");
    const std::string close = gb("”");
    std::size_t resume = 0;
    while (true) {
        const std::size_t o = text::find(line, open, resume);
        if (o == text::npos)
            break;
        // The search for the closing quote starts two bytes on, past the opening quote. An
        // unclosed quote ends the marking and stays plain.
        const std::size_t c = text::find(line, close, o + 2);
        if (c == text::npos)
            break;
        const std::string q = line.substr(o, c - o + 2);
        line = line.substr(0, o) + replaced(line.substr(o), q, kQuoteOpen + q + kQuoteClose);
        // Inserting kQuoteOpen moved the closing quote 16 bytes right, so it ends at c + 18.
        // kQuoteClose adds 20 bytes, so the search resumes at c + 38.
        resume = c + 38;
    }

    const std::string trimmed(text::trimBlanks(line));
    std::string result;
    // A whole-line comment shows with its markers removed and its blanks as &nbsp;, all in the
    // comment colour.
    if (text::startsWith(trimmed, "'") || text::startsWith(trimmed, ".'")) {
        mainHtml +=
            "<tr><td height=22><font color=#008000>" + plainComment(line) + "</font></td></tr>";
        return;
    }
    // Each flow keyword found in the line is wrapped without its leading dot, so the page shows it
    // dotless in the keyword colour. A dot line that holds none of them is fatal.
    if (text::startsWith(trimmed, ".")) {
        bool matched = false;
        for (const std::string& keyword : flowKeywords) {
            const std::size_t at = text::find(line, keyword);
            if (at != text::npos) {
                line = line.substr(0, at) +
                       replaced(line.substr(at), keyword, kKeyOpen + keyword.substr(1) + kKeyClose);
                matched = true;
            }
        }
        if (!matched) {
            fatal = true;
            return;
        }
    }
    // The last apostrophe splits the line. Everything up to and including it is coloured as code,
    // and the rest is shown plain in the comment colour.
    const std::size_t mark = lastOf(line, "'");
    if (mark == text::npos) {
        mainHtml += "<tr><td height=22>" + colourCode(line) + "</td></tr>";
    } else {
        mainHtml += "<tr><td height=22>" + colourCode(line.substr(0, mark + 1)) +
                    "<font color=#008000>" + plainComment(line.substr(mark + 1)) +
                    "</font></td></tr>";
    }
}

void ReferenceRenderer::onBlankLine() {
    if (options.declarationsOnly)
        return;
    // Inside code, a blank line is an empty row. After locals it closes the locals table and adds
    // a five-pixel spacer table.
    if (codeOpen)
        mainHtml += "<tr><td height=22>&nbsp;</td></tr>";
    if (localsOpen) {
        mainHtml += "</table><table border=0><tr><td height=5></td></tr></table>";
        localsOpen = false;
    }
}

std::string ReferenceRenderer::renderPage(PageParts parts, std::vector<OutlineEntry>* outlineOut) {
    std::string tail;
    // A fatal load gets neither the source box nor the credit block.
    if (parts.sourceBox && !fatal)
        tail = html::sourceBoxHead() + sourceBoxText + std::string(html::kSourceBoxTail);
    if (parts.credit && !fatal)
        tail += html::creditBlock();
    std::string body;
    for (std::string* fragment : {&dataTypesHtml, &dllHtml, &constantsHtml}) {
        if (fragment->empty())
            continue;
        // Appends "</table>" to the stored fragment only when it lacks one, so rendering again
        // yields the same page.
        if (fragment->size() < 8 || fragment->substr(fragment->size() - 8) != "</table>") {
            *fragment += "</table>";
        }
        body += "<br />" + *fragment;
    }
    if (!librariesHtml.empty())
        body += "<br />" + librariesHtml;
    body += tail;
    // With no main fragment, the six-byte "<br />" in front of whatever comes first is dropped.
    if (mainHtml.empty())
        body = body.size() >= 6 ? body.substr(6) : std::string();
    // The outline is copied only when a pointer is given; otherwise the caller's vector is left as
    // it was.
    if (outlineOut != nullptr)
        *outlineOut = outline;
    return mainHtml + body;
}

}  // namespace codelark::testing

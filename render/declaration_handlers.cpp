// The ten declaration handlers: each turns one declaration line into a row of its table.
// Every text taken from the line is escaped as it goes into its cell; flag tests and the
// quoted-value rule look at the unescaped field.
#include "render/declaration_fields.h"
#include "render/html_blocks.h"
#include "render/html_escape.h"
#include "render/ide_renderer.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// Prefix lengths in bytes; the rest of a line starts at the prefix's final blank.
constexpr std::size_t kProgramSetPrefix = 8;      // ".程序集 "
// Each count is the prefix's bytes with its Chinese characters at two bytes each: ".程序集变量 " is a
// dot, five characters and a blank, 1 + 10 + 1 = 12. declarationRest starts one byte before the
// end, at that blank.
constexpr std::size_t kProgramSetVarPrefix = 12;  // ".程序集变量 "
constexpr std::size_t kSubroutinePrefix = 8;      // ".子程序 "
constexpr std::size_t kParameterPrefix = 6;       // ".参数 "
constexpr std::size_t kLocalVariablePrefix = 10;  // ".局部变量 "
constexpr std::size_t kDataTypePrefix = 10;       // ".数据类型 "
// The four blanks of indent count too: 4 + 1 + 4 + 1 = 10.
constexpr std::size_t kMemberPrefix = 10;         // "    .成员 "
constexpr std::size_t kConstantPrefix = 6;        // ".常量 "
// The ASCII "DLL" is three one-byte characters: 1 + 3 + 4 + 1 = 9.
constexpr std::size_t kDllCommandPrefix = 9;      // ".DLL命令 "
constexpr std::size_t kDllParameterPrefix = 10;   // "    .参数 "

// Appends "<td>" + cell + "</td>" for each cell after the row's opening.
void appendRow(std::string& out, std::string_view open,
               std::initializer_list<std::string_view> cells) {
    // `open` already ends in "<td>", so the first cell follows it directly and only later cells
    // need a separator. With cells {a, b} the output is open + "a</td><td>b</td></tr>".
    out.append(open);
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first) {
            out.append("</td><td>");
        }
        first = false;
        out.append(cell);
    }
    out.append("</td></tr>");
}

// The two openings differ only in the doubled blank, which program set variable rows and DLL
// command rows use. Moving a table from one opening to the other changes its output bytes.
constexpr std::string_view kRowOpen = "<tr bgcolor=#FFFFFF><td>";
constexpr std::string_view kWideRowOpen = "<tr  bgcolor=#FFFFFF><td>";

}  // namespace

std::size_t IdeRenderer::takeFields(std::size_t prefixLength) {
    // splitDeclarationFields yields at least one field, even for an empty rest, so every handler
    // may read f[0] without checking n. The fields are views into the current line, and the next
    // call replaces them.
    splitDeclarationFields(declarationRest(currentLine(), prefixLength), scratch_.fields);
    return scratch_.fields.size();
}

void IdeRenderer::setCell(int i, std::string_view colour, std::string_view value) {
    // Cells are buffers in scratch_ that are reused from row to row. assign drops the previous
    // row's text, and the colour's opening markup, the escaped value and the font end follow.
    std::string& cell = scratch_.cells[i];
    cell.assign(colour);
    appendHtmlEscaped(cell, value);
    cell.append(html::kFontEnd);
}

void IdeRenderer::setEscapedCell(int i, std::string_view value) {
    scratch_.cells[i].clear();
    appendHtmlEscaped(scratch_.cells[i], value);
}

// The name passed is the finished cell, so it is already escaped and may carry colour markup.
void IdeRenderer::addOutline(std::string_view kind, const std::string& name) {
    outlineEntry_.kind.assign(kind);
    outlineEntry_.name = name;
    outline_.push_back(outlineEntry_);
}

void IdeRenderer::onProgramSet() {
    // A second program set line makes the render fail through fatal_ instead of opening another
    // table.
    if (sections_.programSetSeen) {
        fatal_ = true;
        return;
    }
    sections_.programSetSeen = true;
    mainHtml_.append(html::programSetHead());

    // The program set line is not split: its name ends at the first comma, its remark starts
    // after the last one.
    const std::string_view rest = declarationRest(currentLine(), kProgramSetPrefix);
    std::string& name = scratch_.cells[0];
    std::string& remark = scratch_.cells[1];
    // For rest " A, B, C" the first comma is at 2 and the loop ends with the last comma at 5. The
    // name cell is then " A" and the remark " C"; what lies between the two commas is not shown.
    const std::size_t firstComma = text::find(rest, ",");
    if (firstComma == text::npos) {
        // Without a comma the whole rest is the name and takes the name colour. A name that stands
        // before a comma is written plain.
        setCell(0, html::kNameColour, rest);
        remark.assign(html::kNbsp);
    } else {
        std::size_t lastComma = firstComma;
        for (std::size_t at = firstComma; at != text::npos; at = text::find(rest, ",", at + 1)) {
            lastComma = at;
        }
        setEscapedCell(0, rest.substr(0, firstComma));
        setCell(1, html::kRemarkColour, rest.substr(lastComma + 1));
    }
    addOutline(GB("程序集"), name);
    // The head's two reserved columns always hold a non-breaking blank.
    appendRow(mainHtml_, kRowOpen, {name, html::kNbsp, html::kNbsp, remark});
}

void IdeRenderer::onProgramSetVariable() {
    // A variable before any program set line is fatal. The first variable writes the header row
    // once, inside the table that programSetHead opened.
    if (!sections_.programSetSeen) {
        fatal_ = true;
        return;
    }
    if (!sections_.programSetVarHeader) {
        mainHtml_.append(html::programSetVariableHeader());
        sections_.programSetVarHeader = true;
    }
    const std::size_t n = takeFields(kProgramSetVarPrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, array, remark
    // The fields are name, type, a third field this table does not show, the array text quoted in
    // the fourth, and the remark in field 4, as remarkField gives for this kind.
    setEscapedCell(0, f[0]);
    if (n == 1) {
        c[1].assign(html::kNbsp);
    } else {
        setCell(1, html::kTypeColour, f[1]);
        if (n <= 3) {
            c[2].assign(html::kNbsp);
        } else {
            // quotedValue drops the leading blank, the opening quote and the closing quote, so a
            // field ` "10"` becomes "10".
            setEscapedCell(2, quotedValue(f[3]));
            if (n == 4) {
                c[3].assign(html::kNbsp);
            } else {
                setCell(3, html::kRemarkColour, f[4]);
            }
        }
    }
    appendRow(mainHtml_, kWideRowOpen, {c[0], c[1], c[2], c[3]});
}

void IdeRenderer::onSubroutine() {
    // programSetSeen is not cleared anywhere in these handlers, so once a program set has been
    // seen this close runs before every subroutine head.
    if (sections_.programSetSeen || sections_.programSetVarHeader) {
        mainHtml_.append(html::kTableEndBreak);
    }
    // An open subroutine is closed first, and its code section decides whether a line break
    // follows. Clearing the three section flags makes this subroutine write its own parameter
    // header and locals head.
    if (sections_.subroutineOpen) {
        mainHtml_.append(sections_.codeOpen ? html::kTableEnd : html::kTableEndBreak);
        sections_.localsOpen = false;
        sections_.codeOpen = false;
        sections_.parameterHeader = false;
    }
    sections_.subroutineOpen = true;
    mainHtml_.append(html::subroutineHead());

    const std::string_view rest = declarationRest(currentLine(), kSubroutinePrefix);
    std::string* c = scratch_.cells;  // name, type, public, remark
    // A line with no comma is all name and is not split. Otherwise the fields are name, return
    // type, flags and remark.
    if (!text::contains(rest, ",")) {
        setCell(0, html::kNameColourBlank, rest);
    } else {
        const std::size_t n = takeFields(kSubroutinePrefix);
        const auto& f = scratch_.fields;
        setCell(0, html::kNameColourBlank, f[0]);
        if (n == 1) {
            c[1].assign(html::kNbsp);
        } else {
            setCell(1, html::kTypeColourBlank, f[1]);
            if (n == 2) {
                c[2].assign(html::kNbsp);
            } else {
                // The flag field may hold several words. Only "公开" is looked for, and it counts
                // wherever it appears in the field.
                c[2] = hasFlagWord(f[2], GB("公开")) ? html::centredCheck() : html::kNbsp;
                if (n == 3) {
                    c[3].assign(html::kNbsp);
                } else {
                    setCell(3, html::kRemarkColourBlank, f[3]);
                }
            }
        }
    }
    addOutline(GB("子程序"), c[0]);
    // This row is written by hand because the flag and remark cells begin with a blank. The remark
    // also spans three columns, matching the "备注" cell of subroutineHead.
    mainHtml_.append(kRowOpen);
    mainHtml_.append(c[0]);
    mainHtml_.append("</td><td>");
    mainHtml_.append(c[1]);
    mainHtml_.append("</td><td> ");
    mainHtml_.append(c[2]);
    mainHtml_.append("</td><td colspan=3> ");
    mainHtml_.append(c[3]);
    mainHtml_.append("</td></tr>");
}

void IdeRenderer::onParameter() {
    // Unlike a member without its data type, a parameter outside a subroutine is dropped silently
    // and the render does not fail.
    if (!sections_.subroutineOpen) {
        return;
    }
    if (!sections_.parameterHeader) {
        mainHtml_.append(html::parameterHeader());
        sections_.parameterHeader = true;
    }
    const std::size_t n = takeFields(kParameterPrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, by reference, optional, array, remark
    setEscapedCell(0, f[0]);
    if (n == 1) {
        c[1].assign(html::kNbsp);
    } else {
        setCell(1, html::kTypeColourBlank, f[1]);
        // With three or more fields, the one flag field is tested for three words, each with its
        // own column: by reference, optional and array. The remark is then field 3.
        if (n >= 3) {
            const auto mark = [&](std::string_view word) -> std::string_view {
                return hasFlagWord(f[2], word) ? std::string_view(html::centredCheck())
                                               : html::kNbsp;
            };
            c[2] = mark(GB("参考"));
            c[3] = mark(GB("可空"));
            c[4] = mark(GB("数组"));
            if (n == 3) {
                c[5].assign(html::kNbsp);
            } else {
                setCell(5, html::kRemarkColourBlank, f[3]);
            }
        }
    }
    // Unlike kRowOpen, this opening puts a blank before the name cell.
    appendRow(mainHtml_, "<tr bgcolor=#FFFFFF><td> ", {c[0], c[1], c[2], c[3], c[4], c[5]});
}

void IdeRenderer::onLocalVariable() {
    // Locals are left out when only declarations are wanted, and they are ignored outside a
    // subroutine.
    if (options_.declarationsOnly || !sections_.subroutineOpen) {
        return;
    }
    // The first local closes the parameter table and clears its flag. A parameter line after
    // locals would therefore start a new parameter header.
    if (sections_.parameterHeader) {
        mainHtml_.append(html::kTableEnd);
        sections_.parameterHeader = false;
    }
    // The locals head, with a spacer before it, is written once per subroutine, because
    // onSubroutine clears localsOpen.
    if (!sections_.localsOpen) {
        mainHtml_.append(html::kLocalsSpacer);
        mainHtml_.append(html::localsHead());
        sections_.localsOpen = true;
    }
    const std::size_t n = takeFields(kLocalVariablePrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, static, array, remark
    setEscapedCell(0, f[0]);
    // Every optional cell starts as a non-breaking blank, so when a line stops early the remaining
    // cells stay blank.
    for (int i = 1; i <= 4; ++i) {
        c[i].assign(html::kNbsp);
    }
    if (n >= 2) {
        setCell(1, html::kTypeColour, f[1]);
    }
    if (n >= 3) {
        // The static column shows a check when the field holds "静态", and otherwise the field's own
        // escaped text.
        if (hasFlagWord(f[2], GB("静态"))) {
            c[2] = html::centredCheck();
        } else {
            setEscapedCell(2, f[2]);
        }
    }
    if (n >= 4) {
        setEscapedCell(3, quotedValue(f[3]));
    }
    if (n >= 5) {
        setCell(4, html::kRemarkColour, f[4]);
    }
    appendRow(mainHtml_, kRowOpen, {c[0], c[1], c[2], c[3], c[4]});
}

void IdeRenderer::onDataType() {
    // Each data type gets its own table in dataTypesHtml_, a buffer apart from mainHtml_. The
    // previous data type's table is closed first.
    if (sections_.dataTypeOpen || sections_.memberSeen) {
        dataTypesHtml_.append(html::kTableEndBreak);
        sections_.dataTypeOpen = false;
        sections_.memberSeen = false;
    }
    dataTypesHtml_.append(html::dataTypeHead());
    sections_.dataTypeOpen = true;

    const std::size_t n = takeFields(kDataTypePrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, public, remark
    setEscapedCell(0, f[0]);
    // Any second field counts as public, whatever it holds.
    c[1] = n >= 2 ? std::string_view(html::check()) : html::kNbsp;
    if (n >= 3) {
        setCell(2, html::kRemarkColour, f[2]);
    } else {
        c[2].assign(html::kNbsp);
    }
    addOutline(GB("数据类型"), c[0]);
    // This row is built by hand so that the remark spans three columns, as in dataTypeHead.
    // memberHeader follows at once, so the members' rows land in this same table.
    dataTypesHtml_.append(kRowOpen);
    dataTypesHtml_.append(c[0]);
    dataTypesHtml_.append("</td><td>");
    dataTypesHtml_.append(c[1]);
    dataTypesHtml_.append("</td><td colspan=3>");
    dataTypesHtml_.append(c[2]);
    dataTypesHtml_.append("</td></tr>");
    dataTypesHtml_.append(html::memberHeader());
}

void IdeRenderer::onMember() {
    // A member with no data type open is fatal.
    if (!sections_.dataTypeOpen) {
        fatal_ = true;
        return;
    }
    sections_.memberSeen = true;
    const std::size_t n = takeFields(kMemberPrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, by address, array, remark
    // The fields are name, type, flags, the array text quoted, and a last field written plain
    // without the remark colour. This agrees with remarkField, which gives Member kNoRemarkField.
    setEscapedCell(0, f[0]);
    if (n == 1) {
        c[1].assign(html::kNbsp);
    } else {
        setCell(1, html::kTypeColour, f[1]);
        if (n == 2) {
            c[2].assign(html::kNbsp);
        } else {
            // "传址" gives openCheck here, not the centred or plain check that the other tables use.
            if (hasFlagWord(f[2], GB("传址"))) {
                c[2] = html::openCheck();
            }
            if (n == 3) {
                c[3].assign(html::kNbsp);
            } else {
                setEscapedCell(3, quotedValue(f[3]));
                if (n == 4) {
                    c[4].assign(html::kNbsp);
                } else {
                    setEscapedCell(4, f[4]);
                }
            }
        }
    }
    appendRow(dataTypesHtml_, kRowOpen, {c[0], c[1], c[2], c[3], c[4]});
}

void IdeRenderer::onConstant() {
    // All constants share one table, which the first constant opens.
    if (!sections_.constantsOpen) {
        constantsHtml_.append(html::constantsHead());
        sections_.constantsOpen = true;
    }
    const std::size_t n = takeFields(kConstantPrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, value, public, remark
    setEscapedCell(0, f[0]);
    c[1].assign(html::kNbsp);
    c[2].assign(html::kNbsp);
    c[3].assign(html::kNbsp);
    if (n >= 2) {
        // The value is quoted like other values, so ` "3.14"` becomes "3.14".
        setEscapedCell(1, quotedValue(f[1]));
    }
    if (n >= 3) {
        // Without "公开" the public cell is left empty, not filled with a non-breaking blank.
        c[2] = hasFlagWord(f[2], GB("公开")) ? std::string_view(html::check()) : std::string_view();
    }
    if (n >= 4) {
        setCell(3, html::kRemarkColour, f[3]);
    }
    addOutline(GB("常量"), c[0]);
    appendRow(constantsHtml_, kRowOpen, {c[0], c[1], c[2], c[3]});
}

void IdeRenderer::onDllCommand() {
    // Each DLL command gets its own table in dllHtml_. The previous command's table, with its
    // parameter rows, is closed first.
    if (sections_.dllOpen) {
        dllHtml_.append(html::kTableEndBreak);
        sections_.dllOpen = false;
    }
    sections_.dllOpen = true;

    const std::size_t n = takeFields(kDllCommandPrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, file, command, public, remark
    // The fields are name, return type, library file and command name (both quoted), flags, and
    // the remark in field 5. Only the name takes the name colour.
    setCell(0, html::kNameColour, f[0]);
    for (int i = 1; i <= 5; ++i) {
        c[i].assign(html::kNbsp);
    }
    if (n >= 2) {
        setCell(1, html::kTypeColour, f[1]);
    }
    if (n >= 3) {
        setCell(2, html::kLibraryColour, quotedValue(f[2]));
    }
    if (n >= 4) {
        setCell(3, html::kLibraryColour, quotedValue(f[3]));
    }
    if (n >= 5) {
        c[4] = hasFlagWord(f[4], GB("公开")) ? std::string_view(html::check()) : std::string_view();
    }
    if (n >= 6) {
        setCell(5, html::kRemarkColour, f[5]);
    }
    addOutline(GB("DLL命令"), c[0]);

    // Two full-width rows follow the command's row, each spanning five columns: the library file,
    // then the command's name in that library. The parameter header comes last, and
    // onDllParameter's rows go under it.
    std::string& out = dllHtml_;
    out.append(html::dllHead());
    out.append(kWideRowOpen);
    out.append(c[0]);
    out.append("</td><td>");
    out.append(c[1]);
    out.append("</td><td>");
    out.append(c[4]);
    out.append("</td><td colspan=2>");
    out.append(c[5]);
    out.append("</td></tr>");
    out.append(html::dllFileHeader());
    out.append("<tr bgcolor=#FFFFFF><td colspan=5>");
    out.append(c[2]);
    out.append("</td></tr>");
    out.append(html::dllCommandHeader());
    out.append("<tr bgcolor=#FFFFFF><td colspan=5>");
    out.append(c[3]);
    out.append("</td></tr>");
    out.append(html::dllParameterHeader());
}

void IdeRenderer::onDllParameter() {
    // A DLL parameter needs an open DLL command; without one the render fails.
    if (!sections_.dllOpen) {
        fatal_ = true;
        return;
    }
    const std::size_t n = takeFields(kDllParameterPrefix);
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, by address, array, remark
    setEscapedCell(0, f[0]);
    for (int i = 1; i <= 4; ++i) {
        c[i].assign(html::kNbsp);
    }
    if (n >= 2) {
        setCell(1, html::kTypeColour, f[1]);
    }
    // With exactly two fields the remark cell is left empty instead of holding a non-breaking
    // blank.
    if (n == 2) {
        c[4].clear();
    }
    // The one flag field gives two checks, by address and array. The remark is field 3, as
    // remarkField gives for Parameter.
    if (n >= 3) {
        const auto mark = [&](std::string_view word) -> std::string_view {
            return hasFlagWord(f[2], word) ? std::string_view(html::check()) : html::kNbsp;
        };
        c[2] = mark(GB("传址"));
        c[3] = mark(GB("数组"));
    }
    if (n >= 4) {
        setCell(4, html::kRemarkColour, f[3]);
    }
    appendRow(dllHtml_, kRowOpen, {c[0], c[1], c[2], c[3], c[4]});
}

}  // namespace codelark

// The handlers of the main fragment's declarations: the program set and its variables,
// subroutines with their parameters and local variables. Every text taken from a line is
// escaped as it goes into its cell; flag tests and the quoted-value rule see the raw field.
#include "language/line_keywords.h"
#include "render/declaration_fields.h"
#include "render/declaration_remarks.h"
#include "render/html_blocks.h"
#include "render/html_escape.h"
#include "render/ide_renderer.h"
#include "render/table_rows.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

using language::LineKeyword;

}  // namespace

// Reads the current line; see takeFieldsOf.
std::size_t IdeRenderer::takeFields(std::size_t prefixLength) {
    return takeFieldsOf(currentLine(), prefixLength);
}

std::size_t IdeRenderer::takeFieldsOf(std::string_view line, std::size_t prefixLength) {
    // The fields land in scratch_.fields and replace the previous call's, so one line's cells must
    // be built before the next line is taken.
    splitDeclarationFields(declarationRest(line, prefixLength), scratch_.fields);
    return scratch_.fields.size();
}

// `colour` is the opening markup. The value is escaped between it and html::kFontEnd.
void IdeRenderer::setCell(int i, std::string_view colour, std::string_view value) {
    std::string& cell = scratch_.cells[i];
    cell.assign(colour);
    appendHtmlEscaped(cell, value);
    cell.append(html::kFontEnd);
}

// An escaped value with no colour markup.
void IdeRenderer::setEscapedCell(int i, std::string_view value) {
    scratch_.cells[i].clear();
    appendHtmlEscaped(scratch_.cells[i], value);
}

void IdeRenderer::addOutline(std::string_view kind, const std::string& name) {
    // outlineEntry_ is refilled for each entry before it is pushed.
    outlineEntry_.kind.assign(kind);
    outlineEntry_.name = name;
    outline_.push_back(outlineEntry_);
}

void IdeRenderer::onProgramSet(std::size_t prefixLength) {
    // In rescue mode every program set line starts a rescued one. Otherwise a second program set
    // stops the render with nothing appended.
    if (rescuing()) {
        beginRescuedProgramSet();
    } else if (sections_.programSetSeen) {
        fatal_ = true;  // the environment copies one program set at a time
        return;
    }
    appendProgramSet(prefixLength);
    // Marked only after the rows are appended, so appendProgramSet sees the flag as it was before
    // this line.
    if (rescuing()) {
        rescue_.programSetTableOpen = true;
    }
}

void IdeRenderer::appendProgramSet(std::size_t prefixLength) {
    sections_.programSetSeen = true;
    mainHtml_.append(html::programSetHead());

    // The program set line is not split: its name ends at the first comma, its remark starts
    // after the last one (kRemarkAfterLastComma).
    const std::string_view rest = declarationRest(currentLine(), prefixLength);
    std::string& name = scratch_.cells[0];
    std::string& remark = scratch_.cells[1];
    const std::size_t firstComma = text::find(rest, ",");
    if (firstComma == text::npos) {
        // Without a comma the whole rest is the name, and the remark cell is a non-breaking space.
        setCell(0, html::kNameColour, rest);
        remark.assign(html::kNbsp);
    } else {
        std::size_t lastComma = firstComma;
        // Walks forward to the last comma. For "A,b,note" the first comma is 1 and the last is 3,
        // giving the name "A" and the remark "note"; with a single comma the remark is the text
        // after it.
        for (std::size_t at = firstComma; at != text::npos; at = text::find(rest, ",", at + 1)) {
            lastComma = at;
        }
        setEscapedCell(0, rest.substr(0, firstComma));
        setCell(1, html::kRemarkColour, rest.substr(lastComma + 1));
    }
    // The outline receives the cell's HTML, already escaped, not the raw name.
    addOutline(GB("程序集"), name);
    appendRow(mainHtml_, kRowOpen, {name, html::kNbsp, html::kNbsp, remark});
}

void IdeRenderer::onProgramSetVariable() {
    if (rescuing()) {
        beginLooseProgramSetVariables();
    } else if (!sections_.programSetSeen) {
        fatal_ = true;
        return;
    }
    if (!sections_.programSetVarHeader) {
        mainHtml_.append(html::programSetVariableHeader());
        sections_.programSetVarHeader = true;
    }
    appendProgramSetVariableRow();
}

void IdeRenderer::appendProgramSetVariableRow() {
    const std::size_t n = takeFields(language::prefixLength(LineKeyword::programSetVariable));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, array, remark
    setEscapedCell(0, f[0]);
    // The row fills as many cells as there are fields. With 2 or 3 fields the array cell is blank;
    // with 4 it holds quotedValue of field 3 and the remark is blank. Field 2 is not shown.
    if (n == 1) {
        c[1].assign(html::kNbsp);
    } else {
        setCell(1, html::kTypeColour, f[1]);
        if (n <= 3) {
            c[2].assign(html::kNbsp);
        } else {
            setEscapedCell(2, quotedValue(f[3]));
            if (n == 4) {
                c[3].assign(html::kNbsp);
            } else {
                setCell(3, html::kRemarkColour,
                        f[remarkField(DeclarationKind::ProgramSetVariable)]);
            }
        }
    }
    appendRow(mainHtml_, kWideRowOpen, {c[0], c[1], c[2], c[3]});
}

void IdeRenderer::onSubroutine() {
    if (rescuing()) {
        leaveLooseCode();
    }
    // Closes the program set tables before the subroutine's own table begins.
    if (sections_.programSetSeen || sections_.programSetVarHeader) {
        mainHtml_.append(html::kTableEndBreak);
    }
    // A previous subroutine's table is closed, and its per-subroutine flags are reset so that this
    // subroutine's parameters and locals start new headers.
    if (sections_.subroutineOpen) {
        mainHtml_.append(sections_.codeOpen ? html::kTableEnd : html::kTableEndBreak);
        sections_.localsOpen = false;
        sections_.codeOpen = false;
        sections_.parameterHeader = false;
    }
    sections_.subroutineOpen = true;
    mainHtml_.append(html::subroutineHead());

    const std::size_t prefix = language::prefixLength(LineKeyword::subroutine);
    const std::string_view rest = declarationRest(currentLine(), prefix);
    std::string* c = scratch_.cells;  // name, type, public, remark
    // Without a comma the whole rest is the name.
    if (!text::contains(rest, ",")) {
        setCell(0, html::kNameColourBlank, rest);
    } else {
        const std::size_t n = takeFields(prefix);
        const auto& f = scratch_.fields;
        setCell(0, html::kNameColourBlank, f[0]);
        if (n == 1) {
            c[1].assign(html::kNbsp);
        } else {
            setCell(1, html::kTypeColourBlank, f[1]);
            if (n == 2) {
                c[2].assign(html::kNbsp);
            } else {
                // The flag test reads the raw field, not the escaped cell.
                c[2] = hasFlagWord(f[2], GB("公开")) ? html::centredCheck() : html::kNbsp;
                if (n == 3) {
                    c[3].assign(html::kNbsp);
                } else {
                    setCell(3, html::kRemarkColourBlank,
                            f[remarkField(DeclarationKind::Subroutine)]);
                }
            }
        }
    }
    // As with program sets, the outline takes the cell's HTML.
    addOutline(GB("子程序"), c[0]);
    // Built by hand because the remark cell spans three columns.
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
    // Parameters outside a subroutine add nothing.
    if (!sections_.subroutineOpen) {
        return;
    }
    if (!sections_.parameterHeader) {
        mainHtml_.append(html::parameterHeader());
        sections_.parameterHeader = true;
    }
    const std::size_t n = takeFields(language::prefixLength(LineKeyword::parameter));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, by reference, optional, array, remark
    setEscapedCell(0, f[0]);
    if (n == 1) {
        c[1].assign(html::kNbsp);
    } else {
        setCell(1, html::kTypeColourBlank, f[1]);
        if (n >= 3) {
            // All three marks are read from the same field 2, each by its own flag word.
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
                setCell(5, html::kRemarkColourBlank, f[remarkField(DeclarationKind::Parameter)]);
            }
        }
    }
    appendRow(mainHtml_, "<tr bgcolor=#FFFFFF><td> ", {c[0], c[1], c[2], c[3], c[4], c[5]});
}

void IdeRenderer::onLocalVariable() {
    // Local variables are left out entirely when only declarations are wanted. Outside a
    // subroutine they are handled only while rescuing.
    if (options_.declarationsOnly) {
        return;
    }
    if (!sections_.subroutineOpen) {
        if (rescuing()) {
            onLooseLocalVariable();
        }
        return;
    }
    // The parameter table ends before the locals begin. The spacer and head come once per
    // subroutine, because onSubroutine resets localsOpen.
    if (sections_.parameterHeader) {
        mainHtml_.append(html::kTableEnd);
        sections_.parameterHeader = false;
    }
    if (!sections_.localsOpen) {
        mainHtml_.append(html::kLocalsSpacer);
        mainHtml_.append(html::localsHead());
        sections_.localsOpen = true;
    }
    appendLocalVariableRow(currentLine());
}

void IdeRenderer::appendLocalVariableRow(std::string_view line) {
    const std::size_t n = takeFieldsOf(line, language::prefixLength(LineKeyword::localVariable));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, static, array, remark
    setEscapedCell(0, f[0]);
    // Every cell starts blank and is filled only when the line has that many fields.
    for (int i = 1; i <= 4; ++i) {
        c[i].assign(html::kNbsp);
    }
    if (n >= 2) {
        setCell(1, html::kTypeColour, f[1]);
    }
    if (n >= 3) {
        // Field 2 shows a check for the static flag word; otherwise its own text is shown,
        // escaped.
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
        setCell(4, html::kRemarkColour, f[remarkField(DeclarationKind::LocalVariable)]);
    }
    appendRow(mainHtml_, kRowOpen, {c[0], c[1], c[2], c[3], c[4]});
}

}  // namespace codelark

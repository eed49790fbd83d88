// The handlers of the declarations with tables of their own after the main fragment: data
// types with their members, constants, and DLL commands with their parameters.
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

// Each data type opens a table of its own: an owner row, then the member header that onMember's
// rows follow.
void IdeRenderer::onDataType() {
    // Either flag means a previous data type table still has to be closed, so the new one starts
    // after a break.
    if (sections_.dataTypeOpen || sections_.memberSeen) {
        dataTypesHtml_.append(html::kTableEndBreak);
        sections_.dataTypeOpen = false;
        sections_.memberSeen = false;
    }
    dataTypesHtml_.append(html::dataTypeHead());
    sections_.dataTypeOpen = true;

    const std::size_t n = takeFields(language::prefixLength(LineKeyword::dataType));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, public, remark
    setEscapedCell(0, f[0]);
    // Any second field counts as public, whatever it holds.
    c[1] = n >= 2 ? std::string_view(html::check()) : html::kNbsp;
    if (n >= 3) {
        setCell(2, html::kRemarkColour, f[remarkField(DeclarationKind::DataType)]);
    } else {
        c[2].assign(html::kNbsp);
    }
    addOutline(GB("数据类型"), c[0]);
    dataTypesHtml_.append(kRowOpen);
    dataTypesHtml_.append(c[0]);
    dataTypesHtml_.append("</td><td>");
    dataTypesHtml_.append(c[1]);
    // Name, public and a three-column remark together span the five columns of the member rows
    // below.
    dataTypesHtml_.append("</td><td colspan=3>");
    dataTypesHtml_.append(c[2]);
    dataTypesHtml_.append("</td></tr>");
    dataTypesHtml_.append(html::memberHeader());
}

// The first load marks a member outside a data type fatal, which sends the text to the second
// load. The second load opens a bare grid table with only the member header.
void IdeRenderer::onMember() {
    if (!sections_.dataTypeOpen) {
        if (!rescuing()) {
            fatal_ = true;  // the environment copies members with their data type
            return;
        }
        // No placeholder owner row: nothing says the type is missing, the copy was partial.
        dataTypesHtml_.append(html::kGridTableOpen);
        dataTypesHtml_.append(html::memberHeader());
        sections_.dataTypeOpen = true;
    }
    sections_.memberSeen = true;
    const std::size_t n = takeFields(language::prefixLength(LineKeyword::member));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, by address, array, remark
    setEscapedCell(0, f[0]);
    if (n == 1) {
        c[1].assign(html::kNbsp);
    } else {
        setCell(1, html::kTypeColour, f[1]);
        if (n == 2) {
            c[2].assign(html::kNbsp);
        } else {
            // The by-address flag shows the open tick rather than the plain one.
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

// All constants share one table, which is opened at the first constant and closed elsewhere.
void IdeRenderer::onConstant() {
    if (!sections_.constantsOpen) {
        constantsHtml_.append(html::constantsHead());
        sections_.constantsOpen = true;
    }
    const std::size_t n = takeFields(language::prefixLength(LineKeyword::constant));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, value, public, remark
    setEscapedCell(0, f[0]);
    c[1].assign(html::kNbsp);
    c[2].assign(html::kNbsp);
    c[3].assign(html::kNbsp);
    if (n >= 2) {
        setEscapedCell(1, quotedValue(f[1]));
    }
    if (n >= 3) {
        // A third field without the public word leaves the cell empty, not non-breaking space.
        c[2] = hasFlagWord(f[2], GB("公开")) ? std::string_view(html::check()) : std::string_view();
    }
    if (n >= 4) {
        setCell(3, html::kRemarkColour, f[remarkField(DeclarationKind::Constant)]);
    }
    addOutline(GB("常量"), c[0]);
    appendRow(constantsHtml_, kRowOpen, {c[0], c[1], c[2], c[3]});
}

// Every DLL command opens its own table: a command row, then file, command-name and parameter
// header rows. onDllParameter appends its rows under these.
void IdeRenderer::onDllCommand() {
    if (sections_.dllOpen) {
        dllHtml_.append(html::kTableEndBreak);
        sections_.dllOpen = false;
    }
    sections_.dllOpen = true;

    const std::size_t n = takeFields(language::prefixLength(LineKeyword::dllCommand));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, file, command, public, remark
    // Only the DLL command name gets the name colour; names in the other tables are just escaped.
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
        setCell(5, html::kRemarkColour, f[remarkField(DeclarationKind::DllCommand)]);
    }
    addOutline(GB("DLL命令"), c[0]);

    std::string& out = dllHtml_;
    out.append(html::dllHead());
    // The command row shows name, type, public (c[4]) and a two-column remark (c[5]), five columns
    // in all. The file and command rows below span all five.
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

// Like onMember: a stray parameter is fatal in the first load and gets a bare table in the second.
void IdeRenderer::onDllParameter() {
    if (!sections_.dllOpen) {
        if (!rescuing()) {
            fatal_ = true;  // the environment copies parameters with their DLL command
            return;
        }
        dllHtml_.append(html::kGridTableOpen);
        dllHtml_.append(html::dllParameterHeader());
        sections_.dllOpen = true;
    }
    const std::size_t n = takeFields(language::prefixLength(LineKeyword::dllParameter));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, by address, array, remark
    setEscapedCell(0, f[0]);
    for (int i = 1; i <= 4; ++i) {
        c[i].assign(html::kNbsp);
    }
    if (n >= 2) {
        setCell(1, html::kTypeColour, f[1]);
    }
    // With exactly two fields the remark cell is emptied rather than left as non-breaking space.
    if (n == 2) {
        c[4].clear();
    }
    if (n >= 3) {
        // The by-address and array ticks both come from the same third field.
        const auto mark = [&](std::string_view word) -> std::string_view {
            return hasFlagWord(f[2], word) ? std::string_view(html::check()) : html::kNbsp;
        };
        c[2] = mark(GB("传址"));
        c[3] = mark(GB("数组"));
    }
    if (n >= 4) {
        setCell(4, html::kRemarkColour, f[remarkField(DeclarationKind::Parameter)]);
    }
    appendRow(dllHtml_, kRowOpen, {c[0], c[1], c[2], c[3], c[4]});
}

}  // namespace codelark

// The second load's handlers of the tables that only it shows after the main fragment: global
// variables, and image and sound resources.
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

// The exporter writes where a resource was saved as a quoted second field; the path may hold
// commas, so the field goes before the line is split: `name, " ' saved to …", public, remark`.
void removeSavedToNote(std::string& rest) {
    const auto [from, length] = savedToNote(rest);
    if (from != std::string::npos) {
        rest.erase(from, length);
    }
}

}  // namespace

void IdeRenderer::onGlobalVariable() {
    if (!rescue_.globalsOpen) {
        globalsHtml_.append(html::globalsHead());
        rescue_.globalsOpen = true;
    }
    // Written name, type, public, array, remark; shown with the array before the public flag.
    const std::size_t n = takeFields(language::prefixLength(language::LineKeyword::globalVariable));
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, type, array, public, remark
    setEscapedCell(0, f[0]);
    for (int i = 1; i <= 4; ++i) {
        c[i].assign(html::kNbsp);
    }
    if (n >= 2) {
        setCell(1, html::kTypeColour, f[1]);
    }
    if (n >= 3 && hasFlagWord(f[2], GB("公开"))) {
        c[3] = html::check();
    }
    if (n >= 4) {
        setEscapedCell(2, quotedValue(f[3]));
    }
    if (n >= 5) {
        setCell(4, html::kRemarkColour, f[remarkField(DeclarationKind::GlobalVariable)]);
    }
    appendRow(globalsHtml_, kRowOpen, {c[0], c[1], c[2], c[3], c[4]});
}

void IdeRenderer::onResource(std::size_t prefixLength, std::string& out, bool& tableOpen,
                             const std::string& head) {
    const std::string_view line = currentLine();
    resourceRest_.assign(line.substr(std::min(line.size(), prefixLength - 1)));
    removeSavedToNote(resourceRest_);
    if (!tableOpen) {
        out.append(head);
        tableOpen = true;
    }
    // The text holds no content, so that cell stays empty.
    splitDeclarationFields(text::truncateBytes(resourceRest_, kMaxDeclarationBytes),
                           scratch_.fields);
    const std::size_t n = scratch_.fields.size();
    const auto& f = scratch_.fields;
    std::string* c = scratch_.cells;  // name, public, remark
    setEscapedCell(0, f[0]);
    c[1].assign(n >= 2 && hasFlagWord(f[1], GB("公开")) ? std::string_view(html::check())
                                                        : html::kNbsp);
    if (n >= 3) {
        setCell(2, html::kRemarkColour, f[remarkField(DeclarationKind::Resource)]);
    } else {
        c[2].assign(html::kNbsp);
    }
    appendRow(out, kRowOpen, {c[0], html::kNbsp, c[1], c[2]});
}

}  // namespace codelark

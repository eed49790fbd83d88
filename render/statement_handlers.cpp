// The handlers of statement lines (with the ".版本" and ".支持库 " lines among them) and of
// lines of blanks.
#include "language/line_keywords.h"
#include "render/declaration_fields.h"
#include "render/html_blocks.h"
#include "render/html_escape.h"
#include "render/ide_renderer.h"
#include "text/gb_text.h"

namespace codelark {

void IdeRenderer::onStatement() {
    if (options_.declarationsOnly) {
        return;
    }
    const std::string_view line = currentLine();
    if (text::startsWith(line, language::versionKeyword())) {
        return;
    }
    if (text::startsWith(line, language::libraryPrefix())) {
        onLibraryLine(line);
        return;
    }
    if (!sections_.codeOpen) {
        if (!sections_.subroutineOpen) {
            if (!rescuing()) {
                fatal_ = true;  // statements must follow a ".子程序 " line
                return;
            }
            if (holdLooseComment(line)) {
                return;
            }
            openLooseCode();
        } else {
            // Closes whichever table is open: the local variables', else the subroutine's.
            mainHtml_.append(html::kTableEnd);
            mainHtml_.append(html::codeTableHead());
            sections_.codeOpen = true;
            sections_.localsOpen = false;
        }
    }
    // The environment's copy holds a flow keyword on every line that begins with "."; the second
    // load shows a dotted line without one (a call on a lost object, an indented declaration)
    // as the statement it is.
    const auto withoutKeyword = rescuing() ? StatementRow::DotLineWithoutKeyword::plainStatement
                                           : StatementRow::DotLineWithoutKeyword::refused;
    if (!statementRow_.append(line, flowKeywords_, mainHtml_, withoutKeyword)) {
        fatal_ = true;
    }
}

void IdeRenderer::onLibraryLine(std::string_view line) {
    const std::string_view name =
        text::trimBlanks(declarationRest(line, language::libraryPrefix().size()));
    libraryRowsHtml_.append(html::kLibraryRowOpen);
    appendHtmlEscaped(libraryRowsHtml_, name);
    const auto known = libraryNames_.find(std::string(name));
    if (known != libraryNames_.end()) {
        libraryRowsHtml_.append(html::kKnownLibraryMiddle);
        libraryRowsHtml_.append(known->second);
        libraryRowsHtml_.append(html::kKnownLibraryEnd);
    } else {
        libraryRowsHtml_.append(html::unknownLibraryEnd());
    }
}

void IdeRenderer::onBlankLine() {
    if (options_.declarationsOnly) {
        return;
    }
    if (sections_.codeOpen) {
        mainHtml_.append(html::kBlankCodeRow);
    }
    if (sections_.localsOpen) {
        mainHtml_.append(html::kTableEnd);
        mainHtml_.append(html::kAfterLocalsSpacer);
        sections_.localsOpen = false;
    }
}

}  // namespace codelark

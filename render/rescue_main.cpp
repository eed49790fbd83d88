// The second load's handlers of the main fragment: several program sets, variables without
// their program set, locals before any subroutine, and code outside subroutines, which the
// environment copies without its ".子程序 " line when only a few statements are selected.
#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

void IdeRenderer::onProgramSetRescued(std::size_t prefixLength) {
    placePendingComments(Fragment::main);
    rescue_.pendingLocals.clear();
    // Each program set gets a table of its own, with its own variables header row.
    if (!mainHtml_.empty()) {
        separateMainBlock();
        sections_.subroutineOpen = false;
        sections_.programSetVarHeader = false;
    }
    appendProgramSet(prefixLength);
    rescue_.programSetTableOpen = true;
    rescue_.lastFragment = Fragment::main;
}

void IdeRenderer::onProgramSetVariableRescued() {
    placePendingComments(Fragment::main);
    rescue_.pendingLocals.clear();
    if (!rescue_.programSetTableOpen) {
        // Variables copied without their program set row get a table of their own.
        separateMainBlock();
        mainHtml_.append(html::kGridTableOpen);
        mainHtml_.append(html::programSetVariableHeader());
        sections_.programSetVarHeader = true;
        rescue_.programSetTableOpen = true;
    } else if (!sections_.programSetVarHeader) {
        mainHtml_.append(html::programSetVariableHeader());
        sections_.programSetVarHeader = true;
    }
    appendProgramSetVariableRow();
    rescue_.lastFragment = Fragment::main;
}

void IdeRenderer::onSubroutineRescued() {
    placePendingComments(Fragment::main);
    rescue_.pendingLocals.clear();
    if (rescue_.looseCode) {
        if (!sections_.subroutineOpen && (sections_.codeOpen || sections_.localsOpen)) {
            mainHtml_.append(html::kTableEnd);
            sections_.codeOpen = false;
            sections_.localsOpen = false;
        }
        rescue_.looseCode = false;
    }
    rescue_.programSetTableOpen = false;
    onSubroutine();
    rescue_.lastFragment = Fragment::main;
}

void IdeRenderer::onLocalVariableRescued() {
    if (options_.declarationsOnly) {
        return;
    }
    if (sections_.subroutineOpen) {
        onLocalVariable();
        return;
    }
    if (!rescue_.looseCode) {
        // Shown with the code outside subroutines that follows, if any does.
        rescue_.pendingLocals.push_back(currentLine());
        return;
    }
    if (sections_.codeOpen) {
        mainHtml_.append(html::kTableEnd);
        sections_.codeOpen = false;
    }
    if (!sections_.localsOpen) {
        mainHtml_.append(html::kLocalsSpacer);
        mainHtml_.append(html::localsHead());
        sections_.localsOpen = true;
    }
    appendLocalVariableRow(currentLine());
}

void IdeRenderer::onStatementRescued() {
    if (options_.declarationsOnly) {
        return;
    }
    const std::string_view line = currentLine();
    if (text::startsWith(line, GB(".版本"))) {
        return;
    }
    if (text::startsWith(line, GB(".支持库 "))) {
        onLibraryLine(line);
        return;
    }
    if (!sections_.codeOpen) {
        if (!sections_.subroutineOpen) {
            const std::string_view trimmed = text::trimBlanksLeft(line);
            if (!rescue_.looseCode &&
                (text::startsWith(trimmed, "'") || text::startsWith(trimmed, ".'"))) {
                rescue_.pendingComments.push_back(line);
                return;
            }
            openLooseCode();
        } else {
            mainHtml_.append(html::kTableEnd);
            mainHtml_.append(html::codeTableHead());
            sections_.codeOpen = true;
            sections_.localsOpen = false;
        }
    }
    // A dotted line without a flow keyword (a call on a lost object, an indented declaration)
    // is shown as the statement it is.
    statementRow_.append(line, flowKeywords_, mainHtml_,
                         StatementRow::DotLineWithoutKeyword::plainStatement);
}

void IdeRenderer::openLooseCode() {
    if (rescue_.looseCode) {
        // The same block goes on after its local variables.
        if (sections_.localsOpen) {
            mainHtml_.append(html::kTableEnd);
            sections_.localsOpen = false;
        }
    } else {
        separateMainBlock();
        if (!rescue_.pendingLocals.empty()) {
            mainHtml_.append(html::kLocalsSpacer);
            mainHtml_.append(html::localsHead());
            for (const std::string_view local : rescue_.pendingLocals) {
                appendLocalVariableRow(local);
            }
            mainHtml_.append(html::kTableEnd);
            rescue_.pendingLocals.clear();
        }
    }
    mainHtml_.append(html::codeTableHead());
    sections_.codeOpen = true;
    rescue_.looseCode = true;
    for (const std::string_view comment : rescue_.pendingComments) {
        statementRow_.append(comment, flowKeywords_, mainHtml_);
    }
    rescue_.pendingComments.clear();
    rescue_.lastFragment = Fragment::main;
}

}  // namespace codelark

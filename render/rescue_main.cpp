// What the second load does in the main fragment beyond the shared handlers: several program
// sets, variables without their program set, locals before any subroutine, and code outside
// subroutines, which the environment copies without its ".子程序 " line when only a few
// statements are selected.
#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "text/gb_text.h"

namespace codelark {

void IdeRenderer::beginRescuedProgramSet() {
    placePendingComments(Fragment::main);
    rescue_.pendingLocals.clear();
    // Each program set gets a table of its own, with its own variables header row.
    if (!mainHtml_.empty()) {
        separateMainBlock();
        sections_.subroutineOpen = false;
        sections_.programSetVarHeader = false;
    }
    rescue_.lastFragment = Fragment::main;
}

void IdeRenderer::beginLooseProgramSetVariables() {
    placePendingComments(Fragment::main);
    rescue_.pendingLocals.clear();
    rescue_.lastFragment = Fragment::main;
    if (!rescue_.programSetTableOpen) {
        // Variables copied without their program set row get a table of their own.
        separateMainBlock();
        mainHtml_.append(html::kGridTableOpen);
        sections_.programSetVarHeader = false;
        rescue_.programSetTableOpen = true;
    }
}

void IdeRenderer::leaveLooseCode() {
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
    rescue_.lastFragment = Fragment::main;
}

void IdeRenderer::onLooseLocalVariable() {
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

bool IdeRenderer::holdLooseComment(std::string_view line) {
    // Comments before code outside subroutines wait: they are nearly always the heading of what
    // follows them.
    const std::string_view trimmed = text::trimBlanksLeft(line);
    if (!rescue_.looseCode && (text::startsWith(trimmed, "'") || text::startsWith(trimmed, ".'"))) {
        rescue_.pendingComments.push_back(line);
        return true;
    }
    return false;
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

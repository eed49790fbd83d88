// Where the second load puts a block: a new block of the main fragment after whatever is open
// there, and comment lines met outside subroutines, which are nearly always the heading of what
// follows them and are therefore shown right above it.
#include "render/html_blocks.h"
#include "render/ide_renderer.h"

namespace codelark {

std::string& IdeRenderer::fragmentHtml(Fragment fragment) {
    switch (fragment) {
        case Fragment::globals:
            return globalsHtml_;
        case Fragment::dataTypes:
            return dataTypesHtml_;
        case Fragment::dll:
            return dllHtml_;
        case Fragment::constants:
            return constantsHtml_;
        case Fragment::images:
            return imagesHtml_;
        case Fragment::sounds:
            return soundsHtml_;
        case Fragment::main:
            break;
    }
    return mainHtml_;
}

bool IdeRenderer::closeFragmentTable(Fragment fragment) {
    bool* flags[2] = {nullptr, nullptr};
    switch (fragment) {
        case Fragment::globals:
            flags[0] = &rescue_.globalsOpen;
            break;
        case Fragment::dataTypes:
            flags[0] = &sections_.dataTypeOpen;
            flags[1] = &sections_.memberSeen;
            break;
        case Fragment::dll:
            flags[0] = &sections_.dllOpen;
            break;
        case Fragment::constants:
            flags[0] = &sections_.constantsOpen;
            break;
        case Fragment::images:
            flags[0] = &rescue_.imagesOpen;
            break;
        case Fragment::sounds:
            flags[0] = &rescue_.soundsOpen;
            break;
        case Fragment::main:
            break;
    }
    bool wasOpen = false;
    for (bool* flag : flags) {
        if (flag != nullptr) {
            wasOpen = wasOpen || *flag;
            *flag = false;
        }
    }
    return wasOpen;
}

void IdeRenderer::separateMainBlock() {
    if (!mainHtml_.empty()) {
        if (!mainHtml_.ends_with(html::kTableEnd)) {
            mainHtml_.append(html::kTableEnd);
        }
        mainHtml_.append(html::kBreak);
    }
    sections_.codeOpen = false;
    sections_.localsOpen = false;
    sections_.parameterHeader = false;
    rescue_.programSetTableOpen = false;
    rescue_.looseCode = false;
}

void IdeRenderer::enterFragment(Fragment fragment) {
    if (!rescuing()) {
        return;  // the first load gives each fragment its declarations alone
    }
    // A declaration of another fragment ends the code outside subroutines.
    if (rescue_.looseCode && !sections_.subroutineOpen &&
        (sections_.codeOpen || sections_.localsOpen)) {
        mainHtml_.append(html::kTableEnd);
        sections_.codeOpen = false;
        sections_.localsOpen = false;
    }
    rescue_.looseCode = false;
    rescue_.pendingLocals.clear();
    placePendingComments(fragment);
    rescue_.lastFragment = fragment;
}

void IdeRenderer::appendCommentTable(std::string& out) {
    out.append(html::codeTableHead());
    for (const std::string_view comment : rescue_.pendingComments) {
        statementRow_.append(comment, flowKeywords_, out);
    }
    out.append(html::kTableEnd);
    rescue_.pendingComments.clear();
}

void IdeRenderer::placePendingComments(Fragment fragment) {
    if (rescue_.pendingComments.empty()) {
        return;
    }
    // Comments above everything else (a file header, a heading on top of a snippet) stay on
    // top of the page, whatever they stand above.
    const bool preamble = mainHtml_.empty() && globalsHtml_.empty() && dataTypesHtml_.empty() &&
                          dllHtml_.empty() && constantsHtml_.empty() && imagesHtml_.empty() &&
                          soundsHtml_.empty();
    if (fragment == Fragment::main || preamble) {
        separateMainBlock();
        appendCommentTable(mainHtml_);
        rescue_.lastFragment = Fragment::main;
        return;
    }
    // A heading splits a shared table: the next declaration opens it again under the heading.
    std::string& out = fragmentHtml(fragment);
    if (closeFragmentTable(fragment)) {
        out.append(html::kTableEndBreak);
    } else if (!out.empty()) {
        out.append(html::kBreak);
    }
    appendCommentTable(out);
}

}  // namespace codelark

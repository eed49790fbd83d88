#include "clipboard/code_exchange.h"

#include <string>
#include <utility>

#include "editing/insertion_parent.h"
#include "editing/name_length.h"
#include "language/declaration_parser.h"
#include "library/node_kind.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::clipboard {

namespace {

// Blanks as the name field would show them: spaces, tabs and the full-width blank.
std::string_view trimNameBlanks(std::string_view line) {
    std::string_view previous;
    while (previous.size() != line.size()) {
        previous = line;
        line = text::trimBlanks(line);
        while (!line.empty() && line.front() == '\t') {
            line.remove_prefix(1);
        }
        while (!line.empty() && line.back() == '\t') {
            line.remove_suffix(1);
        }
    }
    return line;
}

}  // namespace

void copyCode(CommandContext& ws) {
    ws.ui.setClipboardText(ws.ui.codeText());
}

void pasteCode(CommandContext& ws) {
    std::string text = ws.ui.clipboardText();
    ws.ui.keepResponsive();
    // The shown node's record takes the pasted text at once, not at the next selection change,
    // so that the paste is a change of its own that can be taken back.
    ws.display.replaceShownCode(std::move(text));
}

bool pasteAsNewNode(CommandContext& ws, int kind) {
    if (kind != kDetectKind && !isValidNodeKind(kind)) {
        return false;
    }
    // The parent follows the selection as it was before the clipboard was read.
    const int parent = editing::insertionParent(ws.tree());
    const BusyScope busy(ws.ui);  // a large clipboard text takes a moment to convert and scan
    std::string text = ws.ui.clipboardText();
    ws.ui.keepResponsive();
    if (text.empty()) {
        ws.status.showMessage(GB("剪辑板为空，不能粘贴为新建项目！"));
        return false;
    }
    // A chosen kind still needs a declaration line: the name comes from it.
    const language::Declaration declaration = language::parseDeclaration(text, kind == kDetectKind);
    if (!declaration.found) {
        ws.status.showMessage(GB("剪辑板格式不正确，粘贴不成立！"));
        return false;
    }
    const int nodeKind = kind == kDetectKind ? nodeKindOf(*declaration.kind) : kind;

    // The display's write-back on the selection change commits with the new node.
    CodeLibrary::Command command(ws.library);
    TreeNode* node = ws.library.addNode(parent, declaration.name, nodeKind, text);
    if (node == nullptr) {
        return false;
    }
    ws.ui.keepResponsive();
    ws.tree().select(ws.tree().indexOf(node));
    editing::tellWhenNameIsCut(ws, declaration.name);
    return true;
}

std::string nameFromFirstLine(std::string_view text, std::size_t maxBytes) {
    while (!text.empty()) {
        const std::string_view line = text::firstLine(text);
        const std::string_view name = trimNameBlanks(line);
        if (!name.empty()) {
            return std::string(maxBytes > 0 ? text::truncateBytes(name, maxBytes) : name);
        }
        text.remove_prefix(line.size());
        // CR, LF or CR LF: neither byte occurs inside a double-byte character.
        if (!text.empty() && text.front() == '\r') {
            text.remove_prefix(1);
        }
        if (!text.empty() && text.front() == '\n') {
            text.remove_prefix(1);
        }
    }
    return {};
}

int pasteAsNamedNode(CommandContext& ws) {
    TreeModel& tree = ws.tree();
    // The parent follows the selection as it was before the clipboard was read.
    const int parent = editing::insertionParent(tree);
    if (parent < 0) {
        return -1;
    }
    const TreeNode* node = nullptr;
    {
        const BusyScope busy(ws.ui);
        const std::string text = ws.ui.clipboardText();
        ws.ui.keepResponsive();
        if (text.empty()) {
            ws.status.showMessage(GB("剪辑板为空，不能粘贴为新建项目！"));
            return -1;
        }
        const language::Declaration declaration = language::parseDeclaration(text, true);
        const int kind = declaration.found ? nodeKindOf(*declaration.kind) : kProgramSet;
        std::string name = declaration.found
                               ? declaration.name
                               : nameFromFirstLine(text, editing::nameFieldBytes(ws.store()));
        if (name.empty() && !declaration.found) {
            name = defaultNodeName(kind);
        }
        // The display's write-back on the selection change commits with the new node.
        CodeLibrary::Command command(ws.library);
        node = ws.library.addNode(parent, name, kind, text);
        if (node == nullptr) {
            return -1;
        }
        ws.ui.keepResponsive();
        tree.setExpanded(parent, true);
        tree.select(tree.indexOf(node));
        editing::tellWhenNameIsCut(ws, name);
    }
    // The name is rarely the one the user wants: it opens for typing at once.
    const int index = tree.indexOf(node);
    ws.ui.startLabelEdit(index);
    return index;
}

}  // namespace codelark::clipboard

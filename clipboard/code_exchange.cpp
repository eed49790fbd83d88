#include "clipboard/code_exchange.h"

#include <string>
#include <utility>

#include "clipboard/declaration_parser.h"
#include "editing/insertion_parent.h"
#include "editing/name_length.h"
#include "library/node_kind.h"
#include "text/gb_literal.h"

namespace codelark::clipboard {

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
    const Declaration declaration = parseDeclaration(text, kind == kDetectKind);
    if (!declaration.found) {
        ws.status.showMessage(GB("剪辑板格式不正确，粘贴不成立！"));
        return false;
    }
    const int nodeKind = kind == kDetectKind ? declaration.kind : kind;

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

}  // namespace codelark::clipboard

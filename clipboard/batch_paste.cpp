/*
 * Reads the clipboard's text, cuts it into declaration pieces of the chosen sort, and adds each
 * piece to the store as a record and then to the tree as a last child of the insertion parent
 * pointing at that record. All of this runs inside one CodeLibrary::Command. Every 5000 pieces a
 * progress report is shown and the window is given a chance to respond. The final message counts
 * the added pieces and any names that were too long for the name field.
 */
#include "clipboard/batch_paste.h"

#include <string>
#include <vector>

#include "editing/insertion_parent.h"
#include "editing/name_length.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::clipboard {

namespace {

// Tens of thousands of pieces take seconds: the window answers in between.
constexpr int kPiecesBetweenBreaths = 5000;

}  // namespace

// An empty clipboard returns 0 with a message, before the insertion parent is even looked up.
int batchPaste(CommandContext& ws, BatchSort sort) {
    const BusyScope busy(ws.ui);
    const std::string text = ws.ui.clipboardText();
    if (text.empty()) {
        ws.status.showMessage(GB("剪辑板为空，不能批量粘贴！"));
        return 0;
    }
    const int parentIndex = editing::insertionParent(ws.tree());
    const BatchSortInfo& info = batchSortInfo(sort);
    const std::vector<BatchPiece> pieces = cutBatch(text, sort);
    ws.ui.keepResponsive();

    int added = 0;
    int cutNames = 0;
    const std::size_t limit = editing::nameFieldBytes(ws.store());
    // With no node at the insertion parent nothing is added, but the closing message still reports
    // 0.
    if (TreeNode* parent = ws.tree().node(parentIndex)) {
        CodeLibrary::Command command(ws.library);
        const std::string parentText = text::fromInteger(parentIndex);
        const std::string kindText = text::fromInteger(info.kind);
        // Appending by handle: an ItemIndex lookup per node would renumber the tree each time.
        for (const BatchPiece& piece : pieces) {
            const int record = ws.store().addRecord({piece.name, parentText, kindText, piece.code});
            // The loop stops at the first record the store refuses; the nodes already added stay
            // in place.
            if (record <= 0) {
                break;  // no store open: nothing can be kept
            }
            ws.tree().appendChild(parent, piece.name, info.kind, record);
            // A limit of 0 turns this count off. With a 40-byte limit, a 50-byte name is counted
            // here and the closing message reports it through nameCutNotice.
            if (limit > 0 && piece.name.size() > limit) {
                ++cutNames;
            }
            // With 12000 pieces, progress is shown after 5000 and after 10000; nothing is shown
            // for the last 2000.
            if (++added % kPiecesBetweenBreaths == 0) {
                ws.ui.showProgress(static_cast<std::size_t>(added), pieces.size());
                ws.ui.keepResponsive();
            }
        }
        ws.tree().setExpanded(parentIndex, true);
    }
    ws.status.showMessage(GB("批量添加") + info.keyword + GB("完毕，共 ") +
                          text::fromInteger(added) + GB(" 个。") +
                          editing::nameCutNotice(ws.store(), cutNames));
    return added;
}

}  // namespace codelark::clipboard

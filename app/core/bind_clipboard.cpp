/*
 * Binds the clipboard and clip-area command ids to their actions on the workbench's workspace and
 * clip area. Every action captures the workbench by reference and fetches the workspace or clip
 * area when it runs. The workbench must therefore outlive the table.
 */
#include "app/core/command_bindings.h"
#include "app/core/workbench.h"
#include "clipboard/batch_paste.h"
#include "clipboard/clip_area_commands.h"
#include "clipboard/code_exchange.h"
#include "library/node_kind.h"

namespace codelark::app {

void bindClipboardCommands(CommandTable& table, Workbench& bench) {
    using namespace clipboard;
    table.bind(CommandId::CopyCode, [&bench] { copyCode(bench.workspace()); });
    table.bind(CommandId::PasteCode, [&bench] { pasteCode(bench.workspace()); });
    // The auto entry passes kDetectKind instead of a fixed kind index.
    table.bind(CommandId::PasteAsNewAuto,
               [&bench] { pasteAsNewNode(bench.workspace(), kDetectKind); });
    // Binds one command per node kind, 0 to kNodeKindCount - 1. `kind` is captured by value, so
    // each lambda keeps its own index.
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        table.bind(pasteAsCommand(kind),
                   [&bench, kind] { pasteAsNewNode(bench.workspace(), kind); });
    }
    // The three batch pastes differ only in the sort they pass.
    table.bind(CommandId::BatchPasteSubroutines,
               [&bench] { batchPaste(bench.workspace(), BatchSort::Subroutine); });
    table.bind(CommandId::BatchPasteDllCommands,
               [&bench] { batchPaste(bench.workspace(), BatchSort::DllCommand); });
    table.bind(CommandId::BatchPasteDataTypes,
               [&bench] { batchPaste(bench.workspace(), BatchSort::DataType); });
    table.bind(CommandId::AddToClipArea,
               [&bench] { addToClipArea(bench.workspace(), bench.clipArea()); });
    table.bind(CommandId::AddNodeToClipArea,
               [&bench] { addNodeToClipArea(bench.workspace(), bench.clipArea()); });
    table.bind(CommandId::ClipCopy,
               [&bench] { copyClipArea(bench.workspace(), bench.clipArea()); });
    table.bind(CommandId::ClipRemove, [&bench] { removeClipEntries(bench.clipArea()); });
    // Clearing also takes the UI, unlike the other clip-area actions.
    table.bind(CommandId::ClipClear, [&bench] { clearClipArea(bench.ui(), bench.clipArea()); });
    // The three selection commands differ only in the mode: all, none, or inverted.
    table.bind(CommandId::ClipSelectAll,
               [&bench] { selectClipEntries(bench.clipArea(), ClipSelection::All); });
    table.bind(CommandId::ClipSelectNone,
               [&bench] { selectClipEntries(bench.clipArea(), ClipSelection::None); });
    table.bind(CommandId::ClipInvertSelection,
               [&bench] { selectClipEntries(bench.clipArea(), ClipSelection::Invert); });
}

}  // namespace codelark::app

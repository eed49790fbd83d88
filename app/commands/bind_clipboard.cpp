/*
 * Binds the clipboard and clip-area commands to handlers that fetch the command context or the
 * clip area from the session each time they run, not when they are bound. Every lambda captures
 * the session by reference, so the session must outlive the table.
 */
#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "clipboard/batch_paste.h"
#include "clipboard/clip_area_commands.h"
#include "clipboard/code_exchange.h"
#include "library/node_kind.h"

namespace codelark::app {

void bindClipboardCommands(CommandTable& table, AppSession& session) {
    using namespace clipboard;
    table.bind(CommandId::CopyCode, [&session] { copyCode(session.commandContext()); });
    table.bind(CommandId::PasteCode, [&session] { pasteCode(session.commandContext()); });
    // kDetectKind lets the paste decide the kind itself, unlike the per-kind commands below.
    table.bind(CommandId::PasteAsNewAuto,
               [&session] { pasteAsNewNode(session.commandContext(), kDetectKind); });
    // One paste-as command for each kind from 0 to kNodeKindCount - 1; kind is captured by value,
    // so each handler keeps its own kind.
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        table.bind(pasteAsCommand(kind),
                   [&session, kind] { pasteAsNewNode(session.commandContext(), kind); });
    }
    table.bind(CommandId::PasteAsNewNamed,
               [&session] { pasteAsNamedNode(session.commandContext()); });
    table.bind(CommandId::BatchPasteSubroutines,
               [&session] { batchPaste(session.commandContext(), BatchSort::Subroutine); });
    table.bind(CommandId::BatchPasteDllCommands,
               [&session] { batchPaste(session.commandContext(), BatchSort::DllCommand); });
    table.bind(CommandId::BatchPasteDataTypes,
               [&session] { batchPaste(session.commandContext(), BatchSort::DataType); });
    table.bind(CommandId::AddToClipArea,
               [&session] { addToClipArea(session.commandContext(), session.clipArea()); });
    table.bind(CommandId::AddNodeToClipArea,
               [&session] { addNodeToClipArea(session.commandContext(), session.clipArea()); });
    table.bind(CommandId::ClipCopy,
               [&session] { copyClipArea(session.commandContext(), session.clipArea()); });
    // Removing and selecting act on the clip area alone and need no command context.
    table.bind(CommandId::ClipRemove, [&session] { removeClipEntries(session.clipArea()); });
    // Clearing is the only clip-area command that also gets the ui.
    table.bind(CommandId::ClipClear,
               [&session] { clearClipArea(session.ui(), session.clipArea()); });
    table.bind(CommandId::ClipSelectAll,
               [&session] { selectClipEntries(session.clipArea(), ClipSelection::All); });
    table.bind(CommandId::ClipSelectNone,
               [&session] { selectClipEntries(session.clipArea(), ClipSelection::None); });
    table.bind(CommandId::ClipInvertSelection,
               [&session] { selectClipEntries(session.clipArea(), ClipSelection::Invert); });
}

}  // namespace codelark::app

#include "app/core/command_bindings.h"
#include "app/core/workbench.h"
#include "clipboard/clip_area_commands.h"

namespace codelark::app {

void bindClipboardCommands(CommandTable& table, Workbench& bench) {
    using namespace clipboard;
    table.bind(CommandId::AddToClipArea,
               [&bench] { addToClipArea(bench.workspace(), bench.clipArea()); });
    table.bind(CommandId::AddNodeToClipArea,
               [&bench] { addNodeToClipArea(bench.workspace(), bench.clipArea()); });
    table.bind(CommandId::ClipCopy,
               [&bench] { copyClipArea(bench.workspace(), bench.clipArea()); });
    table.bind(CommandId::ClipRemove, [&bench] { removeClipEntries(bench.clipArea()); });
    table.bind(CommandId::ClipClear, [&bench] { clearClipArea(bench.ui(), bench.clipArea()); });
    table.bind(CommandId::ClipSelectAll,
               [&bench] { selectClipEntries(bench.clipArea(), ClipSelection::All); });
    table.bind(CommandId::ClipSelectNone,
               [&bench] { selectClipEntries(bench.clipArea(), ClipSelection::None); });
    table.bind(CommandId::ClipInvertSelection,
               [&bench] { selectClipEntries(bench.clipArea(), ClipSelection::Invert); });
}

}  // namespace codelark::app

#include <vector>

#include "app/core/command_bindings.h"
#include "app/core/store_faults.h"
#include "app/core/workbench.h"
#include "library/node_kind.h"

namespace codelark::app {

namespace {

// Every command that writes the library. Refused before it starts, so that no question is asked
// and no item moves on screen for a change that cannot be stored. A new command that writes the
// library joins with a line here.
std::vector<CommandId> writingCommands() {
    std::vector<CommandId> commands;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        commands.push_back(newNodeCommand(kind));
        commands.push_back(convertCommand(kind));
        commands.push_back(pasteAsCommand(kind));
    }
    commands.insert(
        commands.end(),
        {CommandId::PasteCode, CommandId::PasteAsNewAuto, CommandId::BatchPasteSubroutines,
         CommandId::BatchPasteDllCommands, CommandId::BatchPasteDataTypes, CommandId::DeleteNode,
         CommandId::MoveLeft, CommandId::MoveRight, CommandId::MoveUp, CommandId::MoveDown,
         CommandId::EditRemark, CommandId::RestoreBackup, CommandId::ChooseSyncFolder,
         CommandId::SyncNow, CommandId::ImportSources, CommandId::Undo, CommandId::Redo});
    return commands;
}

}  // namespace

void bindReadOnlyRefusals(CommandTable& table, Workbench& bench) {
    for (const CommandId command : writingCommands()) {
        table.wrap(command, [&bench](const CommandTable::Handler& inner) {
            if (bench.store().isReadOnly()) {
                bench.refuseWrite();
                return;
            }
            inner();
        });
    }
    if (auto renamed = std::move(bench.treeEvents().labelEdited)) {
        bench.treeEvents().labelEdited = [&bench, renamed = std::move(renamed)](
                                             int itemIndex, const std::string& text) {
            if (bench.store().isReadOnly()) {
                bench.refuseWrite();
                return;
            }
            renamed(itemIndex, text);
        };
    }
}

}  // namespace codelark::app

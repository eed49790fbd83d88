#include <vector>

#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "display/store_faults.h"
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
        {CommandId::PasteCode, CommandId::PasteAsNewAuto, CommandId::PasteAsNewNamed,
         CommandId::BatchPasteSubroutines, CommandId::BatchPasteDllCommands,
         CommandId::BatchPasteDataTypes, CommandId::DeleteNode, CommandId::MoveLeft,
         CommandId::MoveRight, CommandId::MoveUp, CommandId::MoveDown, CommandId::EditRemark,
         CommandId::RestoreBackup, CommandId::ChooseSyncFolder, CommandId::SyncNow,
         CommandId::ImportSources, CommandId::Undo, CommandId::Redo});
    return commands;
}

}  // namespace

void bindReadOnlyRefusals(CommandTable& table, AppSession& session) {
    for (const CommandId command : writingCommands()) {
        table.wrap(command, [&session](const CommandTable::Handler& inner) {
            if (session.store().isReadOnly()) {
                session.refuseWrite();
                return;
            }
            inner();
        });
    }
    if (auto renamed = std::move(session.treeEvents().labelEdited)) {
        session.treeEvents().labelEdited = [&session, renamed = std::move(renamed)](
                                               int itemIndex, const std::string& text) {
            if (session.store().isReadOnly()) {
                session.refuseWrite();
                return;
            }
            renamed(itemIndex, text);
        };
    }
}

}  // namespace codelark::app

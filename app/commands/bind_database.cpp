/*
 * Binds the four database commands: restoring a backup from the store path, two explanation
 * messages, and opening the program's directory through the window.
 */
#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "display/database_commands.h"

namespace codelark::app {

void bindDatabaseCommands(CommandTable& table, AppSession& session) {
    table.bind(CommandId::RestoreBackup,
               [&session] { restoreBackup(session.commandContext(), session.paths().storePath); });
    table.bind(CommandId::AboutRestore, [&session] { explainRestore(session.ui()); });
    table.bind(CommandId::ManualBackup, [&session] { explainManualBackup(session.ui()); });
    table.bind(CommandId::OpenProgramDirectory,
               [&session] { session.window().openDirectory(session.paths().directory); });
}

}  // namespace codelark::app

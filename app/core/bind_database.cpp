/*
 * Binds backup restore, the two explanation commands and opening the program directory. Each reads
 * the store path, UI, window or directory from the workbench when it runs.
 */
#include "app/core/command_bindings.h"
#include "app/core/database_commands.h"
#include "app/core/workbench.h"

namespace codelark::app {

void bindDatabaseCommands(CommandTable& table, Workbench& bench) {
    table.bind(CommandId::RestoreBackup,
               [&bench] { restoreBackup(bench.workspace(), bench.paths().storePath); });
    table.bind(CommandId::AboutRestore, [&bench] { explainRestore(bench.ui()); });
    table.bind(CommandId::ManualBackup, [&bench] { explainManualBackup(bench.ui()); });
    table.bind(CommandId::OpenProgramDirectory,
               [&bench] { openProgramDirectory(bench.window(), bench.paths().directory); });
}

}  // namespace codelark::app

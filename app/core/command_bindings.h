#pragma once
// Binds the commands of each subsystem to their handlers; one file each.

#include "app/core/command_table.h"

namespace codelark::app {

class Workbench;

/// About, exit, the view switches and keep-on-top.
void bindWindowCommands(CommandTable& table, Workbench& bench);
/// The four commands of "&S.数据库".
void bindDatabaseCommands(CommandTable& table, Workbench& bench);
/// Creating, renaming, converting, deleting, moving, navigating nodes and remarks.
void bindEditingCommands(CommandTable& table, Workbench& bench);
/// Copy and paste of code, batch paste and the clip area.
void bindClipboardCommands(CommandTable& table, Workbench& bench);
/// The find window and find next.
void bindSearchCommands(CommandTable& table, Workbench& bench);
/// The sync folder, sync now and the import of a folder of sources.
void bindFolderCommands(CommandTable& table, Workbench& bench);

/// Undo and redo; makes each command that changes the library (bound before) a step of the
/// undo history. Runs last.
void bindHistoryCommands(CommandTable& table, Workbench& bench);

/// In a library opened read-only, every command that writes it (bound before) is refused with
/// the status bar's word instead of running. Runs after the history, around its steps.
void bindReadOnlyRefusals(CommandTable& table, Workbench& bench);

inline void bindAllCommands(CommandTable& table, Workbench& bench) {
    bindWindowCommands(table, bench);
    bindDatabaseCommands(table, bench);
    bindEditingCommands(table, bench);
    bindClipboardCommands(table, bench);
    bindSearchCommands(table, bench);
    bindFolderCommands(table, bench);
    bindHistoryCommands(table, bench);
    bindReadOnlyRefusals(table, bench);
}

}  // namespace codelark::app

#pragma once
// Binds the commands of each subsystem to their handlers; one file each.

#include "app/commands/command_table.h"

namespace codelark::app {

class AppSession;

/// About, exit, the view switches and keep-on-top.
void bindWindowCommands(CommandTable& table, AppSession& session);
/// The four commands of "&S.数据库".
void bindDatabaseCommands(CommandTable& table, AppSession& session);
/// Creating, renaming, converting, deleting, moving, navigating nodes and remarks.
void bindEditingCommands(CommandTable& table, AppSession& session);
/// Copy and paste of code, batch paste and the clip area.
void bindClipboardCommands(CommandTable& table, AppSession& session);
/// The find window and find next.
void bindSearchCommands(CommandTable& table, AppSession& session);
/// The sync folder, sync now and the import of a folder of sources.
void bindFolderCommands(CommandTable& table, AppSession& session);

/// Undo and redo; makes each command that changes the library (bound before) a step of the
/// undo history. Runs last.
void bindHistoryCommands(CommandTable& table, AppSession& session);

/// In a library opened read-only, every command that writes it (bound before) is refused with
/// the status bar's word instead of running. Runs after the history, around its steps.
void bindReadOnlyRefusals(CommandTable& table, AppSession& session);

inline void bindAllCommands(CommandTable& table, AppSession& session) {
    bindWindowCommands(table, session);
    bindDatabaseCommands(table, session);
    bindEditingCommands(table, session);
    bindClipboardCommands(table, session);
    bindSearchCommands(table, session);
    bindFolderCommands(table, session);
    bindHistoryCommands(table, session);
    bindReadOnlyRefusals(table, session);
}

}  // namespace codelark::app

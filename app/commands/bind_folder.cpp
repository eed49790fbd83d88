/*
 * Binds choosing the sync folder, syncing now and importing a folder of sources; each handler
 * fetches the folder command parts from the session when it runs.
 */
#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "editing/insertion_parent.h"
#include "sync/folder_commands.h"
#include "text/gb_literal.h"

namespace codelark::app {

void bindFolderCommands(CommandTable& table, AppSession& session) {
    table.bind(CommandId::ChooseSyncFolder, [&session] {
        const sync::FolderCommandParts parts = session.folderCommandParts();
        // The picker starts at the sync folder currently read from the settings, and its result
        // goes straight to chooseSyncFolder.
        sync::chooseSyncFolder(parts, session.window().pickDirectory(
                                          GB("同步文件夹"), sync::syncFolderOf(parts.settings)));
    });
    table.bind(CommandId::SyncNow, [&session] {
        sync::syncWithFolder(session.folderCommandParts(), sync::SyncMoment::Command);
    });
    table.bind(CommandId::ImportSources, [&session] {
        // An empty start path is passed, so the picker opens without a preset folder.
        const std::filesystem::path chosen =
            session.window().pickDirectory(GB("从文件夹导入源码"), {});
        // Imported nodes go under the parent that insertionParent chooses from the current tree.
        sync::importSourceFolder(session.folderCommandParts(), chosen,
                                 editing::insertionParent(session.tree()));
    });
}

}  // namespace codelark::app

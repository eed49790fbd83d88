/*
 * Declares "&Q.扩展", holding the database submenu and the folder-sync commands, then About and
 * Exit. Handlers reach the store path, the settings and the window's directory picker through
 * CommandParts. The folder commands hand sync a FolderCommandParts, which folderCommandParts
 * builds from those parts.
 */
#include <filesystem>

#include "app/commands/declare_commands.h"
#include "app/commands/folder_parts.h"
#include "display/database_commands.h"
#include "editing/insertion_parent.h"
#include "sync/folder_commands.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

void declareDatabaseCommands(CommandDeclarations& d) {
    // The parent is Extensions, so declareProgramCommands must declare that submenu before this
    // call.
    d.submenu(SubmenuId::Database, SubmenuId::Extensions, GB("&S.数据库"));
    // The restore replaces the whole store: the undo steps no longer fit it.
    d.command(CommandId::RestoreBackup, "RestoreBackup")
        .menu(SubmenuId::Database, GB("&Z.自动恢复备份"))
        .writes()
        .run([](CommandParts& p) {
            // Sampled before the restore, so the message appears only when steps existed and the
            // restore left both sides empty. Example: one undoable step before the restore and
            // none after.
            const bool hadSteps = p.history.canUndo() || p.history.canRedo();
            restoreBackup(p.context, p.storePath);
            if (hadSteps && !p.history.canUndo() && !p.history.canRedo()) {
                p.context.status.showMessage(GB("已恢复副本，撤销记录已清空。"));
            }
        });
    // Restoring's explanation, the manual backup and opening the directory are not marked as
    // writing, so they still run in a read-only library.
    d.command(CommandId::AboutRestore, "AboutRestore")
        .menu(SubmenuId::Database, GB("&G.关于自动恢复"))
        .run([](CommandParts& p) { explainRestore(p.context.ui); });
    d.separator(SubmenuId::Database);
    d.command(CommandId::ManualBackup, "ManualBackup")
        .menu(SubmenuId::Database, GB("&S.手动备份\\恢复..."))
        .run([](CommandParts& p) { explainManualBackup(p.context.ui); });
    d.separator(SubmenuId::Database);
    d.command(CommandId::OpenProgramDirectory, "OpenProgramDirectory")
        .menu(SubmenuId::Database, GB("&D.打开运行目录"))
        .run([](CommandParts& p) { p.window.openDirectory(p.programDirectory); });
}

void declareFolderCommands(CommandDeclarations& d) {
    d.command(CommandId::ChooseSyncFolder, "ChooseSyncFolder")
        .menu(SubmenuId::Extensions, GB("同步文件夹..."))
        .writes()
        .run([](CommandParts& p) {
            // syncFolderOf(p.settings) gives the picker its starting folder, and what the picker
            // returns goes straight to chooseSyncFolder.
            const sync::FolderCommandParts parts = folderCommandParts(p);
            sync::chooseSyncFolder(
                parts, p.window.pickDirectory(GB("同步文件夹"), sync::syncFolderOf(p.settings)));
        });
    d.command(CommandId::SyncNow, "SyncNow")
        .menu(SubmenuId::Extensions, GB("立即同步"))
        .writes()
        .run([](CommandParts& p) {
            sync::syncWithFolder(folderCommandParts(p), sync::SyncMoment::Command);
        });
    d.separator(SubmenuId::Extensions);
    d.command(CommandId::ImportSources, "ImportSources")
        .menu(SubmenuId::Extensions, GB("从文件夹导入源码..."))
        .writes()
        .run([](CommandParts& p) {
            // Here the picker starts from an empty path, and the import goes under the parent that
            // insertionParent picks from the current tree.
            const std::filesystem::path chosen = p.window.pickDirectory(GB("从文件夹导入源码"), {});
            sync::importSourceFolder(folderCommandParts(p), chosen,
                                     editing::insertionParent(p.context.tree()));
        });
}

}  // namespace

// The calls follow the menu's order: the Extensions submenu, its database part, a separator, the
// folder part, then About and Exit at the top level.
void declareProgramCommands(CommandDeclarations& d) {
    using M = KeyModifier;
    d.submenu(SubmenuId::Extensions, SubmenuId::None, GB("&Q.扩展"));
    declareDatabaseCommands(d);
    d.separator(SubmenuId::Extensions);
    declareFolderCommands(d);
    d.separator(SubmenuId::None);

    // F1 runs it from the tree. The text comes from the display and is shown with no message icon.
    d.command(CommandId::About, "About")
        .menu(SubmenuId::None, GB("&G.关于"))
        .keyGap(11)
        .keys({{M::None, vk::kF1}})
        .icon(28)
        .toolButton(31, GB("关于信息"))
        .run([](CommandParts& p) {
            p.context.ui.showMessage(p.context.display.aboutText(), MessageIcon::None);
        });
    d.separator(SubmenuId::None);
    // Alt + F4 is the platform's: it closes the window as this command does.
    d.command(CommandId::Exit, "Exit")
        .menu(SubmenuId::None, GB("&T.退出程序"))
        .keyGap(8)
        .shownKey({M::Alt, vk::kF4})
        .icon(29)
        .toolButton(32, GB("退出程序"))
        .run([](CommandParts& p) { p.window.closeWindow(); });
}

}  // namespace codelark::app

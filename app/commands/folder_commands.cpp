/*
 * Syncs the library with a folder on disk, imports a folder of sources, and binds both to their
 * commands. The sync folder is stored in the settings as GB text and converted back to a path
 * through UTF-8 on each read. A sync writes the text view's edit into its node (except at close)
 * and keeps that node's id. It then syncs, reselects the node by id in the rebuilt tree, and
 * reports. Each failure is shown once: a failed library write is left to the session, and any
 * other error goes into a message.
 */
#include "app/commands/folder_commands.h"

#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "editing/insertion_parent.h"
#include "library/settings_keys.h"
#include "sync/folder_sync.h"
#include "sync/source_import.h"
#include "sync/sync_base.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace fs = std::filesystem;

namespace {

// Converts the path's UTF-8 bytes to GB text, the form the settings store.
std::string gbPath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(std::string(utf8.begin(), utf8.end()));
}

// Reverses gbPath: GB text becomes UTF-8, and the path is built from those bytes as a u8string.
fs::path pathOf(const std::string& gb) {
    const std::string utf8 = text::toUtf8(gb);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The text view's edit goes into its node's record, as a selection change would write it.
void writeBackShownNode(AppSession& session) {
    display::NodeDisplay& shown = session.nodeDisplay();
    // Nothing is written when no node is shown (record 0 or less) or the display is set to skip
    // its next write-back.
    if (shown.shownRecord() > 0 && !shown.skipsNextWriteBack()) {
        // The write-back runs while this library command object is alive; the object ends with the
        // block.
        CodeLibrary::Command command(session.library());
        shown.writeBack();
    }
}

void report(AppSession& session, const sync::SyncOutcome& outcome, SyncMoment moment) {
    UserInterface& ui = session.ui();
    if (!outcome.ok) {
        // Never a finished sync in the status bar once it failed, not even an earlier one's.
        if (moment != SyncMoment::Close) {
            session.status().showMessage(GB("同步失败。"));
        }
        // A write of the library that failed is reported by the session, as every such write.
        if (!session.store().hasWriteFailure()) {
            ui.showMessage(GB("与文件夹同步失败：") + text::fromUtf8(outcome.error),
                           MessageIcon::Warning);
        }
        return;
    }
    if (moment != SyncMoment::Close) {
        // Example: 2 taken from the folder, 3 written to it and 1 conflict fill the three counts
        // in that order.
        session.status().showMessage(
            GB("同步完成：从文件夹取回 ") + text::fromInteger(outcome.fromFolder) +
            GB(" 个，写入文件夹 ") + text::fromInteger(outcome.toFolder) + GB(" 个，冲突 ") +
            text::fromInteger(outcome.conflicts) + GB(" 个。"));
    }
    // The names of conflicting nodes are joined, each after a CRLF, so the message lists one per
    // line below its text.
    if (outcome.conflicts > 0) {
        std::string names;
        for (const sync::SyncStep& step : outcome.steps) {
            if (step.action == sync::SyncAction::Conflict) {
                names += "\r\n" + step.name;
            }
        }
        ui.showMessage(GB("以下节点在程序和文件夹中都被修改了。程序中的版本已保留，文件夹中的版本"
                          "另存为同级节点“名称 (同步冲突)”：") +
                           names,
                       MessageIcon::Information);
    }
}

}  // namespace

// An empty setting gives an empty path, which callers test to mean no folder is set.
fs::path syncFolderOf(AppSession& session) {
    const std::string chosen =
        session.settings().readSetting(keys::syncSection(), keys::syncFolder());
    return chosen.empty() ? fs::path() : pathOf(chosen);
}

void chooseSyncFolder(AppSession& session) {
    const fs::path chosen = session.window().pickDirectory(GB("同步文件夹"), syncFolderOf(session));
    // An empty path from the picker means the user cancelled, and the setting stays as it was.
    if (chosen.empty()) {
        return;
    }
    session.settings().writeSetting(keys::syncSection(), keys::syncFolder(), gbPath(chosen));
    // The new folder is synced at once with the Command moment.
    syncWithFolder(session, SyncMoment::Command);
}

void syncWithFolder(AppSession& session, SyncMoment moment) {
    const fs::path folder = syncFolderOf(session);
    // Without a folder, only the menu command tells the user; start and close return quietly.
    if (folder.empty()) {
        if (moment == SyncMoment::Command) {
            session.ui().showMessage(GB("还没有选择同步文件夹，请先使用菜单命令“同步文件夹...”。"),
                                     MessageIcon::Information);
        }
        return;
    }
    // No sync runs into a library that is closed or read-only.
    if (!session.store().isOpen() || session.store().isReadOnly()) {
        return;
    }
    // The busy state lasts until the function returns, so it covers both the sync and the report.
    const BusyScope busy(session.ui());
    std::string shownId;
    // At close, the edit is not written back and no shown id is kept, so shownId stays empty.
    if (moment != SyncMoment::Close) {
        writeBackShownNode(session);
        shownId = session.store().nodeId(session.nodeDisplay().shownRecord());
    }
    // The selection is read before the sync, which may rebuild the tree.
    const int selected = session.tree().selected();
    const sync::SyncOutcome outcome = sync::syncFolder(
        session.library(), folder, sync::syncBasePath(session.paths().storePath),
        moment == SyncMoment::Close ? CodeLibrary::kAllParentPositions : kParentPositionsPerPass);
    // Only the menu command reselects; start and close leave the tree as the sync left it.
    if (outcome.libraryChanged && moment == SyncMoment::Command) {
        // The tree was rebuilt: the node shown before is shown again, wherever it went.
        const int record = session.store().recordOfNodeId(shownId);
        // The default is item 0 when the root was selected before, else -1. A shown node found by
        // the scan replaces it: if shown record 42 sits at item 7 after the rebuild, item 7 is
        // selected.
        int item = selected == 0 ? 0 : -1;
        // The scan starts at item 1 and is skipped when the id maps to no record.
        for (int i = 1; record > 0 && i < session.tree().count(); ++i) {
            if (session.tree().value(i) == record) {
                item = i;
                break;
            }
        }
        session.tree().select(item);
    }
    report(session, outcome, moment);
}

void importSourceFolder(AppSession& session) {
    // The picker gets no starting directory; an empty result means the user cancelled.
    const fs::path chosen = session.window().pickDirectory(GB("从文件夹导入源码"), {});
    if (chosen.empty()) {
        return;
    }
    const BusyScope busy(session.ui());
    // The import goes under the insertion parent taken from the tree's current selection state.
    const int parent = editing::insertionParent(session.tree());
    const sync::SourceImportResult result = sync::importSources(
        session.library(), chosen, parent, false, [&session](int done, int total) {
            session.status().showMessage(GB("正在导入源码：") + text::fromInteger(done) + " / " +
                                         text::fromInteger(total));
            session.ui().showProgress(static_cast<std::size_t>(done),
                                      static_cast<std::size_t>(total));
            session.ui().keepResponsive();
        });
    if (!result.ok) {
        // A write of the library that failed is reported by the session, as every such write.
        if (!session.store().hasWriteFailure()) {
            session.ui().showMessage(GB("导入源码失败：") + text::fromUtf8(result.error),
                                     MessageIcon::Warning);
        }
        return;
    }
    // On success, the status bar gives the number of files read and nodes created.
    session.status().showMessage(GB("导入源码完毕：") + text::fromInteger(result.files) +
                                 GB(" 个文件，") + text::fromInteger(result.nodes) +
                                 GB(" 个节点。"));
}

// Each binding captures the session by reference, so the session must outlive the table.
void bindFolderCommands(CommandTable& table, AppSession& session) {
    table.bind(CommandId::ChooseSyncFolder, [&session] { chooseSyncFolder(session); });
    table.bind(CommandId::SyncNow, [&session] { syncWithFolder(session, SyncMoment::Command); });
    table.bind(CommandId::ImportSources, [&session] { importSourceFolder(session); });
}

}  // namespace codelark::app

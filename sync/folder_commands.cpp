/*
 * Carries the folder commands from the user's choice to the sync or import and back to the screen.
 * The sync folder is kept in the settings as GB18030 text, which gbPath and pathOf convert to and
 * from a filesystem path through UTF-8. syncWithFolder checks the folder and the store, writes
 * back the shown node, runs syncFolder and reselects the shown node. It then hands the outcome to
 * report, which fills the status bar and the message boxes. importSourceFolder runs importSources
 * with a progress callback and reports its counts the same way.
 */
#include "sync/folder_commands.h"

#include <string>

#include "library/settings_keys.h"
#include "sync/folder_sync.h"
#include "sync/source_import.h"
#include "sync/sync_base.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

std::string gbPath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(std::string(utf8.begin(), utf8.end()));
}

fs::path pathOf(const std::string& gb) {
    const std::string utf8 = text::toUtf8(gb);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// At Close the status bar is left alone whether the sync succeeded or failed; the failure message
// and the conflict list still appear.
void report(const FolderCommandParts& parts, const SyncOutcome& outcome, SyncMoment moment) {
    if (!outcome.ok) {
        // Never a finished sync in the status bar once it failed, not even an earlier one's.
        if (moment != SyncMoment::Close) {
            parts.status.showMessage(GB("同步失败。"));
        }
        // A write of the library that failed is reported by the session, as every such write.
        if (!parts.library.store().hasWriteFailure()) {
            // The outcome's error is UTF-8 and is converted to GB18030 before it joins the
            // message.
            parts.messages.showMessage(GB("与文件夹同步失败：") + text::fromUtf8(outcome.error),
                                       MessageIcon::Warning);
        }
        return;
    }
    if (moment != SyncMoment::Close) {
        parts.status.showMessage(GB("同步完成：从文件夹取回 ") +
                                 text::fromInteger(outcome.fromFolder) + GB(" 个，写入文件夹 ") +
                                 text::fromInteger(outcome.toFolder) + GB(" 个，冲突 ") +
                                 text::fromInteger(outcome.conflicts) + GB(" 个。"));
    }
    if (outcome.conflicts > 0) {
        std::string names;
        // Conflicting nodes are listed by name, each after a CRLF, taken from the steps marked
        // Conflict.
        for (const SyncStep& step : outcome.steps) {
            if (step.action == SyncAction::Conflict) {
                names += "\r\n" + step.name;
            }
        }
        parts.messages.showMessage(
            GB("以下节点在程序和文件夹中都被修改了。程序中的版本已保留，文件夹中的版本"
               "另存为同级节点“名称 (同步冲突)”：") +
                names,
            MessageIcon::Information);
    }
}

// The item that shows `record` in the rebuilt tree; the root when nothing was selected before,
// no item (-1) when the record is gone.
int itemShowing(TreeModel& tree, int record, int selectedBefore) {
    // The search starts at item 1, never matching item 0. A record of 0 or less finds nothing and
    // falls through to the choice between item 0 and no item.
    for (int i = 1; record > 0 && i < tree.count(); ++i) {
        if (tree.value(i) == record) {
            return i;
        }
    }
    return selectedBefore == 0 ? 0 : -1;
}

}  // namespace

fs::path syncFolderOf(const SettingsFile& settings) {
    const std::string chosen = settings.readSetting(keys::syncSection(), keys::syncFolder());
    // An empty setting means no folder; otherwise the stored GB18030 text is turned back into a
    // path.
    return chosen.empty() ? fs::path() : pathOf(chosen);
}

void chooseSyncFolder(const FolderCommandParts& parts, const fs::path& chosen) {
    if (chosen.empty()) {
        return;
    }
    // The choice is saved before the sync runs, because syncWithFolder reads the folder back
    // through syncFolderOf.
    parts.settings.writeSetting(keys::syncSection(), keys::syncFolder(), gbPath(chosen));
    syncWithFolder(parts, SyncMoment::Command);
}

void syncWithFolder(const FolderCommandParts& parts, SyncMoment moment) {
    const fs::path folder = syncFolderOf(parts.settings);
    if (folder.empty()) {
        if (moment == SyncMoment::Command) {
            parts.messages.showMessage(
                GB("还没有选择同步文件夹，请先使用菜单命令“同步文件夹...”。"),
                MessageIcon::Information);
        }
        return;
    }
    RecordStore& store = parts.library.store();
    // A store that is closed or read-only ends the call silently at every moment, unlike a missing
    // folder.
    if (!store.isOpen() || store.isReadOnly()) {
        return;
    }
    const BusyScope busy(parts.progress);
    std::string shownId;
    // The shown node's edit is written back and its identifier kept, so that recordOfNodeId can
    // find the node again after the sync; at Close none of this happens and shownId stays empty.
    if (moment != SyncMoment::Close && parts.writeBackShownNode) {
        shownId = store.nodeId(parts.writeBackShownNode());
    }
    TreeModel& tree = parts.library.tree();
    const int selected = tree.selected();
    // The base file path is derived from the store's path. At Close the sync gets
    // kAllParentPositions, at any other moment kParentPositionsPerPass.
    const SyncOutcome outcome = syncFolder(
        parts.library, folder, syncBasePath(parts.storePath),
        moment == SyncMoment::Close ? CodeLibrary::kAllParentPositions : kParentPositionsPerPass);
    // Only the menu command moves the selection after a changed library; a result of -1 from
    // itemShowing means the node shown before is gone.
    if (outcome.libraryChanged && moment == SyncMoment::Command) {
        // The tree was rebuilt: the node shown before is shown again, wherever it went.
        tree.select(itemShowing(tree, store.recordOfNodeId(shownId), selected));
    }
    report(parts, outcome, moment);
}

void importSourceFolder(const FolderCommandParts& parts, const fs::path& chosen, int parentItem) {
    if (chosen.empty()) {
        return;
    }
    const BusyScope busy(parts.progress);
    const SourceImportResult result =
        importSources(parts.library, chosen, parentItem, false, [&parts](int done, int total) {
            parts.status.showMessage(GB("正在导入源码：") + text::fromInteger(done) + " / " +
                                     text::fromInteger(total));
            parts.progress.showProgress(static_cast<std::size_t>(done),
                                        static_cast<std::size_t>(total));
            parts.progress.keepResponsive();
        });
    if (!result.ok) {
        // A write of the library that failed is reported by the session, as every such write.
        if (!parts.library.store().hasWriteFailure()) {
            parts.messages.showMessage(GB("导入源码失败：") + text::fromUtf8(result.error),
                                       MessageIcon::Warning);
        }
        return;
    }
    // Success shows the number of files read and of nodes made.
    parts.status.showMessage(GB("导入源码完毕：") + text::fromInteger(result.files) +
                             GB(" 个文件，") + text::fromInteger(result.nodes) + GB(" 个节点。"));
}

}  // namespace codelark::sync

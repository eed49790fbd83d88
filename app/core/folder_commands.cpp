/*
 * Carries out the folder commands: choosing a sync folder, syncing the library with it, and
 * importing a folder of sources. The chosen folder is kept in the settings file as GB18030 text
 * and is turned back into a path on each read. syncWithFolder writes the text view back into its
 * record, runs sync::syncFolder, selects the shown node again if the tree was rebuilt, and then
 * report turns the outcome into a warning, a status line or a conflict list. The moment (Command,
 * Start, Close) decides which messages appear and how much work one pass does.
 */
#include "app/core/folder_commands.h"

#include "app/core/command_bindings.h"
#include "app/core/settings_keys.h"
#include "app/core/workbench.h"
#include "editing/insertion_parent.h"
#include "sync/folder_sync.h"
#include "sync/source_import.h"
#include "sync/sync_base.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace fs = std::filesystem;

namespace {

// Settings hold GB18030 text, so the path's UTF-8 form is converted to GB18030 for writing; pathOf
// below does the reverse for reading.
std::string gbPath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(std::string(utf8.begin(), utf8.end()));
}

fs::path pathOf(const std::string& gb) {
    const std::string utf8 = text::toUtf8(gb);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The text view's edit goes into its node's record, as a selection change would write it.
void writeBackShownNode(Workbench& bench) {
    DisplayState& display = bench.display();
    // Record 0 means the root or no selection. suppressWriteBack is set when a delete asks for
    // nothing to be written.
    if (display.shownRecord > 0 && !display.suppressWriteBack) {
        CodeLibrary::Command command(bench.library());
        bench.store().goTo(display.shownRecord);
        bench.store().writeText(kFieldCode, bench.ui().codeText());
    }
}

// A failed sync shows the warning and nothing else. At Close the status count is skipped, but
// conflicts are still listed. Example: fromFolder 3, toFolder 1, conflicts 0 gives "同步完成：从文件夹取回 3
// 个，写入文件夹 1 个，冲突 0 个。" and no dialog.
void report(Workbench& bench, const sync::SyncOutcome& outcome, SyncMoment moment) {
    UserInterface& ui = bench.ui();
    if (!outcome.ok) {
        ui.showMessage(GB("与文件夹同步失败：") + text::fromUtf8(outcome.error),
                       MessageIcon::Warning);
        return;
    }
    if (moment != SyncMoment::Close) {
        bench.status().showMessage(GB("同步完成：从文件夹取回 ") +
                                   text::fromInteger(outcome.fromFolder) + GB(" 个，写入文件夹 ") +
                                   text::fromInteger(outcome.toFolder) + GB(" 个，冲突 ") +
                                   text::fromInteger(outcome.conflicts) + GB(" 个。"));
    }
    if (outcome.conflicts > 0) {
        std::string names;
        for (const sync::SyncStep& step : outcome.steps) {
            if (step.action == sync::SyncAction::Conflict) {
                // Each name is preceded by CRLF, so every name, including the first, starts on its
                // own line below the explanation.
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

fs::path syncFolderOf(Workbench& bench) {
    const std::string chosen =
        bench.settings().readSetting(keys::syncSection(), keys::syncFolder());
    // An empty setting means no folder has been chosen yet, and callers test for the empty path.
    return chosen.empty() ? fs::path() : pathOf(chosen);
}

void chooseSyncFolder(Workbench& bench) {
    const fs::path chosen = bench.window().pickDirectory(GB("同步文件夹"), syncFolderOf(bench));
    // A cancelled dialog leaves the stored folder unchanged.
    if (chosen.empty()) {
        return;
    }
    bench.settings().writeSetting(keys::syncSection(), keys::syncFolder(), gbPath(chosen));
    // The sync starts at once as a Command, so the missing-folder note, the counts and any failure
    // are all shown.
    syncWithFolder(bench, SyncMoment::Command);
}

void syncWithFolder(Workbench& bench, SyncMoment moment) {
    const fs::path folder = syncFolderOf(bench);
    if (folder.empty()) {
        // Only an explicit command complains about the missing folder; at Start and Close this
        // stays silent.
        if (moment == SyncMoment::Command) {
            bench.ui().showMessage(GB("还没有选择同步文件夹，请先使用菜单命令“同步文件夹...”。"),
                                   MessageIcon::Information);
        }
        return;
    }
    // A closed store or a read-only library is skipped without any message, at every moment.
    if (!bench.store().isOpen() || bench.store().isReadOnly()) {
        return;
    }
    const BusyScope busy(bench.ui());
    std::string shownId;
    // At Close, closeDown has already stored the edited code before it calls this, and no node is
    // reselected afterwards.
    if (moment != SyncMoment::Close) {
        writeBackShownNode(bench);
        // The node id is kept rather than the record number or tree index, because the sync may
        // rebuild the tree; recordOfNodeId maps it back afterwards.
        shownId = bench.store().nodeId(bench.display().shownRecord);
    }
    const int selected = bench.tree().selected();
    const sync::SyncOutcome outcome = sync::syncFolder(
        bench.library(), folder, sync::syncBasePath(bench.paths().storePath),
        moment == SyncMoment::Close ? CodeLibrary::kAllParentPositions : kParentPositionsPerPass);
    if (outcome.libraryChanged && moment == SyncMoment::Command) {
        // The tree was rebuilt: the node shown before is shown again, wherever it went.
        const int record = bench.store().recordOfNodeId(shownId);
        // A selected root stays selected; otherwise the default is -1 (nothing selected) until the
        // node is found. Example: if the shown record now sits at item 7, the tree selects 7. A
        // record of 0 or less skips the loop.
        int item = selected == 0 ? 0 : -1;
        // Item 0 is the root, so the search starts at item 1.
        for (int i = 1; record > 0 && i < bench.tree().count(); ++i) {
            if (bench.tree().value(i) == record) {
                item = i;
                break;
            }
        }
        bench.tree().select(item);
    }
    report(bench, outcome, moment);
}

void importSourceFolder(Workbench& bench) {
    // No start directory is offered here, unlike the sync folder dialog.
    const fs::path chosen = bench.window().pickDirectory(GB("从文件夹导入源码"), {});
    if (chosen.empty()) {
        return;
    }
    const BusyScope busy(bench.ui());
    // Imported nodes go under the parent that editing::insertionParent derives from the tree.
    const int parent = editing::insertionParent(bench.tree());
    const sync::SourceImportResult result =
        sync::importSources(bench.library(), chosen, parent, false, [&bench](int done, int total) {
            bench.status().showMessage(GB("正在导入源码：") + text::fromInteger(done) + " / " +
                                       text::fromInteger(total));
            bench.ui().showProgress(static_cast<std::size_t>(done),
                                    static_cast<std::size_t>(total));
            bench.ui().keepResponsive();
        });
    // On failure only the warning appears, with the error converted from UTF-8; the summary is
    // skipped.
    if (!result.ok) {
        bench.ui().showMessage(GB("导入源码失败：") + text::fromUtf8(result.error),
                               MessageIcon::Warning);
        return;
    }
    bench.status().showMessage(GB("导入源码完毕：") + text::fromInteger(result.files) +
                               GB(" 个文件，") + text::fromInteger(result.nodes) + GB(" 个节点。"));
}

void bindFolderCommands(CommandTable& table, Workbench& bench) {
    table.bind(CommandId::ChooseSyncFolder, [&bench] { chooseSyncFolder(bench); });
    table.bind(CommandId::SyncNow, [&bench] { syncWithFolder(bench, SyncMoment::Command); });
    table.bind(CommandId::ImportSources, [&bench] { importSourceFolder(bench); });
}

}  // namespace codelark::app

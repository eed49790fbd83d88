// The folder commands as the window runs them: the sync folder kept in the settings, what the
// user is told before, during and after a sync or an import, the text view's edit stored first,
// and the shown node selected again after the tree reloads.
#include <gtest/gtest.h>

#include <functional>

#include "library/settings_keys.h"
#include "sync/folder_commands.h"
#include "tests/support/fake_user_interface.h"
#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// Wires a synced library, a fake user interface, a status bar on that interface and the library's
// settings file into the parts the folder commands take. shownRecord is what the text view's
// write-back reports, and writeBacks counts how often it is called.
struct FolderCommandsCase {
    TempDir dir;
    SyncedLibrary lib{dir / "library"};
    fs::path folder = dir / "folder";
    FakeUserInterface ui;
    StatusBar status{ui};
    SettingsFile settings{dir / "library" / "Codelark.ini"};
    int shownRecord = 0;
    int writeBacks = 0;

    sync::FolderCommandParts parts() {
        return {.library = lib.library,
                .settings = settings,
                .messages = ui,
                .progress = ui,
                .status = status,
                .storePath = lib.edb(),
                .writeBackShownNode = [this] {
                    ++writeBacks;
                    return shownRecord;
                }};
    }
    // Sync and import results are read from the third status pane.
    std::string statusText() const { return utf8(ui.statusTexts[2]); }
};

TEST(FolderCommands, WithoutAFolderOnlyTheMenuCommandSaysSo) {
    FolderCommandsCase c;
    c.lib.add(0, "one", kSubroutine, ".子程序 one\r\n");
    // At start and at close a library without a sync folder stays silent. Only the menu command
    // shows the message, and none of the three calls writes back the text view.
    sync::syncWithFolder(c.parts(), sync::SyncMoment::Start);
    sync::syncWithFolder(c.parts(), sync::SyncMoment::Close);
    EXPECT_TRUE(c.ui.messages.empty());
    sync::syncWithFolder(c.parts(), sync::SyncMoment::Command);
    ASSERT_EQ(c.ui.messages.size(), 1U);
    EXPECT_EQ(utf8(c.ui.messages[0].text),
              "还没有选择同步文件夹，请先使用菜单命令“同步文件夹...”。");
    EXPECT_EQ(c.writeBacks, 0);
    EXPECT_FALSE(fs::exists(c.folder));
}

TEST(FolderCommands, ChoosingAFolderKeepsItAndSyncsAtOnce) {
    FolderCommandsCase c;
    c.lib.add(0, "one", kSubroutine, ".子程序 one\r\n");
    c.lib.add(0, "two", kSubroutine, ".子程序 two\r\n");
    // An empty path stands for a cancelled picker: nothing is stored and no folder is created.
    sync::chooseSyncFolder(c.parts(), {});  // the user cancelled the picker
    EXPECT_TRUE(sync::syncFolderOf(c.settings).empty());
    EXPECT_FALSE(fs::exists(c.folder));

    const fs::path chinese = c.dir / "同步";
    sync::chooseSyncFolder(c.parts(), chinese);
    EXPECT_EQ(sync::syncFolderOf(c.settings), chinese);
    // Reading the value back through a new SettingsFile on the same path shows it reached the
    // disk, stored as gb of the path string.
    EXPECT_EQ(SettingsFile(c.dir / "library" / "Codelark.ini")
                  .readSetting(keys::syncSection(), keys::syncFolder()),
              gb(chinese.string()));
    EXPECT_EQ(readBytes(chinese / "one.e.txt"), ".子程序 one\r\n");
    // The choice itself runs one sync: two files are written to the folder and nothing comes back,
    // which gives one write-back and one busy period that has already ended.
    EXPECT_EQ(c.statusText(), "同步完成：从文件夹取回 0 个，写入文件夹 2 个，冲突 0 个。");
    EXPECT_EQ(c.writeBacks, 1);
    EXPECT_TRUE(c.ui.messages.empty());
    EXPECT_EQ(c.ui.busyDepth, 0);
    EXPECT_EQ(c.ui.busyCalls, 1);
}

TEST(FolderCommands, TheShownNodeIsSelectedAgainAfterTheTreeReloads) {
    FolderCommandsCase c;
    c.lib.add(0, "one", kSubroutine, ".子程序 one\r\n");
    const int two = c.lib.add(0, "two", kSubroutine, ".子程序 two\r\n");
    sync::chooseSyncFolder(c.parts(), c.folder);
    writeBytes(c.folder / "aaa.e.txt", ".子程序 aaa\r\n");  // comes first: every item moves
    // The shown record is two's record value, so it can be found again after the indexes shift.
    c.shownRecord = c.lib.tree.value(two);
    c.lib.tree.select(two);
    sync::syncWithFolder(c.parts(), sync::SyncMoment::Command);
    EXPECT_EQ(c.statusText(), "同步完成：从文件夹取回 1 个，写入文件夹 0 个，冲突 0 个。");
    ASSERT_NE(c.lib.find("aaa"), -1);
    // The selection is restored by record, not by the old index: two is selected again even though
    // aaa moved it.
    EXPECT_EQ(c.lib.tree.selected(), c.lib.find("two"));
    EXPECT_EQ(c.lib.tree.value(c.lib.tree.selected()), c.shownRecord);
}

TEST(FolderCommands, AtCloseNothingIsWrittenBackNorShownButConflictsAreNamed) {
    FolderCommandsCase c;
    c.lib.add(0, "one", kSubroutine, ".子程序 one\r\n");
    sync::chooseSyncFolder(c.parts(), c.folder);
    c.lib.setCode("one", ".子程序 one\r\n返回 (1)\r\n");
    // Both sides change one after the choice's sync, which makes a conflict.
    writeBytes(c.folder / "one.e.txt", ".子程序 one\r\n返回 (2)\r\n");
    // The pane is cleared so the check below shows that the close sync leaves it empty.
    c.ui.statusTexts[2].clear();
    sync::syncWithFolder(c.parts(), sync::SyncMoment::Close);
    EXPECT_EQ(c.writeBacks, 1);  // only the choice's own sync
    EXPECT_EQ(c.statusText(), "");
    ASSERT_EQ(c.ui.messages.size(), 1U);
    EXPECT_EQ(utf8(c.ui.messages[0].text),
              "以下节点在程序和文件夹中都被修改了。程序中的版本已保留，文件夹中的版本另存为同级"
              "节点“名称 (同步冲突)”：\r\none");
    // A conflict at close is reported as information rather than as a warning.
    EXPECT_EQ(c.ui.messages[0].icon, MessageIcon::Information);
}

TEST(FolderCommands, AFailedSyncSaysSoInTheStatusBarAndAMessage) {
    FolderCommandsCase c;
    c.lib.add(0, "one", kSubroutine, ".子程序 one\r\n");
    // A regular file at the folder's path makes the sync that follows the choice fail.
    writeBytes(c.folder, "a file where the folder should be");
    sync::chooseSyncFolder(c.parts(), c.folder);
    EXPECT_EQ(c.statusText(), "同步失败。");
    ASSERT_EQ(c.ui.messages.size(), 1U);
    // The failure message begins with the sync-failure prefix and carries a warning icon.
    EXPECT_EQ(utf8(c.ui.messages[0].text).rfind("与文件夹同步失败：", 0), 0U);
    EXPECT_EQ(c.ui.messages[0].icon, MessageIcon::Warning);
}

TEST(FolderCommands, ImportAddsTheSourcesUnderTheGivenParentAndCounts) {
    FolderCommandsCase c;
    const int folderItem = c.lib.add(0, "F", kFolder);
    const fs::path sources = c.dir / "sources";
    fs::create_directories(sources);
    writeBytes(sources / "a.txt", ".子程序 甲\r\n");
    writeBytes(sources / "b.txt", ".子程序 乙\r\n");
    // A cancelled picker adds no children and never shows the busy state.
    sync::importSourceFolder(c.parts(), {}, folderItem);  // the user cancelled the picker
    EXPECT_TRUE(c.lib.children(folderItem).empty());
    EXPECT_EQ(c.ui.busyCalls, 0);

    sync::importSourceFolder(c.parts(), sources, folderItem);
    // The chosen folder becomes one child named after it, holding one node per file. The status
    // counts 2 files and 3 nodes, the folder node included.
    EXPECT_EQ(c.lib.children(folderItem), std::vector<std::string>{"sources"});
    EXPECT_EQ(c.lib.children(c.lib.find("sources")).size(), 2U);
    EXPECT_EQ(c.statusText(), "导入源码完毕：2 个文件，3 个节点。");
    EXPECT_FALSE(c.ui.progress.empty());
    EXPECT_EQ(c.ui.busyDepth, 0);
    EXPECT_TRUE(c.ui.messages.empty());

    // A folder that does not exist ends in a message that begins with the import-failure prefix.
    sync::importSourceFolder(c.parts(), c.dir / "missing", folderItem);
    ASSERT_EQ(c.ui.messages.size(), 1U);
    EXPECT_EQ(utf8(c.ui.messages[0].text).rfind("导入源码失败：", 0), 0U);
}

}  // namespace
}  // namespace codelark::testing

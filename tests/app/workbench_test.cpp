/*
 * Drives Workbench against two fakes: a user interface that records the shown code, tab, status
 * texts and message boxes, and window controls that hold the layout and count close and
 * open-directory calls. start() runs the three start steps in order on a fresh temporary
 * directory, so Codelark.edb, Codelark.edt and Codelark.ini all begin absent. Most tests finish
 * with closeDown, which saves the layout and closes the store. They then inspect the files it
 * left, reopening the store with RecordStore and reading records by number from 1.
 */
#include "app/core/workbench.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/core/about_text.h"
#include "app/core/settings_keys.h"
#include "editing/delete_commands.h"
#include "tests/app/fake_window_controls.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;
using codelark::testing::gb;

class WorkbenchTest : public ::testing::Test {
protected:
    std::unique_ptr<Workbench> start() {
        auto bench = std::make_unique<Workbench>(pathsIn(dir.path()), ui, window);
        bench->openLibraryAtStart();
        bench->restoreSelection();
        bench->readSearchOptions();
        return bench;
    }
    std::string setting(const std::string& section, const std::string& key) {
        return SettingsFile(dir / "Codelark.ini").readSetting(section, key, "missing");
    }

    codelark::testing::TempDir dir;
    codelark::testing::FakeUserInterface ui;
    testing::FakeWindowControls window;
};

TEST_F(WorkbenchTest, FirstStartCreatesTheLibraryAndShowsTheRoot) {
    auto bench = start();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(fs::exists(dir / "Codelark.edb"));
    EXPECT_TRUE(fs::exists(dir / "Codelark.edt"));
    EXPECT_FALSE(fs::exists(dir / "Codelark.edb.bak"));  // nothing to copy at a first start
    EXPECT_EQ(ui.currentTab, 0);
    EXPECT_EQ(bench->tree().selected(), 0);
    EXPECT_EQ(ui.code, aboutText(dir.path()));
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：0"));

    // Publishing writes $ide.Html into the program directory; a later test checks that closing
    // deletes it again.
    EXPECT_TRUE(bench->publishPage());
    EXPECT_TRUE(fs::exists(dir / "$ide.Html"));
}

TEST_F(WorkbenchTest, SavedTabAndItemAreShownAndACopyIsMade) {
    {
        // This first session only creates the files and two nodes, A as item 1 and B as item 2, so
        // the second start has something to back up.
        auto bench = start();
        bench->library().addNode(0, "A", 2, "code A");
        bench->library().addNode(0, "B", 2, "code B");
        bench->closeDown(window.layout);
    }
    // The tab and item are written between the two sessions, so the second start must pick them up
    // from the file.
    SettingsFile settings(dir / "Codelark.ini");
    settings.writeInteger(keys::tabSection(), keys::currentItem(), 2);
    settings.writeInteger(keys::treeSection(), keys::currentItem(), 2);
    auto bench = start();
    EXPECT_TRUE(fs::exists(dir / "Codelark.edb.bak"));
    EXPECT_TRUE(fs::exists(dir / "Codelark.edt.bak"));
    EXPECT_EQ(ui.currentTab, 2);
    EXPECT_EQ(bench->tree().selected(), 2);
    EXPECT_EQ(ui.code, "code B");
}

// Item 7 doesn't exist in a tree holding only the root, so nothing is selected: selected() is -1,
// no code is ever set and the first status text stays empty.
TEST_F(WorkbenchTest, SavedItemBeyondTheLastSelectsNothing) {
    SettingsFile(dir / "Codelark.ini").writeInteger(keys::treeSection(), keys::currentItem(), 7);
    auto bench = start();
    EXPECT_EQ(bench->tree().selected(), -1);
    EXPECT_EQ(ui.code, "");
    EXPECT_EQ(ui.codeSets, 0);
    EXPECT_EQ(ui.statusTexts[0], "");
}

TEST_F(WorkbenchTest, ClosingSyncsPurgesClosesDeletesThePageAndSavesTheLayout) {
    auto bench = start();
    CodeLibrary& library = bench->library();
    library.addNode(0, "keep", 2, "k");
    library.addNode(0, "gone", 2, "g");
    bench->publishPage();
    // Node 2 is flagged deleted in the store and removed from the tree, but it stays in the file
    // until close.
    bench->store().goTo(2);
    bench->store().markDeleted();
    bench->tree().remove(2);
    window.layout.splitterLeft = 77;
    window.layout.window = {1, 2, 300, 400};

    bench->closeDown(window.layout);
    EXPECT_TRUE(bench->isClosed());
    EXPECT_FALSE(bench->store().isOpen());
    EXPECT_FALSE(fs::exists(dir / "$ide.Html"));
    EXPECT_EQ(setting(keys::layoutSection(), keys::splitterLeft()), "77");
    EXPECT_EQ(setting(keys::layoutSection(), keys::height()), "400");

    RecordStore store;
    ASSERT_TRUE(store.openStore(dir / "Codelark.edb", true));
    // Only one record remains and record 1 is "keep", so closing purged the flagged record rather
    // than leaving it marked. The root owns no record.
    EXPECT_EQ(store.recordCount(), 1);
    store.goTo(1);
    EXPECT_EQ(store.readText(kFieldName), "keep");
}

TEST_F(WorkbenchTest, ClosingTwiceRunsOnce) {
    auto bench = start();
    bench->closeDown(window.layout);
    // Removing the settings file between the two calls shows that the second closeDown writes
    // nothing.
    fs::remove(dir / "Codelark.ini");
    bench->closeDown(window.layout);
    EXPECT_FALSE(fs::exists(dir / "Codelark.ini"));
}

TEST_F(WorkbenchTest, PreloadedLibraryIsTakenAsOpenedAndItsWarningShownAtItsStep) {
    {
        auto bench = start();
        bench->library().addNode(0, "A", 2, "code A");
        bench->closeDown(window.layout);
    }
    // The preloader opens the library and makes the backup copies before any Workbench exists;
    // take() hands the library over once and yields null after that.
    LibraryPreloader preloader(pathsIn(dir.path()));
    Workbench bench(pathsIn(dir.path()), ui, window, preloader.take());
    EXPECT_TRUE(fs::exists(dir / "Codelark.edb.bak"));
    EXPECT_EQ(bench.tree().count(), 2);
    EXPECT_TRUE(preloader.take() == nullptr);
    // With a preloaded library, the start step neither warns nor reloads: the tree still holds the
    // root and A.
    bench.openLibraryAtStart();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(bench.tree().count(), 2);

    // A directory where no store can be made: the warning waits for the window's step.
    std::ofstream(dir / "file") << "x";
    // A path under a regular file cannot hold a store.
    const ProgramPaths nowhere = pathsIn(dir / "file");
    Workbench failed(nowhere, ui, window, openLibraryForStart(nowhere));
    EXPECT_TRUE(ui.messages.empty());
    failed.openLibraryAtStart();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, gb("数据库创建失败，请检查磁盘是否可用，或您是否有写出权限！"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    // After the failure the tree holds nothing, not even a root.
    EXPECT_TRUE(failed.tree().isEmpty());
}

// What was typed into the text view reaches the node it was loaded from, at a pause in typing
// and at close, and never a node it was not loaded from.
TEST_F(WorkbenchTest, EditedCodeIsStoredAtAPauseAndAtClose) {
    struct Case {
        const char* what;
        int select;        // the item shown while typing
        bool deleteFirst;  // delete the shown node after typing
        bool atClose;      // stored by closing rather than by the pause
        std::string codeA, codeB;
    };
    const Case cases[] = {
        {"pause", 1, false, false, "typed", "code B"},
        {"close", 2, false, true, "code A", "typed"},
        {"root shown", 0, false, true, "code A", "code B"},
        {"deleted node", 1, true, true, "", "code B"},
    };
    for (const Case& c : cases) {
        codelark::testing::TempDir caseDir;
        codelark::testing::FakeUserInterface caseUi;
        // Each case gets its own directory and interface so the stores don't mix; only the
        // fixture's window is shared.
        auto bench = std::make_unique<Workbench>(pathsIn(caseDir.path()), caseUi, window);
        bench->openLibraryAtStart();
        bench->library().addNode(0, "A", 2, "code A");
        bench->library().addNode(0, "B", 2, "code B");
        bench->tree().select(c.select);
        caseUi.code = "typed";
        // deleteNode runs after the typing, so the typed text must land neither on the deleted
        // node nor on its neighbour.
        if (c.deleteFirst) {
            editing::deleteNode(bench->workspace());
        }
        if (!c.atClose) {
            bench->storeEditedCode();
            caseUi.code = "typed after the pause";  // lost: a crash before the next pause
            // With shownRecord cleared, closing finds no shown record to store into, so A keeps
            // "typed" from the pause and the later text is dropped.
            bench->display().shownRecord = 0;
        }
        bench->closeDown(window.layout);
        bench.reset();
        RecordStore store;
        ASSERT_TRUE(store.openStore(caseDir / "Codelark.edb")) << c.what;
        std::vector<std::string> codes;
        // Records count from 1 and flagged records are skipped, so the deleted case lists only B.
        // Because the root has no record, the "root shown" case stores nothing.
        for (int k = 1; k <= store.recordCount(); ++k) {
            if (!store.isDeleted(k)) {
                store.goTo(k);
                codes.push_back(store.readText(kFieldCode));
            }
        }
        const std::vector<std::string> expected = c.deleteFirst
                                                      ? std::vector<std::string>{c.codeB}
                                                      : std::vector<std::string>{c.codeA, c.codeB};
        EXPECT_EQ(codes, expected) << c.what;
    }
}

TEST_F(WorkbenchTest, TabChosenIsStored) {
    auto bench = start();
    // The chosen tab reaches the settings file at once, without waiting for closeDown.
    bench->tabChosen(1);
    EXPECT_EQ(setting(keys::tabSection(), keys::currentItem()), "1");
}

TEST_F(WorkbenchTest, WindowCommands) {
    auto bench = start();
    CommandTable& commands = bench->commands();

    // About shows the same text that aboutText builds, in a box with no icon.
    EXPECT_TRUE(commands.run(CommandId::About));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, aboutText(dir.path()));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);

    // Each toggle flips its flag in the window's layout, so running it twice restores the flag.
    commands.run(CommandId::ToggleToolBar);
    EXPECT_FALSE(window.layout.toolBarShown);
    commands.run(CommandId::ToggleToolBar);
    EXPECT_TRUE(window.layout.toolBarShown);
    commands.run(CommandId::ToggleStatusBar);
    EXPECT_FALSE(window.layout.statusBarShown);
    commands.run(CommandId::KeepOnTop);
    EXPECT_TRUE(window.layout.keptOnTop);
    commands.run(CommandId::KeepOnTop);
    EXPECT_FALSE(window.layout.keptOnTop);

    // Exit goes through the window's close, counted once; OpenProgramDirectory opens the program
    // directory itself.
    commands.run(CommandId::Exit);
    EXPECT_EQ(window.closeCalls, 1);
    commands.run(CommandId::OpenProgramDirectory);
    EXPECT_EQ(window.openedDirectories, std::vector<fs::path>{dir.path()});
}

TEST_F(WorkbenchTest, AboutTextBeginsWithItsFixedParagraphAndNamesTheLibraryFolder) {
    const std::string about = aboutText(dir.path());
    const std::string first =
        gb("本工具是专为管理易语言代码而编写的，\r\n适用于易语言代码的收集、整理，"
           "并提供模拟易语言IDE环境显示代码的功能，是易语言代码管理的好帮手。\r\n\r\n");
    EXPECT_EQ(about.substr(0, first.size()), first);
    // The library folder's path appears somewhere after the fixed paragraph, in gb's form.
    EXPECT_NE(about.find(gb(dir.path().string())), std::string::npos);
}

}  // namespace
}  // namespace codelark::app

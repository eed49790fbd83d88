/*
 * Tests AppSession's life cycle in a temporary directory, with the fake interface and window from
 * AppSessionFixture. A first start creates the Codelark.edb and Codelark.edt store, and a later
 * start backs both up and restores the tab and tree item saved in Codelark.ini. closeDown stores
 * typed code, purges deleted records, deletes the published page and writes the layout, and a
 * second call does nothing. Other tests cover a library handed in already opened, window commands
 * and runCommand as the single entry into commands.
 */
#include "app/startup/app_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/startup/about_text.h"
#include "editing/delete_commands.h"
#include "library/settings_keys.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;
using codelark::testing::gb;

// start() also reads the search options that a bare fixture start leaves unread. setting() reads a
// key back from Codelark.ini and returns "missing" for an absent key, so an unwritten key differs
// from an empty one.
class AppSessionTest : public ::testing::Test, protected codelark::testing::AppSessionFixture {
protected:
    std::unique_ptr<AppSession> start() {
        auto session = AppSessionFixture::start();
        session->readSearchOptions();
        return session;
    }
    std::string setting(const std::string& section, const std::string& key) {
        return SettingsFile(dir / "Codelark.ini").readSetting(section, key, "missing");
    }
};

// At a first start the root (item 0) is selected, the code view holds the about text and the
// status bar counts no children.
TEST_F(AppSessionTest, FirstStartCreatesTheLibraryAndShowsTheRoot) {
    auto session = start();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(fs::exists(dir / "Codelark.edb"));
    EXPECT_TRUE(fs::exists(dir / "Codelark.edt"));
    EXPECT_FALSE(fs::exists(dir / "Codelark.edb.bak"));  // nothing to copy at a first start
    EXPECT_EQ(ui.currentTab, 0);
    EXPECT_EQ(session->tree().selected(), 0);
    EXPECT_EQ(ui.code, aboutText(dir.path()));
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：0"));

    // Publishing writes the page as $ide.Html into the library directory, and closing deletes it.
    EXPECT_TRUE(session->publishPage());
    EXPECT_TRUE(fs::exists(dir / "$ide.Html"));
}

// Node A becomes item 1 and B item 2, so saving item 2 must bring back "code B". The .bak copies
// appear because the store files already exist at this second start.
TEST_F(AppSessionTest, SavedTabAndItemAreShownAndACopyIsMade) {
    {
        auto session = start();
        session->library().addNode(0, "A", 2, "code A");
        session->library().addNode(0, "B", 2, "code B");
        session->closeDown(window.layout);
    }
    SettingsFile settings(dir / "Codelark.ini");
    settings.writeInteger(keys::tabSection(), keys::currentItem(), 2);
    settings.writeInteger(keys::treeSection(), keys::currentItem(), 2);
    auto session = start();
    EXPECT_TRUE(fs::exists(dir / "Codelark.edb.bak"));
    EXPECT_TRUE(fs::exists(dir / "Codelark.edt.bak"));
    EXPECT_EQ(ui.currentTab, 2);
    EXPECT_EQ(session->tree().selected(), 2);
    EXPECT_EQ(ui.code, "code B");
}

// Item 7 does not exist, so nothing is selected and the code view is never set (codeSets stays 0).
TEST_F(AppSessionTest, SavedItemBeyondTheLastSelectsNothing) {
    SettingsFile(dir / "Codelark.ini").writeInteger(keys::treeSection(), keys::currentItem(), 7);
    auto session = start();
    EXPECT_EQ(session->tree().selected(), -1);
    EXPECT_EQ(ui.code, "");
    EXPECT_EQ(ui.codeSets, 0);
    EXPECT_EQ(ui.statusTexts[0], "");
}

// Node 2 is flagged in the store and removed from the tree before closing. Reading the raw store
// afterwards finds one record, so the flagged record was purged and not just kept flagged. The
// saved height 400 is the fourth value of the window rectangle {1, 2, 300, 400}.
TEST_F(AppSessionTest, ClosingSyncsPurgesClosesDeletesThePageAndSavesTheLayout) {
    auto session = start();
    CodeLibrary& library = session->library();
    library.addNode(0, "keep", 2, "k");
    library.addNode(0, "gone", 2, "g");
    session->publishPage();
    session->store().markDeleted(2);
    session->tree().remove(2);
    window.layout.splitterLeft = 77;
    window.layout.window = {1, 2, 300, 400};

    session->closeDown(window.layout);
    EXPECT_TRUE(session->isClosed());
    EXPECT_FALSE(session->store().isOpen());
    EXPECT_FALSE(fs::exists(dir / "$ide.Html"));
    EXPECT_EQ(setting(keys::layoutSection(), keys::splitterLeft()), "77");
    EXPECT_EQ(setting(keys::layoutSection(), keys::height()), "400");

    RecordStore store;
    ASSERT_TRUE(store.openStore(dir / "Codelark.edb", true));
    EXPECT_EQ(store.recordCount(), 1);
    EXPECT_EQ(store.readText(1, kFieldName), "keep");
}

// The ini is removed between the two calls and is still absent after the second, so the second
// call wrote nothing.
TEST_F(AppSessionTest, ClosingTwiceRunsOnce) {
    auto session = start();
    session->closeDown(window.layout);
    fs::remove(dir / "Codelark.ini");
    session->closeDown(window.layout);
    EXPECT_FALSE(fs::exists(dir / "Codelark.ini"));
}

// The preloaded library goes to the constructor, so the tree already holds the root and A (count
// 2). take() then yields null, and openLibraryAtStart adds no node and shows no message.
TEST_F(AppSessionTest, PreloadedLibraryIsTakenAsOpenedAndItsWarningShownAtItsStep) {
    {
        auto session = start();
        session->library().addNode(0, "A", 2, "code A");
        session->closeDown(window.layout);
    }
    LibraryPreloader preloader(pathsIn(dir.path()));
    AppSession session(pathsIn(dir.path()), ui, window, preloader.take());
    EXPECT_TRUE(fs::exists(dir / "Codelark.edb.bak"));
    EXPECT_EQ(session.tree().count(), 2);
    EXPECT_TRUE(preloader.take() == nullptr);
    session.openLibraryAtStart();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(session.tree().count(), 2);

    // A directory where no store can be made: the warning waits for the window's step.
    std::ofstream(dir / "file") << "x";
    // The paths point inside a regular file, so no store can be made there. openLibraryForStart
    // fails silently, and the warning comes only from openLibraryAtStart.
    const ProgramPaths nowhere = pathsIn(dir / "file");
    AppSession failed(nowhere, ui, window, openLibraryForStart(nowhere));
    EXPECT_TRUE(ui.messages.empty());
    failed.openLibraryAtStart();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, gb("数据库创建失败，请检查磁盘是否可用，或您是否有写出权限！"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(failed.tree().isEmpty());
}

// What was typed into the text view reaches the node it was loaded from, at a pause in typing
// and at close, and never a node it was not loaded from.
TEST_F(AppSessionTest, EditedCodeIsStoredAtAPauseAndAtClose) {
    // Traces: "pause" stores "typed" into A. "close" stores it into B. "root shown" changes no
    // record because the root has none. "deleted node" leaves only B's original code among live
    // records.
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
        // Each case gets its own directory and fake interface, so its store starts with just A and
        // B.
        codelark::testing::TempDir caseDir;
        codelark::testing::FakeUserInterface caseUi;
        auto session = std::make_unique<AppSession>(pathsIn(caseDir.path()), caseUi, window);
        session->openLibraryAtStart();
        session->library().addNode(0, "A", 2, "code A");
        session->library().addNode(0, "B", 2, "code B");
        session->tree().select(c.select);
        caseUi.code = "typed";
        if (c.deleteFirst) {
            editing::deleteNode(session->commandContext());
        }
        // After the pause the shown node is forgotten, so the later text reaches no node when
        // closing.
        if (!c.atClose) {
            session->storeEditedCode();
            caseUi.code = "typed after the pause";  // lost: a crash before the next pause
            session->nodeDisplay().forgetShownNode();
        }
        session->closeDown(window.layout);
        // The session is destroyed before the store file is opened directly.
        session.reset();
        RecordStore store;
        ASSERT_TRUE(store.openStore(caseDir / "Codelark.edb")) << c.what;
        std::vector<std::string> codes;
        // Records are numbered from 1, and flagged records are skipped so a deleted node leaves no
        // entry.
        for (int k = 1; k <= store.recordCount(); ++k) {
            if (!store.isDeleted(k)) {
                codes.push_back(store.readText(k, kFieldCode));
            }
        }
        const std::vector<std::string> expected = c.deleteFirst
                                                      ? std::vector<std::string>{c.codeB}
                                                      : std::vector<std::string>{c.codeA, c.codeB};
        EXPECT_EQ(codes, expected) << c.what;
    }
}

// tabChosen writes the index at once, with no close needed.
TEST_F(AppSessionTest, TabChosenIsStored) {
    auto session = start();
    session->tabChosen(1);
    EXPECT_EQ(setting(keys::tabSection(), keys::currentItem()), "1");
}

// About shows its text with no icon. Each toggle flips one layout flag. Exit asks the window to
// close exactly once.
TEST_F(AppSessionTest, WindowCommands) {
    auto session = start();
    CommandTable& commands = session->commands();

    EXPECT_TRUE(commands.run(CommandId::About));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, aboutText(dir.path()));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);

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

    commands.run(CommandId::Exit);
    EXPECT_EQ(window.closeCalls, 1);
    commands.run(CommandId::OpenProgramDirectory);
    EXPECT_EQ(window.openedDirectories, std::vector<fs::path>{dir.path()});
}

// The one door: the command counts as running while it waits on its question, the window hears
// when the outermost one has ended, and once the session has closed nothing runs.
TEST_F(AppSessionTest, RunCommandIsTheDoorIntoEveryCommand) {
    // The bound About handler sees the command as running and starts KeepOnTop inside it. The
    // nested run still takes effect, but "ended" is heard once, after the outer command. After
    // closeDown neither command runs: seen stays empty and keptOnTop stays true instead of
    // toggling back.
    auto session = start();
    std::vector<std::string> seen;
    session->onCommandEnded([&] { seen.push_back("ended"); });
    session->commands().bind(CommandId::About, [&] {
        seen.push_back(session->isCommandRunning() ? "About running" : "About idle");
        session->runCommand(CommandId::KeepOnTop);
    });
    session->runCommand(CommandId::About);
    EXPECT_EQ(seen, (std::vector<std::string>{"About running", "ended"}));
    EXPECT_FALSE(session->isCommandRunning());
    EXPECT_TRUE(window.layout.keptOnTop);

    session->closeDown(window.layout);
    seen.clear();
    session->runCommand(CommandId::About);
    session->runCommand(CommandId::KeepOnTop);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(window.layout.keptOnTop);
}

// The directory path is converted with gb before searching, since the about text is GB-encoded.
TEST_F(AppSessionTest, AboutTextBeginsWithItsFixedParagraphAndNamesTheLibraryFolder) {
    const std::string about = aboutText(dir.path());
    const std::string first =
        gb("本工具是专为管理易语言代码而编写的，\r\n适用于易语言代码的收集、整理，"
           "并提供模拟易语言IDE环境显示代码的功能，是易语言代码管理的好帮手。\r\n\r\n");
    EXPECT_EQ(about.substr(0, first.size()), first);
    EXPECT_NE(about.find(gb(dir.path().string())), std::string::npos);
}

}  // namespace
}  // namespace codelark::app

// Commands on a store that cannot take a write: every file the program writes is held at zero
// bytes by the process's file-size limit, the way a full disk refuses the first byte. Each
// command must report the failure once, bring the tree and the text view back to what the store
// holds, and leave the files as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>

#include "app/startup/app_session.h"
#include "display/store_faults.h"
#include "editing/undo_history.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;
using codelark::testing::gb;

/// While it lives, no file of this process grows beyond `bytes` (writes past it fail, EFBIG).
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

std::string storedTree(const fs::path& edb) {
    codelark::testing::Library lib;
    return lib.library.openReadOnly(edb) ? codelark::testing::dumpTree(lib.library) : "not open";
}

class StoreFaultsTest : public ::testing::Test, protected codelark::testing::AppSessionFixture {
protected:
    void SetUp() override { build(); }

    /// A new library of three nodes, 夹 with 甲 and 乙, in place of the one there.
    void build() {
        if (session) {
            session->closeDown(window.layout);
            session.reset();
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                fs::remove_all(entry.path());
            }
        }
        session = open();
        CodeLibrary& library = session->library();
        CodeLibrary::Command command(library);
        library.addNode(0, gb("夹"), 0);
        library.addNode(1, gb("甲"), 2, gb(".子程序 甲\r\n"));
        library.addNode(1, gb("乙"), 2, gb(".子程序 乙\r\n"));
        session->tree().setExpanded(1, true);
    }

    std::unique_ptr<AppSession> session;
};

TEST_F(StoreFaultsTest, EveryFailedWriteIsReportedAndTheScreenShowsWhatIsStored) {
    const std::string big = gb(".子程序 大\r\n' ") + std::string(300000, 'x') + "\r\n";
    struct Case {
        const char* what;
        std::function<void(AppSession&, codelark::testing::FakeUserInterface&)> act;
        int shownAfter = 2;  // the item selected before, unless the user selected another
    };
    const Case cases[] = {
        {"new node", [](AppSession& b, auto&) { b.runCommand(CommandId::NewSubroutine); }},
        {"paste as new node",
         [&big](AppSession& b, auto& fake) {
             fake.clipboard = big;
             b.runCommand(CommandId::PasteAsNewAuto);
         }},
        {"rename",
         [](AppSession& b, auto&) {
             b.runCommand(CommandId::RenameNode, {.item = 2, .text = gb("改名")});
         }},
        {"delete", [](AppSession& b, auto&) { b.runCommand(CommandId::DeleteNode); }},
        {"move down", [](AppSession& b, auto&) { b.runCommand(CommandId::MoveDown); }},
        {"convert", [](AppSession& b, auto&) { b.runCommand(CommandId::ConvertToDllCommand); }},
        {"code edited, then another node selected",
         [](AppSession& b, auto& fake) {
             fake.code = gb(".子程序 甲改\r\n");
             b.tree().select(3);
         },
         3},
    };
    const fs::path edb = dir / "Codelark.edb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->tree().select(2);
        const std::string before = storedTree(edb);
        ui.messages.clear();
        {
            FileSizeLimit full(0);
            c.act(*session, ui);
            session->settleStoreFaults();  // after the events that are no command
        }
        ASSERT_EQ(ui.messages.size(), 1U);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(ui.messages[0].text.rfind(gb("保存失败：磁盘已满或不可写……"), 0), 0U);
        EXPECT_GT(ui.messages[0].text.size(), gb("保存失败：磁盘已满或不可写……").size() + 8);
        // The tree on screen, the files and a fresh read of them agree.
        EXPECT_EQ(codelark::testing::dumpTree(session->library()), before);
        EXPECT_EQ(storedTree(edb), before);
        const int shown = session->tree().selected();
        ASSERT_EQ(shown, c.shownAfter);
        EXPECT_EQ(ui.code, session->library().readItemField(shown, kFieldCode));
        EXPECT_FALSE(session->settleStoreFaults());  // reported once
    }
    // With room again the same commands store.
    session->tree().select(2);
    session->runCommand(CommandId::NewSubroutine);
    EXPECT_FALSE(session->settleStoreFaults());
    EXPECT_NE(storedTree(edb).find(codelark::testing::utf8(gb("新命令"))), std::string::npos);
}

TEST_F(StoreFaultsTest, ARefusedWriteOfAReadOnlyLibraryIsTheStatusBarsMessage) {
    session->closeDown(window.layout);
    ProgramPaths paths = pathsIn(dir.path());
    paths.readOnly = true;
    codelark::testing::FakeUserInterface readOnlyUi;
    AppSession readOnly(paths, readOnlyUi, window);
    readOnly.openLibraryAtStart();
    readOnly.tree().select(2);
    const std::string before = codelark::testing::dumpTree(readOnly.library());
    readOnly.runCommand(CommandId::NewSubroutine);
    EXPECT_EQ(readOnlyUi.statusTexts[2], readOnlyRefusalText());
    EXPECT_EQ(codelark::testing::dumpTree(readOnly.library()), before);
}

TEST_F(StoreFaultsTest, AnUndoOrRedoWhoseCommitFailsIsReportedAndNothingGetsOutOfStep) {
    struct Case {
        const char* what;
        std::function<void(AppSession&)> act;
    };
    const Case cases[] = {
        {"delete", [](AppSession& b) { b.runCommand(CommandId::DeleteNode); }},
        {"move down", [](AppSession& b) { b.runCommand(CommandId::MoveDown); }},
        {"rename",
         [](AppSession& b) {
             b.runCommand(CommandId::RenameNode, {.item = 2, .text = gb("改名")});
         }},
        {"new node", [](AppSession& b) { b.runCommand(CommandId::NewSubroutine); }},
        {"convert", [](AppSession& b) { b.runCommand(CommandId::ConvertToDllCommand); }},
    };
    const fs::path edb = dir / "Codelark.edb";
    const auto screenIsStore = [this, &edb] {
        EXPECT_EQ(codelark::testing::dumpTree(session->library()), storedTree(edb));
        const int shown = session->tree().selected();
        if (shown > 0) {
            EXPECT_EQ(ui.code, session->library().readItemField(shown, kFieldCode));
        }
    };
    for (const Case& c : cases) {
        for (const CommandId failing : {CommandId::Undo, CommandId::Redo}) {
            SCOPED_TRACE(std::string(c.what) + (failing == CommandId::Undo ? ", undo" : ", redo"));
            session->tree().select(2);
            const std::string original = storedTree(edb);
            c.act(*session);
            session->settleStoreFaults();
            const std::string changed = storedTree(edb);
            ASSERT_NE(changed, original);
            if (failing == CommandId::Redo) {
                session->runCommand(CommandId::Undo);
                ASSERT_EQ(storedTree(edb), original);
            }
            const std::string before = storedTree(edb);
            const std::string target = failing == CommandId::Undo ? original : changed;
            ui.messages.clear();
            {
                FileSizeLimit full(0);
                session->runCommand(failing);
            }
            ASSERT_EQ(ui.messages.size(), 1U);
            EXPECT_EQ(ui.messages[0].text.rfind(gb("保存失败：磁盘已满或不可写……"), 0), 0U);
            EXPECT_EQ(storedTree(edb), before);
            screenIsStore();
            // With room again the history either still does the step whole or no longer offers
            // it: never a half step, never a swap against values that are not in place.
            ui.messages.clear();
            session->runCommand(failing);
            const std::string after = storedTree(edb);
            EXPECT_TRUE(after == before || after == target) << after;
            EXPECT_TRUE(ui.messages.empty());
            screenIsStore();
            for (const CommandId next : {CommandId::Undo, CommandId::Redo, CommandId::Undo}) {
                const std::string was = storedTree(edb);
                session->runCommand(next);
                const std::string now = storedTree(edb);
                EXPECT_TRUE(now == was || now == original || now == changed) << now;
                screenIsStore();
            }
            build();
        }
    }
}

}  // namespace
}  // namespace codelark::app

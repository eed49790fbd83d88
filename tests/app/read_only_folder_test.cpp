// A program folder that holds a library but is read-only (a write-protected stick, a read-only
// share; here a real read-only bind mount): the program opens that library, read-only, and
// refuses every command that would write it with the status bar's word. Nothing in the folder
// changes, and no other library takes its place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "app/startup/app_session.h"
#include "app/startup/program_paths.h"
#include "display/store_faults.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/fake_window_controls.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;
using codelark::testing::gb;

// Maps each file name directly in `directory` to its bytes, one level deep, so a before-and-after
// pair of maps differs on any changed, added or removed file there.
std::map<std::string, std::string> filesIn(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        files[entry.path().filename().string()] = codelark::testing::readFile(entry.path());
    }
    return files;
}

// Each test starts from a program folder that already holds a closed library of three nodes, and
// from `before`, the bytes of that folder as it was closed.
class ReadOnlyFolderTest : public ::testing::Test {
protected:
    // The library is written while the folder is still writable; the read-only mount comes only
    // later, inside the test itself.
    void SetUp() override {
        fs::create_directories(program);
        codelark::testing::FakeUserInterface ui;
        testing::FakeWindowControls window;
        AppSession session(pathsIn(program), ui, window);
        session.openLibraryAtStart();
        CodeLibrary& library = session.library();
        {
            // The nodes are added inside one Command and take ids 1 (夹, under 0), 2 (甲) and 3 (乙,
            // both under 1), which are the ids the tests later select and read.
            CodeLibrary::Command command(library);
            library.addNode(0, gb("夹"), 0);
            library.addNode(1, gb("甲"), 2, gb(".子程序 甲\r\n"));
            library.writeItemField(2, kFieldRemark, gb("甲的备注"));
            library.addNode(1, gb("乙"), 2, gb(".子程序 乙\r\n"));
        }
        session.tree().setExpanded(1, true);
        session.closeDown(window.layout);
        // Taken after closeDown, so the snapshot is the folder as the program leaves it, and the
        // read-only session must match it at its own close.
        before = filesIn(program);
    }

    // Declared before `program`, which is initialised from it; member order makes that hold.
    codelark::testing::TempDir dir;
    const fs::path program = dir / "program";
    std::map<std::string, std::string> before;
};

TEST_F(ReadOnlyFolderTest, ItsOwnLibraryOpensReadOnlyAndEveryWriteIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a read-only bind mount needs the superuser";
    }
    codelark::testing::ReadOnlyMount mount(program, dir / "mounted");
    if (!mount.ok()) {
        GTEST_SKIP() << "no read-only bind mount here";
    }
    // A read-only folder that holds Codelark.edb keeps the store there, marked read-only; the
    // second test shows that without a library the user's folder is chosen instead.
    const ProgramPaths paths = choosePaths(mount.path(), false, dir / "user");
    ASSERT_TRUE(paths.readOnly);
    ASSERT_EQ(paths.storePath, mount.path() / "Codelark.edb");

    codelark::testing::FakeUserInterface ui;
    testing::FakeWindowControls window;
    AppSession session(paths, ui, window);
    session.openLibraryAtStart();
    ASSERT_TRUE(session.store().isReadOnly());
    ASSERT_EQ(ui.messages.size(), 1U);  // one word at start, naming the folder
    EXPECT_NE(ui.messages[0].text.find(gb("只读")), std::string::npos);
    EXPECT_NE(ui.messages[0].text.find(mount.path().string()), std::string::npos);
    // The tree as opened; every refused case must leave the dump equal to this.
    const std::string shown = codelark::testing::dumpTree(session.library());
    ASSERT_EQ(session.tree().count(), 4);  // the user's nodes, not a new empty library

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const auto command = [&session](CommandId id) {
        return [&session, id] { session.runCommand(id); };
    };
    // Paste commands get real text, so a refusal can only come from the read-only store, not from
    // an empty clipboard.
    ui.clipboard = gb(".子程序 贴\r\n");
    const Case cases[] = {
        {"new node", command(CommandId::NewSubroutine)},
        {"new folder", command(CommandId::NewFolder)},
        {"convert", command(CommandId::ConvertToDllCommand)},
        {"delete", command(CommandId::DeleteNode)},
        {"move up", command(CommandId::MoveUp)},
        {"move left", command(CommandId::MoveLeft)},
        {"paste code", command(CommandId::PasteCode)},
        {"paste as new node", command(CommandId::PasteAsNewAuto)},
        {"batch paste", command(CommandId::BatchPasteSubroutines)},
        {"remark", command(CommandId::EditRemark)},
        {"restore the start-up copy", command(CommandId::RestoreBackup)},
        {"sync now", command(CommandId::SyncNow)},
        {"import sources", command(CommandId::ImportSources)},
        {"choose a sync folder", command(CommandId::ChooseSyncFolder)},
        {"undo", command(CommandId::Undo)},
        {"redo", command(CommandId::Redo)},
        {"rename",
         [&session] {
             session.runCommand(CommandId::RenameNode, {.item = 2, .text = gb("改名")});
         }},
        {"code typed, then another node selected",
         [&session, &ui] {
             // This case runs no command, so settleStoreFaults is called for it by hand; the
             // checks after it are the same as for the command cases.
             ui.code = gb(".子程序 甲改\r\n");
             session.tree().select(3);
             session.settleStoreFaults();
         }},
    };
    // Each case starts with item 2 selected and the fake's third status text, messages and
    // questions cleared, so any word found came from that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.tree().select(2);
        ui.statusTexts[2].clear();
        ui.messages.clear();
        ui.questions.clear();
        c.act();
        EXPECT_EQ(ui.statusTexts[2], readOnlyRefusalText());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.questions.empty());  // refused before it asks anything
        EXPECT_EQ(codelark::testing::dumpTree(session.library()), shown);
        const int selected = session.tree().selected();
        // Whatever ends up selected, the text view shows its stored code, so typed text is never
        // left on screen as if it had been kept.
        EXPECT_EQ(ui.code, session.library().readItemField(selected, kFieldCode));
    }
    // Reading goes on as ever.
    session.tree().select(2);
    // Copying only reads, so it must still work: the clipboard gets 甲's stored code.
    session.runCommand(CommandId::CopyCode);
    EXPECT_EQ(ui.clipboard, gb(".子程序 甲\r\n"));
    session.closeDown(window.layout);
    // Closing the read-only session changes no file in the mounted folder.
    EXPECT_EQ(filesIn(program), before);
    EXPECT_FALSE(fs::exists(dir / "user" / "Codelark.edb"));  // no second library elsewhere
}

TEST_F(ReadOnlyFolderTest, AFolderWithoutALibraryStillGoesToTheUsersFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a read-only bind mount needs the superuser";
    }
    // A read-only folder with no library in it is not used by choosePaths.
    const fs::path empty = dir / "empty";
    fs::create_directories(empty);
    codelark::testing::ReadOnlyMount mount(empty, dir / "mounted");
    if (!mount.ok()) {
        GTEST_SKIP() << "no read-only bind mount here";
    }
    const ProgramPaths paths = choosePaths(mount.path(), false, dir / "user");
    EXPECT_FALSE(paths.readOnly);
    EXPECT_EQ(paths.directory, dir / "user");
}

}  // namespace
}  // namespace codelark::app

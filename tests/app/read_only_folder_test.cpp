// A program folder that holds a library but is read-only (a write-protected stick, a read-only
// share; here a real read-only bind mount): the program opens that library, read-only, and
// refuses every command that would write it with the status bar's word. Nothing in the folder
// changes, and no other library takes its place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "app/core/program_paths.h"
#include "app/core/store_faults.h"
#include "app/core/workbench.h"
#include "tests/app/fake_window_controls.h"
#include "tests/library/library_test_support.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;
using codelark::testing::gb;

std::map<std::string, std::string> filesIn(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        files[entry.path().filename().string()] = codelark::testing::readFile(entry.path());
    }
    return files;
}

class ReadOnlyFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(program);
        codelark::testing::FakeUserInterface ui;
        testing::FakeWindowControls window;
        Workbench bench(pathsIn(program), ui, window);
        bench.openLibraryAtStart();
        CodeLibrary& library = bench.library();
        {
            CodeLibrary::Command command(library);
            library.addNode(0, gb("夹"), 0);
            library.addNode(1, gb("甲"), 2, gb(".子程序 甲\r\n"));
            library.writeItemField(2, kFieldRemark, gb("甲的备注"));
            library.addNode(1, gb("乙"), 2, gb(".子程序 乙\r\n"));
        }
        bench.tree().setExpanded(1, true);
        bench.closeDown(window.layout);
        before = filesIn(program);
    }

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
    const ProgramPaths paths = choosePaths(mount.path(), false, dir / "user");
    ASSERT_TRUE(paths.readOnly);
    ASSERT_EQ(paths.storePath, mount.path() / "Codelark.edb");

    codelark::testing::FakeUserInterface ui;
    testing::FakeWindowControls window;
    Workbench bench(paths, ui, window);
    bench.openLibraryAtStart();
    ASSERT_TRUE(bench.store().isReadOnly());
    ASSERT_EQ(ui.messages.size(), 1U);  // one word at start, naming the folder
    EXPECT_NE(ui.messages[0].text.find(gb("只读")), std::string::npos);
    EXPECT_NE(ui.messages[0].text.find(mount.path().string()), std::string::npos);
    const std::string shown = codelark::testing::dumpTree(bench.library());
    ASSERT_EQ(bench.tree().count(), 4);  // the user's nodes, not a new empty library

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const auto command = [&bench](CommandId id) { return [&bench, id] { bench.runCommand(id); }; };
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
        {"rename", [&bench] { bench.treeEvents().labelEdited(2, gb("改名")); }},
        {"code typed, then another node selected",
         [&bench, &ui] {
             ui.code = gb(".子程序 甲改\r\n");
             bench.tree().select(3);
             bench.settleStoreFaults();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.tree().select(2);
        ui.statusTexts[2].clear();
        ui.messages.clear();
        ui.questions.clear();
        c.act();
        EXPECT_EQ(ui.statusTexts[2], readOnlyRefusalText());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.questions.empty());  // refused before it asks anything
        EXPECT_EQ(codelark::testing::dumpTree(bench.library()), shown);
        const int selected = bench.tree().selected();
        EXPECT_EQ(ui.code, bench.library().readItemField(selected, kFieldCode));
    }
    // Reading goes on as ever.
    bench.tree().select(2);
    bench.runCommand(CommandId::CopyCode);
    EXPECT_EQ(ui.clipboard, gb(".子程序 甲\r\n"));
    bench.closeDown(window.layout);
    EXPECT_EQ(filesIn(program), before);
    EXPECT_FALSE(fs::exists(dir / "user" / "Codelark.edb"));  // no second library elsewhere
}

TEST_F(ReadOnlyFolderTest, AFolderWithoutALibraryStillGoesToTheUsersFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a read-only bind mount needs the superuser";
    }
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

// codelark-cli export, import and sync as a user runs them: exit codes, messages, the backup of
// a replaced library, and the refusal to write a library that the program holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "tests/sync/cli_run.h"
#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// Gives the host name in the form the lock file's third line carries it. The buffer starts zeroed
// and gethostname is given one byte less than its size, so the result stays terminated even if the
// name is cut.
std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// Builds a library with folder F holding subroutine one, plus a top-level DLL command named CON, a
// reserved device name on Windows. The SyncedLibrary is a local of the constructor, so only its
// files remain in libraryDir for the command-line runs.
struct CliScene {
    TempDir dir;
    fs::path libraryDir = dir / "library";
    fs::path folder = dir / "folder";

    CliScene() {
        SyncedLibrary lib(libraryDir);
        const int f = lib.add(0, "F", kFolder);
        lib.add(f, "one", kSubroutine, ".子程序 one\r\n");
        lib.add(0, "CON", kDllCommand, ".DLL命令 CON\r\n");
    }
};

TEST(CliFolderCommands, ExportImportExportGivesTheSameBytes) {
    CliScene s;
    CliRun run = cli("export " + q(s.libraryDir) + " " + q(s.folder));
    ASSERT_EQ(run.status, 0) << run.output;
    // The count is the three nodes added by the scene: F, one and CON.
    EXPECT_NE(run.output.find("已导出 3 个节点"), std::string::npos) << run.output;
    run = cli("import " + q(s.folder) + " " + q(s.dir / "copy"));
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(cli("export " + q(s.dir / "copy") + " " + q(s.dir / "again")).status, 0);
    EXPECT_EQ(folderBytes(s.dir / "again"), folderBytes(s.folder));
    // The reserved name CON reaches the folder with a leading underscore.
    EXPECT_TRUE(fs::exists(s.folder / "_CON.e.txt"));
}

TEST(CliFolderCommands, ImportRefusesAnExistingLibraryUnlessReplacedAfterABackup) {
    CliScene s;
    ASSERT_EQ(cli("export " + q(s.libraryDir) + " " + q(s.folder)).status, 0);
    const std::string before = readBytes(s.libraryDir / "Codelark.edb");
    // Without --replace, importing over an existing library exits with status 1 and leaves the
    // database bytes unchanged.
    CliRun run = cli("import " + q(s.folder) + " " + q(s.libraryDir));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("已经有一个库"), std::string::npos) << run.output;
    EXPECT_EQ(readBytes(s.libraryDir / "Codelark.edb"), before);

    run = cli("import " + q(s.folder) + " " + q(s.libraryDir) + " --replace");
    ASSERT_EQ(run.status, 0) << run.output;
    int backups = 0;
    // With --replace, exactly one backup whose name has the before-import prefix must exist, and
    // it must hold the bytes from before the import.
    for (const auto& entry : fs::directory_iterator(s.libraryDir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Codelark.edb.before-import-")) {
            EXPECT_EQ(readBytes(entry.path()), before);
            ++backups;
        }
    }
    EXPECT_EQ(backups, 1);
}

TEST(CliFolderCommands, ALibraryHeldByARunningProgramIsNotWritten) {
    struct Case {
        const char* what;
        std::string lockText;
        bool refused;
    };
    // The lock file as the program writes it: process id, program name, host name.
    const std::vector<Case> cases = {
        {"held by a live process", std::to_string(getpid()) + "\ncodelark\n" + hostName() + "\n",
         true},
        {"held on another machine", "1\ncodelark\nsomewhere-else\n", true},
        {"left by a process that is gone", "999999999\ncodelark\n" + hostName() + "\n", false},
    };
    // Each case gets a fresh scene, and its lock file is in place before any command runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliScene s;
        writeBytes(s.libraryDir / "Codelark.lock", c.lockText);
        // All three commands that write the library are checked against the same lock.
        for (const std::string& command :
             {"sync " + q(s.libraryDir) + " " + q(s.folder),
              "import " + q(s.folder) + " " + q(s.libraryDir) + " --replace",
              "import-sources " + q(s.folder) + " " + q(s.libraryDir)}) {
            const CliRun run = cli(command);
            if (c.refused) {
                EXPECT_EQ(run.status, 1) << command;
                EXPECT_NE(run.output.find("Codelark 正在使用这个库"), std::string::npos)
                    << run.output;
                // A refused command leaves the lock file byte for byte as the case wrote it.
                EXPECT_EQ(readBytes(s.libraryDir / "Codelark.lock"), c.lockText);
            } else {
                EXPECT_EQ(run.output.find("Codelark 正在使用这个库"), std::string::npos)
                    << run.output;
            }
        }
        // With a stale lock the commands went ahead: the lock was taken over and released, and the
        // sync wrote the folder's top listing.
        if (!c.refused) {
            EXPECT_FALSE(fs::exists(s.libraryDir / "Codelark.lock")) << "taken over and released";
            EXPECT_TRUE(fs::exists(s.folder / ".children"));
        }
    }
}

}  // namespace
}  // namespace codelark::testing

// A child process runs random commands on a library and is killed at random moments. After each
// kill the library must open with exactly the tree of the last command that completed (or, when
// the kill came during a commit, of the command being committed), and the start-up copy made
// right after the kill must hold the same tree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "library/startup_backup.h"
#include "tests/support/kill_harness.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::dumpTree;
using testing::Library;
using testing::openAndDump;
using testing::TempDir;

// The super-journals beside a store's files, named after either of them.
std::vector<std::string> superJournals(const std::filesystem::path& edb) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(edb.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(edb.filename().string() + "-mj", 0) == 0 ||
            name.rfind(edb.stem().string() + ".edt-mj", 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

// The files of a directory with their sizes, and what the journals among them name.
std::string listing(const std::filesystem::path& dir) {
    std::string out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        out += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
        if (entry.path().filename().string().find("journal") != std::string::npos ||
            entry.path().filename().string().find("-mj") != std::string::npos) {
            std::string bytes = testing::readFile(entry.path());
            for (char& c : bytes) {
                c = (c >= 32 && c < 127) ? c : '.';
            }
            out += "  " + bytes.substr(0, 400) + "\n";
        }
    }
    return out;
}

void killAfterTheSuperJournal(const char* option);

TEST(CrashRecovery, AKilledRunReopensAtTheLastCompletedCommand) {
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    std::string copied;
    testing::KillRoundChecks checks;
    checks.beforeReopen = [&](int) {
        // The copy made at the next start, before anything else touches the files.
        makeStartupCopies(edb);
        TempDir copyDir;
        std::filesystem::copy_file(edbBackupPathFor(edb), copyDir / "Codelark.edb");
        std::filesystem::copy_file(edtBackupPathFor(edb), copyDir / "Codelark.edt");
        copied = openAndDump(copyDir / "Codelark.edb");
    };
    checks.afterReopen = [&](int round, const std::string& reopened) {
        ASSERT_EQ(copied, reopened) << "round " << round;
        ASSERT_EQ(superJournals(edb), std::vector<std::string>()) << "round " << round << "\n"
                                                                  << listing(dir.path());
    };
    const testing::KillRoundsResult result =
        testing::killRounds(CODELARK_CRASH_CHILD, dir.path(), 60, 20261213, checks);
    std::printf("%d completed commands, %d kills inside a commit that landed\n", result.commands,
                result.killedInCommit);
    EXPECT_GT(result.commands, result.rounds);
}

TEST(CrashRecovery, AKillAfterTheSuperJournalLeavesNoStrayFileAtTheNextStart) {
    // The program's own commit, and one by a tool that opened the memo file as its main file
    // (its super-journal is named after the ".edt").
    for (const char* option : {"", " --memo-file-main"}) {
        SCOPED_TRACE(option);
        killAfterTheSuperJournal(option);
    }
}

void killAfterTheSuperJournal(const char* option) {
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    std::string before;
    {
        Library lib;
        ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        lib.store.addRecord({"kept", "0", "2", "kept code"});
        lib.library.loadTree();
        before = dumpTree(lib.library);
    }
    const std::string command =
        std::string(CODELARK_SUPER_JOURNAL_CHILD) + " '" + dir.path().string() + "'" + option;
    const int status = std::system(command.c_str());
    // Killed, seen directly or through the shell that ran it.
    ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL))
        << "the child was to die in its commit; status " << status;
    ASSERT_EQ(superJournals(edb).size(), 1u) << "the kill leaves the super-journal behind";

    const std::string reopened = openAndDump(edb);
    EXPECT_EQ(reopened, before) << "the killed commit is rolled back";
    EXPECT_EQ(superJournals(edb), std::vector<std::string>());
    // The store goes on committing across both files.
    {
        Library lib;
        ASSERT_TRUE(lib.library.openLibrary(edb));
        lib.store.addRecord({"after", "0", "2", "after code"});
    }
    EXPECT_NE(openAndDump(edb), before);
    EXPECT_EQ(superJournals(edb), std::vector<std::string>());
}

}  // namespace
}  // namespace codelark

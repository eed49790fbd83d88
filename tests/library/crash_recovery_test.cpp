// A child process runs random commands on a library and is killed at random moments. After each
// kill the library must open with exactly the tree of the last command that completed (or, when
// the kill came during a commit, of the command being committed), and the start-up copy made
// right after the kill must hold the same tree.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "library/startup_backup.h"
#include "tests/library/kill_harness.h"
#include "tests/library/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::dumpTree;
using testing::Library;
using testing::parseReports;
using testing::Reports;
using testing::runAndKill;
using testing::TempDir;

std::string openAndDump(const std::filesystem::path& edb) {
    Library lib;
    if (!lib.library.openLibrary(edb)) {
        return "(does not open)";
    }
    return dumpTree(lib.library);
}

TEST(CrashRecovery, AKilledRunReopensAtTheLastCompletedCommand) {
    const char* roundsEnv = std::getenv("CODELARK_CRASH_ROUNDS");
    const int rounds = roundsEnv ? std::atoi(roundsEnv) : 60;
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    std::string accepted;
    {
        Library lib;
        ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        accepted = dumpTree(lib.library);
    }
    std::mt19937 rng(20261213);
    int commands = 0;
    int killedInCommit = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto delay = std::chrono::milliseconds(rng() % 400);
        Reports reports{accepted, std::nullopt, 0};
        parseReports(
            runAndKill(CODELARK_CRASH_CHILD, dir.path(), static_cast<std::uint32_t>(rng()), delay),
            reports);
        commands += reports.commands;

        // The copy made at the next start, before anything else touches the files.
        makeStartupCopies(edb);
        TempDir copyDir;
        std::filesystem::copy_file(edbBackupPathFor(edb), copyDir / "Codelark.edb");
        std::filesystem::copy_file(edtBackupPathFor(edb), copyDir / "Codelark.edt");
        const std::string copied = openAndDump(copyDir / "Codelark.edb");

        const std::string reopened = openAndDump(edb);
        const bool atCommitted = reopened == reports.committed;
        const bool atPending = reports.pending && reopened == *reports.pending;
        ASSERT_TRUE(atCommitted || atPending)
            << "round " << round << " after " << reports.commands << " commands\nreopened:\n"
            << reopened << "last completed:\n"
            << reports.committed << "being committed:\n"
            << reports.pending.value_or("(none)");
        ASSERT_EQ(copied, reopened) << "round " << round;
        killedInCommit += (atPending && !atCommitted) ? 1 : 0;
        accepted = reopened;
    }
    std::printf("%d rounds, %d completed commands, %d kills inside a commit that landed\n", rounds,
                commands, killedInCommit);
    EXPECT_GT(commands, rounds);
}

}  // namespace
}  // namespace codelark

// A child process runs random tree commands with undo and redo among them and is killed at
// random moments. After each kill the library must open with exactly the tree of the last
// command, undo or redo that completed (or of the one whose commit was under way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "tests/library/kill_harness.h"
#include "tests/library/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {
namespace {

std::string openAndDump(const std::filesystem::path& edb) {
    Library lib;
    if (!lib.library.openLibrary(edb)) {
        return "(does not open)";
    }
    return dumpTree(lib.library);
}

TEST(UndoCrash, AKilledRunReopensAtTheLastCompletedUndoOrRedo) {
    const char* roundsEnv = std::getenv("CODELARK_CRASH_ROUNDS");
    const int rounds = roundsEnv ? std::atoi(roundsEnv) : 30;
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    std::string accepted;
    {
        Library lib;
        ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        accepted = dumpTree(lib.library);
    }
    std::mt19937 rng(16);
    int commands = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto delay = std::chrono::milliseconds(rng() % 400);
        Reports reports{accepted, std::nullopt, 0};
        parseReports(runAndKill(CODELARK_UNDO_CRASH_CHILD, dir.path(),
                                static_cast<std::uint32_t>(rng()), delay),
                     reports);
        commands += reports.commands;
        const std::string reopened = openAndDump(edb);
        const bool atCommitted = reopened == reports.committed;
        const bool atPending = reports.pending && reopened == *reports.pending;
        ASSERT_TRUE(atCommitted || atPending)
            << "round " << round << " after " << reports.commands << " commands\nreopened:\n"
            << reopened << "last completed:\n"
            << reports.committed << "being committed:\n"
            << reports.pending.value_or("(none)");
        accepted = reopened;
    }
    std::printf("%d rounds, %d completed commands\n", rounds, commands);
    EXPECT_GT(commands, rounds);
}

}  // namespace
}  // namespace codelark::testing

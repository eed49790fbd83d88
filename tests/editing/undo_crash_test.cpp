// A child process runs random tree commands with undo and redo among them and is killed at
// random moments. After each kill the library must open with exactly the tree of the last
// command, undo or redo that completed (or of the one whose commit was under way).
#include <gtest/gtest.h>

#include "tests/support/kill_harness.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {
namespace {

TEST(UndoCrash, AKilledRunReopensAtTheLastCompletedUndoOrRedo) {
    TempDir dir;
    const KillRoundsResult result = killRounds(CODELARK_UNDO_CRASH_CHILD, dir.path(), 30, 16);
    std::printf("%d completed commands\n", result.commands);
    EXPECT_GT(result.commands, result.rounds);
}

}  // namespace
}  // namespace codelark::testing

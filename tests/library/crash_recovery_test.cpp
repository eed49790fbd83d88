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
#include "tests/library/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::dumpTree;
using testing::Library;
using testing::TempDir;

struct Reports {
    std::string committed;               // the tree after the last completed command
    std::optional<std::string> pending;  // the tree of a command whose commit was under way
    int commands = 0;
};

// Frames: a kind byte, a 4-byte length, the payload. A frame cut short by the kill is dropped.
void parseReports(const std::string& bytes, Reports& reports) {
    std::size_t pos = 0;
    while (pos + 5 <= bytes.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + pos + 1, sizeof size);
        if (pos + 5 + size > bytes.size()) {
            break;
        }
        const char kind = bytes[pos];
        if (kind == 'P') {
            reports.pending = bytes.substr(pos + 5, size);
        } else if (kind == 'C' && reports.pending) {
            reports.committed = *reports.pending;
            reports.pending.reset();
            ++reports.commands;
        }
        pos += 5 + size;
    }
}

// Starts the child, kills it after `delay`, and returns everything it reported.
std::string runAndKill(const std::filesystem::path& dir, std::uint32_t seed,
                       std::chrono::milliseconds delay) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const std::string dirArg = dir.string();
    const std::string seedArg = std::to_string(seed);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The report pipe becomes descriptor 3, whichever descriptors pipe() handed out.
        if (fds[1] != 3) {
            ::dup2(fds[1], 3);
            ::close(fds[1]);
        }
        if (fds[0] != 3) {
            ::close(fds[0]);
        }
        ::execl(CODELARK_CRASH_CHILD, CODELARK_CRASH_CHILD, dirArg.c_str(), seedArg.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string bytes;
    char buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + delay;
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!killed && left.count() <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        pollfd poller{fds[0], POLLIN, 0};
        ::poll(&poller, 1, killed ? -1 : static_cast<int>(left.count()));
        if ((poller.revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;  // the child is gone and everything it wrote has been read
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (!killed) {
        ::kill(pid, SIGKILL);  // it closed the pipe early; it must not run on
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with status " << status;
    return bytes;
}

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
        parseReports(runAndKill(dir.path(), static_cast<std::uint32_t>(rng()), delay), reports);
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

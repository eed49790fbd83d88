#pragma once
// Runs a child program that edits a library and reports over file descriptor 3, kills it after
// a delay, and reads back what it reported: 'P' with the tree it is about to commit, then 'C'
// once the commit is done (frames: a kind byte, a 4-byte length, the payload). killRounds does
// that again and again and checks that each kill leaves the library at a tree it reported.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "tests/support/library_test_support.h"

namespace codelark::testing {

struct Reports {
    std::string committed;               // the tree after the last completed command
    std::optional<std::string> pending;  // the tree of a command whose commit was under way
    int commands = 0;
};

// Frames: a kind byte, a 4-byte length, the payload. A frame cut short by the kill is dropped.
inline void parseReports(const std::string& bytes, Reports& reports) {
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

// Starts the child, kills it `delay` after its first report, and returns everything it reported.
inline std::string runAndKill(const char* child, const std::filesystem::path& dir,
                              std::uint32_t seed, std::chrono::milliseconds delay) {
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
        ::execl(child, child, dirArg.c_str(), seedArg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string bytes;
    char buffer[65536];
    // The delay counts from the child's first report: on a busy machine starting the program
    // and opening the library alone can take longer than the longest delay.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30) + delay;
    bool started = false;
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
        if (!started) {
            started = true;
            deadline = std::chrono::steady_clock::now() + delay;
        }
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

/// The tree of the library at `edb` as dumpTree gives it, or "(does not open)".
inline std::string openAndDump(const std::filesystem::path& edb) {
    Library lib;
    if (!lib.library.openLibrary(edb)) {
        return "(does not open)";
    }
    return dumpTree(lib.library);
}

struct KillRoundsResult {
    int rounds = 0;
    int commands = 0;        // completed in all rounds
    int killedInCommit = 0;  // kills inside a commit that nevertheless landed
};

/// Runs `child` on the library "Codelark.edb" of `dir` `rounds` times (the environment's
/// CODELARK_CRASH_ROUNDS overrides), killing it at a random moment within 400 ms of its first
/// report, and checks after each kill that the library reopens at the tree of the last completed
/// command or of the one whose commit was under way. A test adds its own checks around that.
struct KillRoundChecks {
    /// On the files as the kill left them, before anything reopens them.
    std::function<void(int round)> beforeReopen;
    /// Once the library reopened at `reopened` (its dumpTree).
    std::function<void(int round, const std::string& reopened)> afterReopen;
};

inline KillRoundsResult killRounds(const char* child, const std::filesystem::path& dir, int rounds,
                                   std::uint32_t seed, const KillRoundChecks& checks = {}) {
    if (const char* roundsEnv = std::getenv("CODELARK_CRASH_ROUNDS")) {
        rounds = std::atoi(roundsEnv);
    }
    const auto edb = dir / "Codelark.edb";
    std::string accepted;
    {
        Library lib;
        EXPECT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        accepted = dumpTree(lib.library);
    }
    std::mt19937 rng(seed);
    KillRoundsResult result;
    result.rounds = rounds;
    for (int round = 0; round < rounds; ++round) {
        const auto delay = std::chrono::milliseconds(rng() % 400);
        Reports reports{accepted, std::nullopt, 0};
        parseReports(runAndKill(child, dir, static_cast<std::uint32_t>(rng()), delay), reports);
        result.commands += reports.commands;
        if (checks.beforeReopen) {
            checks.beforeReopen(round);
        }
        const std::string reopened = openAndDump(edb);
        const bool atCommitted = reopened == reports.committed;
        const bool atPending = reports.pending && reopened == *reports.pending;
        EXPECT_TRUE(atCommitted || atPending)
            << "round " << round << " after " << reports.commands << " commands\nreopened:\n"
            << reopened << "last completed:\n"
            << reports.committed << "being committed:\n"
            << reports.pending.value_or("(none)");
        if (!atCommitted && !atPending) {
            break;
        }
        if (checks.afterReopen) {
            checks.afterReopen(round, reopened);
        }
        if (::testing::Test::HasFatalFailure()) {
            break;
        }
        result.killedInCommit += (atPending && !atCommitted) ? 1 : 0;
        accepted = reopened;
    }
    return result;
}

}  // namespace codelark::testing

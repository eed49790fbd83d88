#pragma once
// Runs a child program that edits a library and reports over file descriptor 3, kills it after
// a delay, and reads back what it reported: 'P' with the tree it is about to commit, then 'C'
// once the commit is done (frames: a kind byte, a 4-byte length, the payload).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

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

}  // namespace codelark::testing

// What codelark-cli needs from a POSIX system: process ids, host name and the program's name,
// for the lock file that it shares with the program.
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include "cli/program_lock.h"

namespace codelark::cli {

namespace {

std::string hostName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

std::string executableName() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string full = length > 0 ? std::string(path, static_cast<std::size_t>(length))
                                        : std::string("codelark-cli");
    return full.substr(full.rfind('/') + 1);
}

}  // namespace

std::string ownLockText() {
    return std::to_string(getpid()) + "\n" + executableName() + "\n" + hostName() + "\n";
}

std::FILE* createExclusiveFile(const std::filesystem::path& file) {
    return std::fopen(file.c_str(), "wx");
}

bool lockHolderRunning(const std::string& lockText) {
    const std::size_t firstEnd = lockText.find('\n');
    const std::size_t secondEnd =
        firstEnd == std::string::npos ? std::string::npos : lockText.find('\n', firstEnd + 1);
    const std::size_t thirdEnd =
        secondEnd == std::string::npos ? std::string::npos : lockText.find('\n', secondEnd + 1);
    if (thirdEnd == std::string::npos) {
        return true;  // not a lock we can read: better refuse than write beside its owner
    }
    const std::string host = lockText.substr(secondEnd + 1, thirdEnd - secondEnd - 1);
    if (host != hostName()) {
        return true;
    }
    long pid = 0;
    const auto [end, error] = std::from_chars(lockText.data(), lockText.data() + firstEnd, pid);
    if (error != std::errc() || end != lockText.data() + firstEnd || pid <= 0) {
        return true;
    }
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace codelark::cli

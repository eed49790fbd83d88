// What the store needs from a POSIX system beyond the standard library. Built everywhere; on
// Windows platform_windows.cpp holds the same functions.
#include "library/file_modes.h"
#include "library/store_file_lock.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <string>

namespace codelark {

StoreFileLock::Result StoreFileLock::acquire(const std::filesystem::path& file) {
    release();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Result::Failed;
    }
    int done = 0;
    do {
        done = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (done != 0 && errno == EINTR);
    if (done != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::InUse : Result::Failed;
    }
    handle_ = fd;
    return Result::Held;
}

void StoreFileLock::release() {
    if (handle_ != kNone) {
        // Closing the descriptor ends the lock; SQLite's own locks live on its own descriptors
        // and are not touched by flock's.
        ::close(static_cast<int>(handle_));
        handle_ = kNone;
    }
}

namespace {

// The system tells a process its umask only by setting another: read it where Linux shows it,
// else set and put back once, before the threads that make files are busy.
mode_t userUmask() {
    static const mode_t mask = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Umask:", 0) == 0) {
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
            }
        }
        const mode_t old = ::umask(022);
        ::umask(old);
        return old;
    }();
    return mask;
}

}  // namespace

void limitNewFileMode(const std::filesystem::path& file) {
    ::chmod(file.c_str(), 0644 & ~userUmask());
}

std::FILE* openPrivateFileForWriting(const std::filesystem::path& file) {
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return nullptr;
    }
    // A file left by an earlier run keeps the mode it was made with.
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        ::close(fd);
    }
    return out;
}

}  // namespace codelark
#endif

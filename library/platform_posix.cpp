// What the store needs from a POSIX system beyond the standard library. Built everywhere; on
// Windows platform_windows.cpp holds the same functions.
#include "library/store_file_lock.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace codelark
#endif

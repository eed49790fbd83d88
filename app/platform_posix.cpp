/*
 * Gives the POSIX versions of the platform calls; elsewhere they answer false or an empty path.
 * Stop signals use a pipe to itself: the handler writes one byte, a socket notifier on the read
 * end wakes the context's event loop, and that loop drains the pipe and calls stop. runBeforeExit
 * keeps one function in a static slot, which an atexit hook empties before running it.
 */
#include "app/platform.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace codelark::app {

bool runningAsSuperuser() {
#if defined(__unix__) || defined(__APPLE__)
    return geteuid() == 0;
#else
    return false;
#endif
}

std::filesystem::path executableDirectory() {
#if defined(__linux__)
    std::error_code ec;
    // On Linux this link names the running binary; a failure or a relative answer gives the empty
    // path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) {
        return self.parent_path();
    }
#endif
    return {};
}

namespace {

#if defined(__unix__) || defined(__APPLE__)
// The folder itself, not a link to one, belongs to this user, and nobody else may enter it or
// create names in it.
bool ownedAndClosed(const std::filesystem::path& directory) {
    // lstat does not follow a link, so a link to a folder fails the check. The mode test needs
    // every group and other bit clear: 0700 passes, 0755 fails.
    struct stat status {};
    return ::lstat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}
#endif

}  // namespace

std::filesystem::path privateSocketDirectory() {
#if defined(__unix__) || defined(__APPLE__)
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && ownedAndClosed(runtime)) {
        return runtime;
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path base =
        temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    // One name per user, such as codelark-1000 for user 1000.
    const std::filesystem::path own = base / ("codelark-" + std::to_string(::geteuid()));
    // A folder of that name made by someone else first is refused below, never used.
    ::mkdir(own.c_str(), 0700);
    if (ownedAndClosed(own)) {
        return own;
    }
#endif
    return {};
}

bool peerIsThisUser(std::intptr_t descriptor) {
#if defined(__linux__)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // The size is checked too, so a short reply is never read as a user id.
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
#elif defined(__unix__) || defined(__APPLE__)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(static_cast<int>(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#else
    (void)descriptor;
    return false;
#endif
}

namespace {

#if defined(__unix__) || defined(__APPLE__)
// Shared by the signal handler and the notifier; -1 means not yet made, so a later call reuses the
// pipe.
int stopPipe[2] = {-1, -1};

void onStopSignal(int) {
    // write is allowed inside a handler, but it may change errno under the code the signal
    // interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}
#endif

std::function<void()>& lastWords() {
    static std::function<void()> last;
    return last;
}

void sayLastWords() {
    // Taken out first: the closing it runs must not come back here.
    const std::function<void()> last = std::exchange(lastWords(), {});
    if (last) {
        last();
    }
}

}  // namespace

void watchStopSignals(QObject* context, std::function<void()> stop) {
#if defined(__unix__) || defined(__APPLE__)
    if (stopPipe[0] < 0) {
        if (::pipe(stopPipe) != 0) {
            return;
        }
        // Non-blocking, so the handler never waits on a full pipe and the drain loop ends once it
        // is empty; close-on-exec keeps the ends out of started programs.
        for (const int fd : stopPipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [stop = std::move(stop)] {
        char drained[64];
        // Draining every byte folds several quick signals into one call of stop and quiets the
        // notifier.
        while (::read(stopPipe[0], drained, sizeof drained) > 0) {
        }
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls cut short by the signal are restarted rather than failing.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
#else
    (void)context;
    (void)stop;
#endif
}

void runBeforeExit(std::function<void()> last) {
    // Registered once, on the first call; later calls only replace the function, and an empty one
    // unsets it.
    static const bool registered = std::atexit(sayLastWords) == 0;
    (void)registered;
    lastWords() = std::move(last);
}

}  // namespace codelark::app

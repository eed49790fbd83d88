#include "app/platform.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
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
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) {
        return self.parent_path();
    }
#endif
    return {};
}

namespace {

#if defined(__unix__) || defined(__APPLE__)
int stopPipe[2] = {-1, -1};

void onStopSignal(int) {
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
        for (const int fd : stopPipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [stop = std::move(stop)] {
        char drained[64];
        while (::read(stopPipe[0], drained, sizeof drained) > 0) {
        }
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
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
    static const bool registered = std::atexit(sayLastWords) == 0;
    (void)registered;
    lastWords() = std::move(last);
}

}  // namespace codelark::app

#include "app/startup/startup_progress.h"

#include <limits>

namespace codelark::app {

namespace {

// A library larger than the display's step counter (4 GB where size_t has 32 bits) is shown in
// coarser steps; the share stays the same.
void showShare(ProgressDisplay& display, std::uintmax_t done, std::uintmax_t total) {
    while (total > std::numeric_limits<std::size_t>::max()) {
        done >>= 1;
        total >>= 1;
    }
    display.showProgress(static_cast<std::size_t>(done), static_cast<std::size_t>(total));
}

}  // namespace

void StartupProgress::record(std::uintmax_t done, std::uintmax_t total) {
    {
        const std::lock_guard lock(mutex_);
        done_ = done;
        total_ = total;
    }
    changed_.notify_all();
}

void StartupProgress::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void StartupProgress::showUntilFinished(ProgressDisplay& display,
                                        std::chrono::milliseconds interval) {
    const BusyScope busy(display);
    std::unique_lock lock(mutex_);
    while (!finished_) {
        changed_.wait_for(lock, interval, [this] { return finished_; });
        if (finished_) {
            break;
        }
        const std::uintmax_t done = done_;
        const std::uintmax_t total = total_;
        // The display repaints and answers the window system without holding up the copy.
        lock.unlock();
        if (total > 0) {
            showShare(display, done, total);
        }
        display.keepResponsive();
        lock.lock();
    }
}

}  // namespace codelark::app

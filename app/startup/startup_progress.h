#pragma once
// The start-up copy of a large library takes seconds, before the main window exists. The thread
// that opens the library records how far the copy has come; the one that starts the windows
// shows it meanwhile.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "library/progress_display.h"

namespace codelark::app {

class StartupProgress final {
public:
    /// On the opening thread: `done` of `total` bytes copied.
    void record(std::uintmax_t done, std::uintmax_t total);
    /// On the opening thread: the library is open (or could not be); the showing ends.
    void finish();

    /// On the showing thread: the busy cursor and the share done on `display` until finish(),
    /// looking again every `interval`.
    void showUntilFinished(ProgressDisplay& display,
                           std::chrono::milliseconds interval = std::chrono::milliseconds(50));

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uintmax_t done_ = 0;
    std::uintmax_t total_ = 0;
    bool finished_ = false;
};

}  // namespace codelark::app

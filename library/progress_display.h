#pragma once
// How long work shows that it is under way: the busy cursor, then the share done. The main
// window shows it in its status bar; before that window exists, the start shows a small window
// of its own. Tests fake it.

#include <cstddef>

namespace codelark {

class ProgressDisplay {
public:
    /// Work that ends sooner shows no share done: it would only flicker.
    static constexpr int kShowProgressAfterMs = 500;

    virtual ~ProgressDisplay() = default;

    /// A busy cursor while a long command runs.
    virtual void setBusy(bool busy) = 0;
    /// Between the steps of a long command: lets the window repaint and answer the window
    /// system, while the user's input waits until the command is done.
    virtual void keepResponsive() {}
    /// How far a long command has come: `done` of `total` steps. Shown as a bar once the
    /// command has run for kShowProgressAfterMs, until its busy cursor ends.
    virtual void showProgress(std::size_t done, std::size_t total) {
        (void)done;
        (void)total;
    }
};

/// Shows the busy cursor for the lifetime of the object.
class BusyScope final {
public:
    explicit BusyScope(ProgressDisplay& display) : display_(display) { display_.setBusy(true); }
    ~BusyScope() { display_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ProgressDisplay& display_;
};

}  // namespace codelark

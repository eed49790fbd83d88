#pragma once
// Stopping a long command: while it is stoppable, ProgressDisplay::keepResponsive also reads the
// keys, and Esc (or the program being asked to end) stops it; other input is dropped.

namespace codelark {

class StopRequests {
public:
    virtual ~StopRequests() = default;

    /// Around a long command that may be stopped.
    virtual void setStoppable(bool stoppable) { (void)stoppable; }
    /// Whether the stoppable command in progress should stop now.
    virtual bool stopRequested() { return false; }
};

/// Makes the command stoppable for the lifetime of the object.
class StoppableScope final {
public:
    explicit StoppableScope(StopRequests& stops) : stops_(stops) { stops_.setStoppable(true); }
    ~StoppableScope() { stops_.setStoppable(false); }
    StoppableScope(const StoppableScope&) = delete;
    StoppableScope& operator=(const StoppableScope&) = delete;

private:
    StopRequests& stops_;
};

}  // namespace codelark

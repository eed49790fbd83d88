#include "search/two_thread_scan.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace codelark::search {

namespace {

// Texts read ahead of the matcher at most: enough to keep it busy, little memory.
constexpr std::size_t kMostWaiting = 64;
// While the reader waits for the matcher it still breathes this often.
constexpr std::chrono::milliseconds kWaitSlice{10};

class TextQueue final {
public:
    /// Waits for room, breathing meanwhile; false once the matcher has stopped.
    bool push(int position, std::string text, const std::function<void()>& breathe) {
        std::unique_lock lock(mutex_);
        while (!roomFree_.wait_for(lock, kWaitSlice,
                                   [this] { return queue_.size() < kMostWaiting || stopped_; })) {
            lock.unlock();
            if (breathe) {
                breathe();
            }
            lock.lock();
        }
        if (stopped_) {
            return false;
        }
        queue_.emplace_back(position, std::move(text));
        itemReady_.notify_one();
        return true;
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        itemReady_.notify_one();
    }
    /// The next text; false at the end.
    bool pop(std::pair<int, std::string>& out) {
        std::unique_lock lock(mutex_);
        itemReady_.wait(lock, [this] { return !queue_.empty() || closed_; });
        if (queue_.empty()) {
            return false;
        }
        out = std::move(queue_.front());
        queue_.pop_front();
        roomFree_.notify_one();
        return true;
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        roomFree_.notify_one();
    }
    /// Waits until the matcher is done (stopped or out of texts), breathing meanwhile.
    void waitUntilStopped(const std::function<void()>& breathe) {
        std::unique_lock lock(mutex_);
        while (!roomFree_.wait_for(lock, kWaitSlice, [this] { return stopped_; })) {
            lock.unlock();
            if (breathe) {
                breathe();
            }
            lock.lock();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable itemReady_;
    std::condition_variable roomFree_;
    std::deque<std::pair<int, std::string>> queue_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace

int firstHitOnTwoThreads(int first, int last, const std::function<bool(int, std::string&)>& read,
                         const std::function<bool(std::string_view)>& test,
                         const std::function<bool(int)>& breathe) {
    TextQueue queue;
    std::atomic<int> hit{-1};
    std::atomic<bool> stopped{false};
    int reached = first;
    // Once told to stop, the scan no longer asks: the texts read ahead are dropped untested.
    const std::function<void()> breatheHere = [&] {
        if (breathe && !stopped.load() && !breathe(reached)) {
            stopped = true;
            queue.stop();
        }
    };
    std::thread matcher([&] {
        std::pair<int, std::string> item;
        while (!stopped.load() && queue.pop(item)) {
            if (test(item.second)) {
                hit = item.first;
                break;
            }
        }
        queue.stop();
    });
    std::string text;
    for (int i = first; i <= last && hit.load() < 0 && !stopped.load(); ++i) {
        reached = i;
        text.clear();
        if (read(i, text) && !queue.push(i, std::move(text), breatheHere)) {
            break;
        }
        breatheHere();
    }
    queue.close();
    queue.waitUntilStopped(breatheHere);
    matcher.join();
    return hit.load() < 0 && stopped.load() ? kScanStopped : hit.load();
}

}  // namespace codelark::search

#include "search/two_thread_scan.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace codelark::search {

namespace {

// Texts go over in batches: one hand-over (a lock and maybe a wake-up) per batch instead of per
// text, which on 2 KB texts costs as much as matching them.
constexpr std::size_t kBatchTexts = 64;
// Batches read ahead of the matcher at most: enough to keep it busy, little memory.
constexpr std::size_t kMostWaiting = 4;
// While the reader waits for the matcher it still breathes this often.
constexpr std::chrono::milliseconds kWaitSlice{10};

struct Batch {
    std::vector<int> positions;
    std::vector<std::string> texts;  // kept between uses, so that their buffers are reused
    std::size_t size = 0;
};

class BatchQueue final {
public:
    /// Waits for room, breathing meanwhile; false once the matcher has stopped.
    bool push(Batch batch, const std::function<void()>& breathe) {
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
        queue_.push_back(std::move(batch));
        itemReady_.notify_one();
        return true;
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        itemReady_.notify_one();
    }
    /// The next batch; false at the end. `used` goes back for the reader to fill again.
    bool pop(Batch& out) {
        std::unique_lock lock(mutex_);
        itemReady_.wait(lock, [this] { return !queue_.empty() || closed_; });
        if (queue_.empty()) {
            return false;
        }
        if (out.texts.size() > 0) {
            spare_.push_back(std::move(out));
        }
        out = std::move(queue_.front());
        queue_.pop_front();
        roomFree_.notify_one();
        return true;
    }
    /// A batch to fill: a used one when there is one.
    Batch fresh() {
        std::lock_guard lock(mutex_);
        Batch batch;
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
        batch.positions.clear();
        batch.size = 0;
        return batch;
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
    std::deque<Batch> queue_;
    std::vector<Batch> spare_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace

int firstHitOnTwoThreads(int first, int last, const std::function<bool(int, std::string&)>& read,
                         const std::function<bool(std::string_view)>& test,
                         const std::function<bool(int)>& breathe) {
    BatchQueue queue;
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
        Batch batch;
        while (!stopped.load() && hit.load() < 0 && queue.pop(batch)) {
            for (std::size_t k = 0; k < batch.size && !stopped.load(); ++k) {
                if (test(batch.texts[k])) {
                    hit = batch.positions[k];
                    break;
                }
            }
        }
        queue.stop();
    });
    Batch batch = queue.fresh();
    bool open = true;
    for (int i = first; open && i <= last && hit.load() < 0 && !stopped.load(); ++i) {
        reached = i;
        if (batch.texts.size() <= batch.size) {
            batch.texts.emplace_back();
        }
        std::string& text = batch.texts[batch.size];
        text.clear();
        if (read(i, text)) {
            batch.positions.push_back(i);
            ++batch.size;
        }
        if (batch.size == kBatchTexts) {
            open = queue.push(std::move(batch), breatheHere);
            batch = queue.fresh();
        }
        breatheHere();
    }
    if (open && batch.size > 0 && hit.load() < 0 && !stopped.load()) {
        queue.push(std::move(batch), breatheHere);
    }
    queue.close();
    queue.waitUntilStopped(breatheHere);
    matcher.join();
    return hit.load() < 0 && stopped.load() ? kScanStopped : hit.load();
}

}  // namespace codelark::search

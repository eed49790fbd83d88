#pragma once
// Writes the store's changes into the search index on a thread of its own.
//
// Turning a text into trigrams costs far more than storing it: 50 MB of pasted code takes seconds
// in the index and a fraction of that in the store. So the command's thread only reads the changed
// texts right after its commit and hands them over here; this thread writes each hand-over in one
// index transaction of its own, in the order they came, ending with the store stamp the hand-over
// brings the index up to. Until every hand-over is written the index may lack a change, and the
// owner does not ask it (searches scan the store meanwhile).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "index/index_file.h"
#include "index/store_stamp.h"

namespace codelark::index {

/// One node's new state in the index: its texts, or nullopt when the node is gone.
struct IndexChange {
    std::int64_t id = 0;
    std::optional<NodeTexts> texts;
};

struct IndexHandOver {
    std::vector<IndexChange> changes;
    /// Nodes whose texts this thread reads from the store itself, after `changes`: a batch paste
    /// of 100,000 nodes would otherwise hold the window while they are read.
    std::vector<std::int64_t> idsToRead;
    std::filesystem::path edbPath;
    StoreStamp stamp;
};

class IndexFollower final {
public:
    IndexFollower() = default;
    ~IndexFollower();
    IndexFollower(const IndexFollower&) = delete;
    IndexFollower& operator=(const IndexFollower&) = delete;

    /// Starts writing into the index file at `indexPath` (through a connection of its own).
    void start(const std::filesystem::path& indexPath);
    /// Queues changes; they are written after every earlier hand-over.
    void handOver(IndexHandOver handOver);
    /// Whether everything handed over is in the file.
    bool caughtUp() const;
    /// Whether a write failed: the file no longer follows the store and must be built anew.
    bool failed() const;
    /// Waits until everything handed over is written, or a write failed.
    void wait();
    /// Writes what is queued, then ends the thread.
    void finish();
    /// Ends the thread after the hand-over being written; what is queued is dropped (the file is
    /// about to be built anew or left behind).
    void drop();

private:
    void run(std::filesystem::path indexPath);
    void end(bool keepQueued);
    static bool write(IndexFile& file, const IndexHandOver& handOver);
    static bool putFromStore(IndexFile& file, const IndexHandOver& handOver);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<IndexHandOver> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace codelark::index

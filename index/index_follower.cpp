#include "index/index_follower.h"

#include <utility>

#include "library/code_library.h"

namespace codelark::index {

namespace {

// Records read under one read lock of the store: a commit of the program never waits long.
constexpr std::size_t kRecordsPerReadLock = 256;

}  // namespace

IndexFollower::~IndexFollower() {
    drop();
}

void IndexFollower::start(const std::filesystem::path& indexPath) {
    drop();
    std::lock_guard lock(mutex_);
    failed_ = false;
    stopping_ = false;
    thread_ = std::thread([this, indexPath] { run(indexPath); });
}

void IndexFollower::handOver(IndexHandOver handOver) {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable() || failed_) {
            return;
        }
        queue_.push_back(std::move(handOver));
    }
    wake_.notify_one();
}

bool IndexFollower::caughtUp() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !writing_ && !failed_;
}

bool IndexFollower::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void IndexFollower::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return failed_ || (queue_.empty() && !writing_); });
}

void IndexFollower::finish() {
    end(true);
}

void IndexFollower::drop() {
    end(false);
}

void IndexFollower::end(bool keepQueued) {
    {
        std::lock_guard lock(mutex_);
        if (!keepQueued) {
            queue_.clear();
        }
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    queue_.clear();
}

// The thread owns its path: it is handed over when the thread starts and outlives the caller's.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void IndexFollower::run(std::filesystem::path indexPath) {
    IndexFile file;
    bool ok = file.open(indexPath);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty() || !ok) {
            break;  // stopping with nothing (more) to write, or no file to write into
        }
        IndexHandOver next = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        ok = write(file, next);
        lock.lock();
        writing_ = false;
        if (!ok) {
            break;
        }
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
    if (!ok) {
        failed_ = true;
        queue_.clear();
    }
    lock.unlock();
    idle_.notify_all();
    file.close();
}

bool IndexFollower::write(IndexFile& file, const IndexHandOver& handOver) {
    bool ok = file.begin();
    for (auto it = handOver.changes.begin(); ok && it != handOver.changes.end(); ++it) {
        ok = it->texts ? file.put(it->id, *it->texts) : file.remove(it->id);
    }
    ok = ok && (handOver.idsToRead.empty() || putFromStore(file, handOver)) &&
         file.writeStamp(handOver.stamp) && file.commit();
    if (!ok) {
        file.rollback();
    }
    return ok;
}

bool IndexFollower::putFromStore(IndexFile& file, const IndexHandOver& handOver) {
    // A connection of this thread's own, opened after the commit that named these nodes, so it
    // reads at least what that commit stored (a later one may already show: the later hand-over
    // puts the same texts again).
    RecordStore store;
    if (!store.openStore(handOver.edbPath, true)) {
        return false;
    }
    const std::vector<std::int64_t>& ids = handOver.idsToRead;
    std::vector<IndexChange> read;
    bool ok = true;
    for (std::size_t first = 0; ok && first < ids.size(); first += kRecordsPerReadLock) {
        read.clear();
        {
            RecordStore::ReadScope lock(store);
            for (std::size_t i = first; i < ids.size() && i < first + kRecordsPerReadLock; ++i) {
                const int number = store.recordNumberOfId(ids[i]);
                if (number < 0 || store.isDeleted(number)) {
                    read.push_back({ids[i], std::nullopt});
                    continue;
                }
                read.push_back({ids[i], NodeTexts{store.readText(number, kFieldName),
                                                  store.readText(number, kFieldCode),
                                                  store.readText(number, kFieldRemark)}});
            }
        }
        for (auto it = read.begin(); ok && it != read.end(); ++it) {
            ok = it->texts ? file.put(it->id, *it->texts) : file.remove(it->id);
        }
    }
    store.closeStore();
    return ok;
}

}  // namespace codelark::index

/*
 * Runs a producer and consumer pair that builds the gram table on its own thread. add() queues
 * codes under mutex_, and run() takes them one at a time and inserts each into a fresh table
 * inside a single transaction. finish() or the destructor sets closing_ and joins the thread. The
 * one condition variable changed_ wakes both sides: the thread when a code arrives or closing
 * starts, and add() when the queue falls below its cap. ok_ is written only by the thread and read
 * only after the join.
 */
#include "index/code_gram_builder.h"

#include "index/gram_tokenizer.h"
#include "index/index_file.h"
#include "library/sqlite_statement.h"

namespace codelark::index {

namespace {

// Codes waiting for the thread: enough to ride out a slow stretch, few enough to cost little.
constexpr std::size_t kMostWaiting = 512;

}  // namespace

CodeGramBuilder::CodeGramBuilder(std::filesystem::path path, std::string table,
                                 const std::atomic<bool>& cancel)
    : path_(std::move(path)), table_(std::move(table)), cancel_(cancel) {
    // The body runs after every member is initialized, so run() sees them all ready.
    thread_ = std::thread([this] { run(); });
}

CodeGramBuilder::~CodeGramBuilder() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        abandoned_ = true;
        // With the queue cleared, run() finds it empty at its next wait and stops; abandoned_ then
        // makes it skip the COMMIT.
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CodeGramBuilder::add(std::int64_t id, std::string utf8Code) {
    std::unique_lock lock(mutex_);
    // Blocks while 512 codes wait; closing_ lets a late add() through rather than leaving it
    // stuck.
    changed_.wait(lock, [this] { return queue_.size() < kMostWaiting || closing_; });
    queue_.emplace_back(id, std::move(utf8Code));
    lock.unlock();
    changed_.notify_all();
}

bool CodeGramBuilder::finish() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    // The value is read only after the join, so the thread's write is visible.
    return ok_;
}

void CodeGramBuilder::run() {
    std::error_code ec;
    // Removes any earlier file so that the table is built fresh; a failed remove is ignored.
    std::filesystem::remove(path_, ec);
    sqlite::Connection db = sqlite::open(path_, sqlite::OpenMode::ReadWriteCreate);
    if (db) {
        interruptWhen(db.get(), cancel_);
    }
    bool ok = db && registerGramTokenizer(db.get()) && sqlite::exec(db.get(), kBuildPragmas) &&
              sqlite::exec(db.get(), gramTableSql(table_).c_str()) &&
              sqlite::exec(db.get(), gramBuildSettingsSql(table_).c_str()) &&
              sqlite::exec(db.get(), "BEGIN");
    sqlite::Statement insert;
    if (ok) {
        insert = sqlite::Statement(db.get(), "INSERT INTO " + table_ + "(rowid, t) VALUES(?1, ?2)");
        ok = insert.valid();
    }
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
        // The loop ends only once closing_ is set and the queue is drained, so finish() waits for
        // every code.
        if (queue_.empty()) {
            break;
        }
        std::pair<std::int64_t, std::string> next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        changed_.notify_all();
        // After a failure the codes are still taken, so that the caller never waits for nothing.
        ok = ok && !cancel_.load() && insert.bind(1, next.first).bindBlob(2, next.second).run();
    }
    // The statement is released so that it is finalized before the connection closes below.
    insert = {};
    {
        const std::lock_guard lock(mutex_);
        // The lock is taken because the destructor writes abandoned_.
        ok = ok && !abandoned_ && !cancel_.load();
    }
    // Once any step has failed, both calls are skipped and the file stays incomplete.
    ok = ok && sqlite::exec(db.get(), "COMMIT") &&
         sqlite::exec(db.get(), gramFinishSql(table_).c_str());
    db.reset();
    ok_ = ok;
}

}  // namespace codelark::index

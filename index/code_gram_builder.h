#pragma once
// Builds one part of the codes' gram tables on a thread of its own, in a file of its own, while
// the caller fills the rest of the index: the codes hold four fifths of all grams. The
// finished table is then taken over into the index file (IndexFile::finishBuild).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace codelark::index {

class CodeGramBuilder final {
public:
    /// Starts the thread, which fills `table` in a file at `path` (replaced). Once `cancel` is
    /// set the thread stops where it is, and finish() gives false at once.
    CodeGramBuilder(std::filesystem::path path, std::string table, const std::atomic<bool>& cancel);
    /// Stops the thread; without finish() first, the file is left incomplete.
    ~CodeGramBuilder();
    CodeGramBuilder(const CodeGramBuilder&) = delete;
    CodeGramBuilder& operator=(const CodeGramBuilder&) = delete;

    /// Hands a node's code (UTF-8) over; waits while the thread is far behind.
    void add(std::int64_t id, std::string utf8Code);
    /// Waits for every code to be in and the table merged; true when the file is complete.
    bool finish();
    const std::filesystem::path& path() const { return path_; }

private:
    void run();

    std::filesystem::path path_;
    std::string table_;
    const std::atomic<bool>& cancel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::int64_t, std::string>> queue_;
    bool closing_ = false;
    bool abandoned_ = false;  // no finish(): nothing more is worth doing
    bool ok_ = false;
    std::thread thread_;
};

}  // namespace codelark::index

#pragma once
// The search index of an open library, kept in step with its store.
//
// Why the index follows the store after each commit instead of inside the store's transactions:
// the index is a file of its own, and it must never be able to make a write of the library fail
// or the library not open. So the store's commit comes first; right after it, the index takes the
// changed nodes over in a transaction of its own and records the store's stamp (the file change
// counters SQLite raises at every commit). Should a run end between the two commits, or another
// program change the store, the stamps differ at the next start and the index is built anew in
// the background. Until it is ready, every search scans the store as it always did.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "index/index_file.h"
#include "index/index_follower.h"
#include "index/name_table.h"
#include "index/pinyin.h"
#include "library/record_store.h"

namespace codelark {
class TreeModel;
}

namespace codelark::index {

class SearchIndex final : private StoreObserver {
public:
    enum class State {
        Off,       // no library attached
        Building,  // a background build runs; searches scan the store
        Ready,     // the index answers
    };

    SearchIndex();
    ~SearchIndex() override;
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    enum class Build { InBackground, AtOnce };
    /// Follows the open store from now on. Uses the index beside it when that is of our format and
    /// describes the store as it stands; otherwise builds one, in the background or before
    /// returning.
    void attach(RecordStore& store, Build build = Build::InBackground);
    /// Stops following the store (before it closes for good); a running build is cancelled.
    void detach();

    /// Takes a finished background build over (call it now and then from the owner's thread, for
    /// example between commands). True when the state changed.
    bool poll();
    /// Waits for a running build to end and takes it over, and for every write handed to the
    /// index to be in it; the index then answers (unless it failed).
    void waitForBuild();
    State state() const { return state_; }

    /// Ids of the nodes whose code, remark or name-and-code-start may hold `gbText`; nullopt when
    /// the index cannot answer (not ready, still writing the last commits' changes, text too
    /// short, a failure: then a build starts).
    std::optional<std::vector<std::int64_t>> candidates(TextColumn column, std::string_view gbText);

    /// The pinyin of a name as the index keeps it (computed when the index lacks it).
    const NamePinyin& pinyinOf(const std::string& gbName);

    /// The names and pinyin of `tree`'s items, brought up to date.
    const NameTable& names(const TreeModel& tree);

private:
    void recordWritten(std::int64_t recordId, int field) override;
    void writesEnded() override;
    void storeOpened() override;

    void openOrBuild(Build build);
    void startBuild();
    /// Reads the noted records' texts and hands them to the follower, which brings the index up to
    /// the store's present stamp; false when the index could not be read.
    bool catchUp();
    /// Whether the index can answer now: ready, and every change handed over is written.
    bool answering();
    void loadPinyin();
    void fail();

    RecordStore* store_ = nullptr;
    std::filesystem::path edbPath_;
    IndexFile file_;
    State state_ = State::Off;

    std::set<std::int64_t> dirty_;  // written since the index last followed
    bool recordsGone_ = false;      // a purge or clear: ids may be gone
    bool building_ = false;
    std::thread builder_;
    std::atomic<bool> buildDone_{false};
    std::atomic<bool> buildOk_{false};
    std::atomic<bool> cancelBuild_{false};

    std::unordered_map<std::string, NamePinyin> pinyin_;
    NameTable names_;
    IndexFollower follower_;  // last: its thread ends before the rest goes
};

}  // namespace codelark::index

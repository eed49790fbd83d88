/*
 * Keeps an index file beside an open store and follows the store's commits. attach() becomes the
 * store's observer and openOrBuild() either takes the file as it stands (its stamp equals the
 * store's and it is not damaged) or starts a build on a thread of its own. The store reports each
 * written field through recordWritten() and each commit through writesEnded(), whose catchUp()
 * hands the changed texts and the store's stamp to the follower, which writes them on its own
 * thread. The owner's thread takes a finished build over through poll(), and candidates() answers
 * only once the state is Ready and the follower has written everything handed to it.
 */
#include "index/search_index.h"

#include <algorithm>

#include "index/index_build.h"
#include "library/code_library.h"

namespace codelark::index {

namespace {

// Up to this many changed nodes are read right after the commit; more (a batch paste) are read by
// the index's own thread, which is slower to start but keeps the window answering.
constexpr std::size_t kTextsReadHere = 512;

// Writes to fields outside these leave the index's texts as they were, so recordWritten() does not
// note them.
bool isIndexedField(int field) {
    return field == 0 || field == kFieldName || field == kFieldCode || field == kFieldRemark;
}

}  // namespace

SearchIndex::SearchIndex() = default;

// detach() joins the build thread and finishes the follower before any member is destroyed.
SearchIndex::~SearchIndex() {
    detach();
}

// Detaching first means a second attach never leaves the old store reporting to this index.
void SearchIndex::attach(RecordStore& store, Build build) {
    detach();
    if (!store.isOpen()) {
        return;
    }
    store_ = &store;
    edbPath_ = store.path();
    store.setObserver(this);
    openOrBuild(build);
}

void SearchIndex::detach() {
    // What the last commands changed goes into the file, so the next start finds it current.
    follower_.finish();
    if (builder_.joinable()) {
        cancelBuild_ = true;
        builder_.join();
    }
    building_ = false;
    if (store_ != nullptr) {
        store_->setObserver(nullptr);
        store_ = nullptr;
    }
    file_.close();
    dirty_.clear();
    recordsGone_ = false;
    pinyin_.clear();
    names_.clear();
    state_ = State::Off;
}

// A file that opens with the matching stamp but turns out damaged after its pinyin is loaded falls
// through to a rebuild; Build::AtOnce then blocks until the build is taken over.
void SearchIndex::openOrBuild(Build build) {
    const std::optional<StoreStamp> current = readStoreStamp(edbPath_);
    if (current && file_.open(IndexFile::pathFor(edbPath_)) && file_.stamp() == current) {
        loadPinyin();
        if (!file_.damaged()) {
            follower_.start(IndexFile::pathFor(edbPath_));
            state_ = State::Ready;
            return;
        }
    }
    startBuild();
    if (build == Build::AtOnce) {
        waitForBuild();
    }
}

// The build is cancelled and joined before a new one starts, so only one build thread runs.
void SearchIndex::startBuild() {
    follower_.drop();
    file_.close();
    pinyin_.clear();
    state_ = State::Building;
    if (builder_.joinable()) {
        cancelBuild_ = true;
        builder_.join();
    }
    // Every write from now on is taken over once the build is in place.
    dirty_.clear();
    // Set so the first catchUp() after the build compares every id in the file with the store,
    // catching records deleted or added while the build ran.
    recordsGone_ = true;
    cancelBuild_ = false;
    buildDone_ = false;
    building_ = true;
    // buildOk_ is stored before buildDone_, so once poll() sees buildDone_ it reads the build's
    // final result.
    builder_ = std::thread([this, edb = edbPath_] {
        buildOk_ = buildIndex(edb, cancelBuild_);
        buildDone_ = true;
    });
}

// Runs on the owner's thread; a failed follower leads to a rebuild, a failed build or catch-up to
// State::Off.
bool SearchIndex::poll() {
    if (state_ == State::Ready && follower_.failed()) {
        fail();
        return true;
    }
    if (!building_ || !buildDone_.load()) {
        return false;
    }
    builder_.join();
    building_ = false;
    if (buildOk_.load() && file_.open(IndexFile::pathFor(edbPath_))) {
        follower_.start(IndexFile::pathFor(edbPath_));
    }
    if (!buildOk_.load() || !file_.isOpen() || !catchUp()) {
        follower_.drop();
        // The store could not be read or the file not be written: searches keep scanning.
        file_.close();
        state_ = State::Off;
        return true;
    }
    loadPinyin();
    // A file damaged right after the build is not rebuilt here: searches keep scanning.
    state_ = file_.damaged() ? State::Off : State::Ready;
    return true;
}

// The second poll() catches a follower that failed while writing what the first poll's catch-up
// handed over.
void SearchIndex::waitForBuild() {
    if (builder_.joinable()) {
        while (!buildDone_.load()) {
            std::this_thread::yield();
        }
    }
    poll();
    follower_.wait();
    poll();
}

void SearchIndex::recordWritten(std::int64_t recordId, int field) {
    // An id of 0 stands for a purge or clear, so the next catchUp() checks every id the file
    // holds.
    if (recordId == 0) {
        recordsGone_ = true;
    } else if (isIndexedField(field)) {
        dirty_.insert(recordId);
    }
}

void SearchIndex::writesEnded() {
    // While a build runs, dirty_ only grows; its changes are handed over when the build is taken
    // over.
    if (state_ == State::Ready && !catchUp()) {
        fail();
    }
}

void SearchIndex::storeOpened() {
    // Reopened, maybe on other files (a restore): the index may no longer describe it.
    follower_.drop();
    if (builder_.joinable()) {
        cancelBuild_ = true;
        builder_.join();
        building_ = false;
    }
    file_.close();
    dirty_.clear();
    recordsGone_ = false;
    edbPath_ = store_->path();
    openOrBuild(Build::InBackground);
}

bool SearchIndex::catchUp() {
    if (store_ == nullptr || !file_.isOpen()) {
        return false;
    }
    IndexHandOver handOver;
    {
        if (recordsGone_) {
            // The binary_search below relies on these ids coming in ascending order.
            const std::optional<std::vector<std::int64_t>> held = file_.ids();
            if (!held) {
                return false;
            }
            for (const std::int64_t id : *held) {
                const int number = store_->recordNumberOfId(id);
                if (number < 0 || store_->isDeleted(number)) {
                    handOver.changes.push_back({id, std::nullopt});
                }
            }
            // Records added while a build ran are in the store but maybe not in the file.
            for (int number = 1; number <= store_->recordCount(); ++number) {
                if (!store_->isDeleted(number) &&
                    !std::binary_search(held->begin(), held->end(), store_->recordId(number))) {
                    dirty_.insert(store_->recordId(number));
                }
            }
        }
        // Example: 600 noted ids go to the follower as idsToRead for it to read from the store,
        // and dirty_ is emptied so the loop below reads no text here.
        if (dirty_.size() > kTextsReadHere) {
            handOver.idsToRead.assign(dirty_.begin(), dirty_.end());
            handOver.edbPath = edbPath_;
            dirty_.clear();
        }
        for (const std::int64_t id : dirty_) {
            const int number = store_->recordNumberOfId(id);
            // An id the store no longer knows is handed over as a deletion.
            if (number < 0) {
                handOver.changes.push_back({id, std::nullopt});
                continue;
            }
            handOver.changes.push_back({id, NodeTexts{store_->readText(number, kFieldName),
                                                      store_->readText(number, kFieldCode),
                                                      store_->readText(number, kFieldRemark)}});
        }
    }
    const std::optional<StoreStamp> stamp = readStoreStamp(edbPath_);
    if (!stamp) {
        // False makes writesEnded() start a rebuild and poll() turn the index off.
        return false;
    }
    handOver.stamp = *stamp;
    follower_.handOver(std::move(handOver));
    dirty_.clear();
    recordsGone_ = false;
    return true;
}

bool SearchIndex::answering() {
    // Polling here takes a finished build over even when the owner has not called poll().
    poll();
    return state_ == State::Ready && follower_.caughtUp();
}

void SearchIndex::fail() {
    // A damaged or unwritable index is thrown away and built anew; the store is untouched.
    startBuild();
}

void SearchIndex::loadPinyin() {
    pinyin_.clear();
    // The id is ignored; for a name held more than once, emplace keeps the first pinyin.
    file_.forEachName([this](std::int64_t, std::string_view name, std::string_view initials,
                             std::string_view full) {
        pinyin_.emplace(std::string(name), NamePinyin{std::string(initials), std::string(full)});
    });
}

std::optional<std::vector<std::int64_t>> SearchIndex::candidates(TextColumn column,
                                                                 std::string_view gbText) {
    if (!answering()) {
        return std::nullopt;
    }
    std::optional<std::vector<std::int64_t>> ids = file_.candidates(column, gbText);
    // A nullopt without damage (a text too short) is passed on without a rebuild.
    if (!ids && file_.damaged()) {
        fail();
    }
    return ids;
}

const NamePinyin& SearchIndex::pinyinOf(const std::string& gbName) {
    const auto found = pinyin_.find(gbName);
    if (found != pinyin_.end()) {
        return found->second;
    }
    // Computed once and cached; the returned reference lasts until loadPinyin(), startBuild() or
    // detach() clears the map.
    return pinyin_.emplace(gbName, namePinyin(gbName)).first->second;
}

const NameTable& SearchIndex::names(const TreeModel& tree) {
    names_.refresh(tree,
                   [this](const std::string& name) -> const NamePinyin& { return pinyinOf(name); });
    return names_;
}

}  // namespace codelark::index

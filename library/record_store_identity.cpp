// The node identifiers and memo stamps of the records, kept in tables of their own beside the
// records (store_migrations.cpp) and mirrored in memory like the fixed fields.
#include <sqlite3.h>

#include <algorithm>

#include "library/node_identity.h"
#include "library/record_store.h"
#include "library/record_store_impl.h"
#include "library/store_migrations.h"

namespace codelark {

// Must run after the records are loaded, since both vectors are sized from rowids. Rows whose
// record number is not positive, or whose identifier fails isNodeId(), are left out of
// rowidOfNodeId. That is why the map can end up smaller than the table, which is the gap
// assignMissingNodeIds() reads as stale rows.
bool RecordStore::Impl::loadIdentity() {
    nodeIds.assign(rowids.size(), std::string());
    memoStamps.assign(rowids.size(), 0);
    rowidOfNodeId.clear();
    lastMemoStamp = 0;
    hasIdentity = storeMigrationDone(db.get(), kNodeIdentityMigration);
    if (!hasIdentity) {
        return true;  // read-only, before the step ever ran: nothing to read
    }
    sqlite::Statement ids(db.get(), "SELECT record, node FROM main.codelark_node_ids");
    while (ids.step()) {
        const int number = numberOfRowid(ids.columnInt(0));
        std::string id = ids.columnBlob(1);
        if (number > 0 && isNodeId(id)) {
            rowidOfNodeId[id] = ids.columnInt(0);
            nodeIds[static_cast<std::size_t>(number - 1)] = std::move(id);
        }
    }
    sqlite::Statement stamps(db.get(), "SELECT record, stamp FROM memo.codelark_memo_stamps");
    while (stamps.step()) {
        const std::int64_t stamp = stamps.columnInt(1);
        // The maximum is taken before the record check, so stamps of records that are gone still
        // raise the counter, and a later stamp never repeats one of theirs.
        lastMemoStamp = std::max(lastMemoStamp, stamp);
        const int number = numberOfRowid(stamps.columnInt(0));
        if (number > 0) {
            memoStamps[static_cast<std::size_t>(number - 1)] = stamp;
        }
    }
    return !ids.failed() && !stamps.failed();
}

// Without the identity tables these statements stay unprepared; insertIdentity() and
// stampMemoWrite() then return true without touching them.
bool RecordStore::Impl::prepareIdentityStatements() {
    if (!hasIdentity) {
        return true;
    }
    insertNodeId = sqlite::Statement(
        db.get(), "INSERT OR REPLACE INTO main.codelark_node_ids(record, node) VALUES(?1, ?2)");
    updateNodeId = sqlite::Statement(
        db.get(), "UPDATE main.codelark_node_ids SET node = ?2 WHERE record = ?1");
    stampMemo = sqlite::Statement(
        db.get(), "INSERT OR REPLACE INTO memo.codelark_memo_stamps(record, stamp) VALUES(?1, ?2)");
    return insertNodeId.valid() && updateNodeId.valid() && stampMemo.valid();
}

bool RecordStore::Impl::assignMissingNodeIds() {
    bool missing = false;
    for (const std::string& id : nodeIds) {
        missing = missing || id.empty();
    }
    // Identifiers of records that are gone (an older program purged them) are dropped too.
    bool stale = false;
    {
        // For example, a table of 10 rows of which 8 were loaded gives a count of 10 against a map
        // of 8, which makes the store stale.
        sqlite::Statement count(db.get(), "SELECT count(*) FROM main.codelark_node_ids");
        stale =
            count.step() && count.columnInt(0) != static_cast<std::int64_t>(rowidOfNodeId.size());
    }
    if (!missing && !stale) {
        return true;
    }
    // The begin()/end() pair brackets the deletion and every insertion, so they all go into one
    // commit.
    begin();
    bool ok = prepareWrite();
    if (ok && stale) {
        ok = sqlite::exec(db.get(),
                          "DELETE FROM main.codelark_node_ids WHERE record NOT IN "
                          "(SELECT id FROM main.records)");
    }
    // The loop stops at the first failure, and finishWrite(ok) then settles the whole write.
    for (std::size_t row = 0; ok && row < nodeIds.size(); ++row) {
        if (nodeIds[row].empty()) {
            ok = insertIdentity(rowids[row], newNodeId());
        }
    }
    finishWrite(ok);
    end();
    return ok;
}

// The memory copies change only after the row is written. A row id with no record number still
// enters the map but leaves nodeIds as it is.
bool RecordStore::Impl::insertIdentity(std::int64_t rowid, const std::string& id) {
    if (!hasIdentity) {
        return true;
    }
    if (!insertNodeId.bind(1, rowid).bindBlob(2, id).run()) {
        return false;
    }
    rowidOfNodeId[id] = rowid;
    const int number = numberOfRowid(rowid);
    if (number > 0) {
        nodeIds[static_cast<std::size_t>(number - 1)] = id;
    }
    return true;
}

bool RecordStore::Impl::stampMemoWrite(std::size_t row) {
    if (!hasIdentity) {
        return true;
    }
    // The value lastMemoStamp + 1 is written first and the counter is raised only on success, so a
    // failed write uses up no stamp. For example, with a last stamp of 41 the record gets 42, and
    // lastMemoStamp becomes 42.
    if (!stampMemo.bind(1, rowids[row]).bind(2, lastMemoStamp + 1).run()) {
        return false;
    }
    memoStamps[row] = ++lastMemoStamp;
    return true;
}

// The source slot is left holding a moved-from string until resizeIdentity() trims the vectors to
// the new record count.
void RecordStore::Impl::compactIdentity(std::size_t to, std::size_t from) {
    nodeIds[to] = std::move(nodeIds[from]);
    memoStamps[to] = memoStamps[from];
}

void RecordStore::Impl::resizeIdentity(std::size_t rows) {
    nodeIds.resize(rows);
    memoStamps.resize(rows);
}

// --- Store -------------------------------------------------------------------------------------

std::string RecordStore::nodeId(int recordNumber) const {
    const Impl& d = *impl_;
    return d.validRecord(recordNumber) ? d.nodeIds[static_cast<std::size_t>(recordNumber - 1)]
                                       : std::string();
}

int RecordStore::recordOfNodeId(std::string_view id) const {
    const Impl& d = *impl_;
    const auto it = d.rowidOfNodeId.find(std::string(id));
    // A row id that maps to no positive record number reads as 0, the same as an unknown
    // identifier.
    return it == d.rowidOfNodeId.end() ? 0 : std::max(0, d.numberOfRowid(it->second));
}

bool RecordStore::setNodeId(int recordNumber, std::string_view id) {
    Impl& d = *impl_;
    if (!d.validRecord(recordNumber) || !isNodeId(id) || !d.hasIdentity) {
        return false;
    }
    const auto row = static_cast<std::size_t>(recordNumber - 1);
    // Giving a record the identifier it already has succeeds with no write.
    if (d.nodeIds[row] == id) {
        return true;
    }
    const Impl::WriteScope scope(d);
    // The duplicate check runs inside the write scope, so a refusal still closes that scope.
    if (d.rowidOfNodeId.count(std::string(id)) != 0 || !d.prepareWrite()) {
        return false;
    }
    if (!d.finishWrite(d.updateNodeId.bind(1, d.rowids[row]).bindBlob(2, id).run())) {
        return false;
    }
    // The old identifier is erased before the new one is mapped, so both memory copies change only
    // after the UPDATE has gone through.
    d.rowidOfNodeId.erase(d.nodeIds[row]);
    d.nodeIds[row] = std::string(id);
    d.rowidOfNodeId[d.nodeIds[row]] = d.rowids[row];
    return true;
}

std::int64_t RecordStore::memoStamp(int recordNumber) const {
    const Impl& d = *impl_;
    return d.validRecord(recordNumber) ? d.memoStamps[static_cast<std::size_t>(recordNumber - 1)]
                                       : 0;
}

std::int64_t RecordStore::lastMemoStamp() const {
    return impl_->lastMemoStamp;
}

}  // namespace codelark

// Adding, marking, purging and clearing records; the hidden links; transactions.
#include <sqlite3.h>

#include <algorithm>

#include "library/node_identity.h"
#include "library/record_store.h"
#include "library/record_store_impl.h"
#include "text/gb_text.h"

namespace codelark {

// Returns the new record's 1-based number, or 0 on failure. The row goes in first, then the memo
// rows keyed by its row id, then its node identity and memo stamp, all in one write. The in-memory
// columns grow only after finishWrite reports success.
int RecordStore::addRecord(const std::vector<std::string>& values) {
    Impl& d = *impl_;
    // Only the read-only case notes a refusal; a closed store just returns 0.
    if (!d.isOpen() || d.readOnly) {
        if (d.readOnly) {
            d.noteRefusal();
        }
        return 0;
    }
    d.begin();  // the record and its memo texts land together
    bool ok = d.prepareWrite();
    bool notifyAdded = false;
    std::int64_t rowid = 0;
    if (ok) {
        // Field numbers are 1-based, and fields past the end of `values` read as empty: with two
        // values, field 3 gives an empty view.
        const auto valueOf = [&values](int field) -> std::string_view {
            return field <= static_cast<int>(values.size())
                       ? std::string_view(values[static_cast<std::size_t>(field - 1)])
                       : std::string_view();
        };
        // Fixed fields go in with the row; memo fields only when they hold something.
        int parameter = 0;
        // The converted values are kept so the in-memory columns can take exactly what was bound,
        // once the write has succeeded.
        std::vector<std::string> texts(d.fields.size());
        std::vector<std::int64_t> numbers(d.fields.size(), 0);
        for (int f = 1; f <= static_cast<int>(d.fields.size()); ++f) {
            const FieldSpec& spec = d.fields[static_cast<std::size_t>(f - 1)];
            const auto i = static_cast<std::size_t>(f - 1);
            switch (spec.type) {
                case FieldType::Text:
                    // A textLength of 0 or less means the text is stored whole; otherwise it is
                    // cut to that many bytes.
                    texts[i] = spec.textLength > 0
                                   ? text::truncateBytes(valueOf(f),
                                                         static_cast<std::size_t>(spec.textLength))
                                   : valueOf(f);
                    // `parameter` counts only fixed fields, matching the ?N order
                    // prepareStatements gave insertRecord. For fields Text, Memo, Integer, field 1
                    // binds ?1 and field 3 binds ?2.
                    d.insertRecord.bindBlob(++parameter, texts[i]);
                    break;
                case FieldType::Integer:
                    numbers[i] = text::toInteger(valueOf(f));
                    d.insertRecord.bind(++parameter, numbers[i]);
                    break;
                case FieldType::Boolean:
                    // Any value other than exactly text::kTrue is stored as 0.
                    numbers[i] = valueOf(f) == text::kTrue ? 1 : 0;
                    d.insertRecord.bind(++parameter, numbers[i]);
                    break;
                case FieldType::Memo:
                    break;
            }
        }
        ok = d.insertRecord.run();
        // The memo rows reuse this row id as their id, which is how a memo row is tied to its
        // record.
        rowid = sqlite3_last_insert_rowid(d.db.get());
        bool memoWritten = false;
        for (int f = 1; ok && f <= static_cast<int>(d.fields.size()); ++f) {
            // An empty memo value gets no memo row at all.
            if (d.isMemo(f) && !valueOf(f).empty()) {
                ok = d.writeStatements[static_cast<std::size_t>(f - 1)]
                         .bind(1, rowid)
                         .bindBlob(2, valueOf(f))
                         .run() &&
                     d.storeChecksum(rowid, f, valueOf(f));
                memoWritten = true;
            }
        }
        if (ok) {
            // These grow before the identity step because stampMemoWrite takes the new row's
            // index, rowids.size() - 1.
            d.rowids.push_back(rowid);
            d.nodeIds.emplace_back();
            d.memoStamps.push_back(0);
            ok = d.insertIdentity(rowid, newNodeId()) &&
                 (!memoWritten || d.stampMemoWrite(d.rowids.size() - 1));
            if (!ok) {
                d.rowids.pop_back();  // the reload of a failed write brings back the rest
            }
        }
        // The deleted flag, link and field columns are appended only once finishWrite succeeds, so
        // a failed write leaves them untouched.
        if (d.finishWrite(ok)) {
            notifyAdded = true;
            d.deleted.push_back(0);
            d.linkParent.push_back(kNoLink);
            d.linkOrder.push_back(0);
            // Memo fields have no in-memory column; their texts stay in the memo table.
            for (std::size_t i = 0; i < d.fields.size(); ++i) {
                const FieldType type = d.fields[i].type;
                if (type == FieldType::Text) {
                    d.columns[i].texts.push_back(std::move(texts[i]));
                } else if (type != FieldType::Memo) {
                    d.columns[i].numbers.push_back(numbers[i]);
                }
            }
            d.noteWrite(rowid, 0);
        }
    }
    // Observers hear of the record before end() is called, and they get the new count.
    if (notifyAdded) {
        const int added = d.count();
        d.notify([added](RecordObserver& o) { o.recordAdded(added); });
    }
    d.end();
    // A failed commit reloads the records without this one.
    const int number = d.numberOfRowid(rowid);
    // The result is 0 unless the write succeeded and the row id still maps to a record number.
    return ok && number > 0 ? number : 0;
}

// Marking a record that is already marked writes nothing. markedCount follows the deleted flags,
// which lets purgeDeleted return early when nothing is marked.
void RecordStore::markDeleted(int record) {
    Impl& d = *impl_;
    if (!d.validRecord(record)) {
        return;
    }
    const auto row = static_cast<std::size_t>(record - 1);
    const Impl::WriteScope scope(d);
    if (d.deleted[row] != 0 || !d.prepareWrite()) {
        return;
    }
    if (d.finishWrite(d.markRecord.bind(1, d.rowids[row]).run())) {
        d.deleted[row] = 1;
        ++d.markedCount;
        d.noteWrite(d.rowids[row], kStructureOnly);
        d.notify([record](RecordObserver& o) { o.recordMarked(record, true); });
    }
}

// This mirrors markDeleted: an unmarked record is left alone, and the count drops only after a
// successful write.
void RecordStore::unmarkDeleted(int recordNumber) {
    Impl& d = *impl_;
    if (!d.validRecord(recordNumber)) {
        return;
    }
    const auto row = static_cast<std::size_t>(recordNumber - 1);
    const Impl::WriteScope scope(d);
    if (d.deleted[row] == 0 || !d.prepareWrite()) {
        return;
    }
    if (d.finishWrite(d.unmarkRecord.bind(1, d.rowids[row]).run())) {
        d.deleted[row] = 0;
        --d.markedCount;
        d.noteWrite(d.rowids[row], kStructureOnly);
        d.notify([recordNumber](RecordObserver& o) { o.recordMarked(recordNumber, false); });
    }
}

// A duplicate pointer is ignored, so each observer is notified once per event.
void RecordStore::addObserver(RecordObserver* observer) {
    if (std::find(impl_->observers.begin(), impl_->observers.end(), observer) ==
        impl_->observers.end()) {
        impl_->observers.push_back(observer);
    }
}

// This removes every copy of the pointer; a pointer that was never added changes nothing.
void RecordStore::removeObserver(RecordObserver* observer) {
    auto& list = impl_->observers;
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

// An out-of-range number reads as not deleted.
bool RecordStore::isDeleted(int recordNumber) const {
    return impl_->validRecord(recordNumber) &&
           impl_->deleted[static_cast<std::size_t>(recordNumber - 1)] != 0;
}

// Memo rows are deleted first, because their subquery finds them through the deleted flag in
// main.records. After that the node ids and memo stamps whose record is gone are removed. Unlike
// clearStore, a read-only store returns silently here.
void RecordStore::purgeDeleted() {
    Impl& d = *impl_;
    if (d.markedCount == 0 || d.readOnly) {
        return;
    }
    d.begin();
    if (d.prepareWrite() &&
        d.finishWrite(sqlite::exec(d.db.get(),
                                   "DELETE FROM memo.memos WHERE id IN "
                                   "(SELECT id FROM main.records WHERE deleted <> 0); "
                                   "DELETE FROM main.records WHERE deleted <> 0")) &&
        d.finishWrite(!d.hasIdentity ||
                      sqlite::exec(d.db.get(),
                                   "DELETE FROM main.codelark_node_ids WHERE record NOT IN "
                                   "(SELECT id FROM main.records); "
                                   "DELETE FROM memo.codelark_memo_stamps WHERE record NOT IN "
                                   "(SELECT id FROM main.records)"))) {
        // Node ids of the purged rows leave the lookup map before compaction overwrites nodeIds.
        for (std::size_t row = 0; row < d.rowids.size(); ++row) {
            if (d.deleted[row] != 0) {
                d.rowidOfNodeId.erase(d.nodeIds[row]);
            }
        }
        // Keep the unmarked rows, in order: the survivors are renumbered 1..n.
        std::size_t kept = 0;
        // This is a stable compaction. With flags [0,1,0], row 0 stays in place, row 1 is dropped
        // and row 2 moves to index 1, so record 3 becomes record 2.
        for (std::size_t row = 0; row < d.rowids.size(); ++row) {
            if (d.deleted[row] != 0) {
                continue;
            }
            // While nothing earlier has been dropped, each kept row is already in its place.
            if (kept == row) {
                ++kept;
                continue;
            }
            d.rowids[kept] = d.rowids[row];
            d.compactIdentity(kept, row);
            d.linkParent[kept] = d.linkParent[row];
            d.linkOrder[kept] = d.linkOrder[row];
            for (Impl::Column& column : d.columns) {
                // Each column fills only the vector for its kind, and memo columns fill neither,
                // so only a non-empty vector is moved.
                if (!column.texts.empty()) {
                    column.texts[kept] = std::move(column.texts[row]);
                }
                if (!column.numbers.empty()) {
                    column.numbers[kept] = column.numbers[row];
                }
            }
            ++kept;
        }
        d.rowids.resize(kept);
        d.resizeIdentity(kept);
        // Every surviving row is unmarked, so all flags are reset to 0.
        d.deleted.assign(kept, 0);
        d.linkParent.resize(kept);
        d.linkOrder.resize(kept);
        for (Impl::Column& column : d.columns) {
            if (!column.texts.empty()) {
                column.texts.resize(kept);
            }
            if (!column.numbers.empty()) {
                column.numbers.resize(kept);
            }
        }
        d.markedCount = 0;
        d.noteWrite(0, 0);
    }
    d.end();
}

// An empty store returns before the read-only check, so clearing an empty read-only store notes no
// refusal.
void RecordStore::clearStore() {
    Impl& d = *impl_;
    if (!d.isOpen() || d.rowids.empty()) {
        return;
    }
    if (d.readOnly) {
        d.noteRefusal();
        return;
    }
    d.begin();
    if (d.prepareWrite() &&
        d.finishWrite(sqlite::exec(d.db.get(),
                                   "DELETE FROM memo.memos; "
                                   "DELETE FROM main.records")) &&
        d.finishWrite(!d.hasIdentity || sqlite::exec(d.db.get(),
                                                     "DELETE FROM main.codelark_node_ids; "
                                                     "DELETE FROM memo.codelark_memo_stamps"))) {
        d.rowids.clear();
        d.resizeIdentity(0);
        d.rowidOfNodeId.clear();
        d.deleted.clear();
        d.linkParent.clear();
        d.linkOrder.clear();
        // This keeps one empty Column per field, the indexing that loadRecords and addRecord rely
        // on.
        d.columns.assign(d.fields.size(), Impl::Column{});
        d.markedCount = 0;
        d.noteWrite(0, 0);
    }
    d.end();
}

// kNoLink means the record has no link. A parent of 0 stays 0 and a negative parent gives -1. Any
// other parent is a stored row id turned back into the current number: row id 17, renumbered to
// record 5 by a purge, reads as 5.
std::optional<RecordLink> RecordStore::readLink(int recordNumber) const {
    const Impl& d = *impl_;
    if (!d.validRecord(recordNumber)) {
        return std::nullopt;
    }
    const auto row = static_cast<std::size_t>(recordNumber - 1);
    const std::int64_t parent = d.linkParent[row];
    if (parent == kNoLink) {
        return std::nullopt;
    }
    RecordLink link;
    link.parentRecord = parent == 0 ? 0 : parent < 0 ? -1 : d.numberOfRowid(parent);
    link.order = d.linkOrder[row];
    return link;
}

void RecordStore::writeLink(int recordNumber, const RecordLink& link) {
    Impl& d = *impl_;
    if (!d.validRecord(recordNumber)) {
        return;
    }
    const auto row = static_cast<std::size_t>(recordNumber - 1);
    // Kept as the parent's row id, which survives the renumbering of a purge.
    const std::int64_t parent = d.rowidOf(link.parentRecord);
    const Impl::WriteScope scope(d);
    // A link equal to the stored one writes nothing.
    if ((d.linkParent[row] == parent && d.linkOrder[row] == link.order) || !d.prepareWrite()) {
        return;
    }
    if (d.finishWrite(
            d.updateLink.bind(1, d.rowids[row]).bind(2, parent).bind(3, link.order).run())) {
        d.linkParent[row] = parent;
        d.linkOrder[row] = link.order;
        d.noteWrite(d.rowids[row], kStructureOnly);
    }
}

// The constructor's begin is paired with the destructor's end, so every write inside the scope
// joins one enclosing transaction.
RecordStore::Transaction::Transaction(RecordStore& store) : store_(store) {
    store_.impl_->begin();
}

RecordStore::Transaction::~Transaction() {
    store_.impl_->end();
}

RecordStore::ReadScope::ReadScope(RecordStore& store) : store_(store) {
    Impl& d = *store_.impl_;
    d.begin();
    // Without an open transaction every read takes and drops the file locks and rechecks the
    // schema; one read transaction keeps the lock and the page cache for the whole scan.
    if (d.db && sqlite3_get_autocommit(d.db.get()) != 0) {
        // BEGIN runs only when no transaction is open yet, so an enclosing write transaction is
        // reused rather than nested.
        sqlite::exec(d.db.get(), "BEGIN");
    }
}

RecordStore::ReadScope::~ReadScope() {
    store_.impl_->end();
}

}  // namespace codelark

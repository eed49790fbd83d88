// The checksums of the memo texts (library/memo_checksums.h): written in the same commit as the
// text, compared when a text is read for the user.
#include "library/memo_checksums.h"
#include "library/record_store.h"
#include "library/record_store_impl.h"
#include "library/store_migrations.h"

namespace codelark {

bool RecordStore::Impl::prepareChecksumStatements() {
    hasChecksums = storeMigrationDone(db.get(), kMemoChecksumsMigration);
    if (!hasChecksums) {
        return true;  // read-only, before the step ever ran: nothing to keep or compare
    }
    writeChecksum = sqlite::Statement(
        db.get(),
        "INSERT OR REPLACE INTO memo.codelark_memo_sums(record, field, sum) VALUES(?1, ?2, ?3)");
    readChecksum = sqlite::Statement(
        db.get(), "SELECT sum FROM memo.codelark_memo_sums WHERE record = ?1 AND field = ?2");
    return writeChecksum.valid() && readChecksum.valid();
}

bool RecordStore::Impl::storeChecksum(std::int64_t rowid, int field, std::string_view text) {
    return !hasChecksums ||
           writeChecksum.bind(1, rowid).bind(2, field).bind(3, memoChecksum(text)).run();
}

std::string RecordStore::readCheckedText(int record, int field, bool& intact) const {
    intact = true;
    std::string value = readText(record, field);
    const Impl& d = *impl_;
    if (!d.hasChecksums || !d.validRecord(record) || !d.validField(field) || !d.isMemo(field)) {
        return value;
    }
    sqlite::Statement& query = impl_->readChecksum;
    if (query.bind(1, d.rowids[static_cast<std::size_t>(record - 1)]).bind(2, field).step()) {
        intact = query.columnInt(0) == memoChecksum(value);
    }
    query.reset();
    return value;
}

}  // namespace codelark

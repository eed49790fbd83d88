// The pairing stamps that every commit writes (library/file_pairing.h), and the check of the
// whole store that the start makes before it trusts the files enough to copy them.
#include <string>

#include "library/file_pairing.h"
#include "library/memo_checksums.h"
#include "library/record_store.h"
#include "library/record_store_impl.h"
#include "library/store_migrations.h"

namespace codelark {

namespace {

bool structureWhole(sqlite3* db, const char* schema) {
    sqlite::Statement check(db, std::string("PRAGMA ") + schema + ".quick_check");
    // A page too damaged to be walked fails the statement itself.
    return check.step() && check.columnBytes(0) == "ok";
}

}  // namespace

bool RecordStore::Impl::preparePairingStatements() {
    hasPairing = storeMigrationDone(db.get(), kFilePairingMigration);
    if (!hasPairing) {
        return true;  // read-only, before the step ever ran: nothing to write
    }
    writeMainPair = sqlite::Statement(db.get(), "UPDATE main.codelark_pairing SET stamp = ?1");
    writeMemoPair = sqlite::Statement(db.get(), "UPDATE memo.codelark_pairing SET stamp = ?1");
    return writeMainPair.valid() && writeMemoPair.valid();
}

bool RecordStore::Impl::writePairStamps() {
    if (!hasPairing) {
        return true;
    }
    const std::int64_t stamp = newPairStamp();
    return writeMainPair.bind(1, stamp).run() && writeMemoPair.bind(1, stamp).run();
}

StoreDamage RecordStore::checkWhole() {
    Impl& d = *impl_;
    if (!d.isOpen()) {
        return StoreDamage::None;
    }
    if (!d.paired) {
        return StoreDamage::Unpaired;
    }
    if (!structureWhole(d.db.get(), "main") || !structureWhole(d.db.get(), "memo")) {
        return StoreDamage::Structure;
    }
    if (!d.hasChecksums) {
        return StoreDamage::None;
    }
    // Each checksum against the text it was kept for, read in one pass over the memo table.
    std::string text = "SELECT s.sum, CASE s.field";
    for (int f = 1; f <= static_cast<int>(d.fields.size()); ++f) {
        if (d.isMemo(f)) {
            text += " WHEN " + std::to_string(f) + " THEN m." + fieldColumn(f);
        }
    }
    text += " END FROM memo.codelark_memo_sums s LEFT JOIN memo.memos m ON m.id = s.record";
    sqlite::Statement sums(d.db.get(), text);
    while (sums.step()) {
        if (memoChecksum(sums.columnBytes(1)) != sums.columnInt(0)) {
            return StoreDamage::MemoText;
        }
    }
    return sums.failed() || !sums.valid() ? StoreDamage::Structure : StoreDamage::None;
}

}  // namespace codelark

// The pairing stamps that every commit writes (library/file_pairing.h), and the check of the
// whole store that the start makes before it trusts the files enough to copy them.
#include <filesystem>
#include <future>
#include <string>
#include <system_error>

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

// The memo file, the larger one, is checked on a connection of its own beside the rest.
bool memoFileWhole(const std::filesystem::path& edtPath) {
    const sqlite::Connection db = sqlite::open(edtPath, sqlite::OpenMode::ReadOnly);
    return db && structureWhole(db.get(), "main");
}

}  // namespace

bool RecordStore::Impl::preparePairingStatements() {
    hasPairing = storeMigrationDone(db.get(), kFilePairingMigration);
    if (!hasPairing) {
        return true;  // read-only, before the step ever ran: nothing to write
    }
    writeMainPair = sqlite::Statement(db.get(), "UPDATE main.codelark_pairing SET stamp = ?1");
    writeMemoPair = sqlite::Statement(db.get(), "UPDATE memo.codelark_pairing SET stamp = ?1");
    lastPairStamp = paired ? readPairStamp(db.get(), "main") : std::nullopt;
    writeCopiedAt = sqlite::Statement(
        db.get(), "INSERT OR REPLACE INTO main.codelark_copied_at(rowid, stamp) VALUES (1, ?1)");
    return writeMainPair.valid() && writeMemoPair.valid();
}

bool RecordStore::Impl::writePairStamps() {
    if (!hasPairing) {
        return true;
    }
    // A commit that wrote only memos leaves the record file alone: the memo file takes the
    // record file's stamp back (its trigger changed it), so that the record file's own change
    // counter still tells when the records changed (the folder sync's short way relies on it).
    const std::optional<std::int64_t> mainNow = readPairStamp(db.get(), "main");
    if (mainNow && mainNow == lastPairStamp && copiedAtPending == std::nullopt) {
        return writeMemoPair.bind(1, *mainNow).run();
    }
    const std::int64_t stamp = newPairStamp();
    if (!writeMainPair.bind(1, stamp).run() || !writeMemoPair.bind(1, stamp).run()) {
        return false;
    }
    lastPairStamp = stamp;
    // A table outside the records: writing it changes neither file's stamp.
    if (copiedAtPending && writeCopiedAt.valid()) {
        if (!writeCopiedAt.bind(1, *copiedAtPending).run()) {
            return false;
        }
        copiedAtPending.reset();
    }
    return true;
}

std::optional<std::int64_t> RecordStore::copiedAtStamp() const {
    const Impl& d = *impl_;
    if (!d.isOpen() || !d.hasPairing) {
        return std::nullopt;
    }
    sqlite::Statement table(d.db.get(),
                            "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND "
                            "name = 'codelark_copied_at'");
    if (!table.step()) {
        return std::nullopt;
    }
    sqlite::Statement row(d.db.get(), "SELECT stamp FROM main.codelark_copied_at LIMIT 1");
    if (!row.step()) {
        return std::nullopt;
    }
    return row.columnInt(0);
}

bool RecordStore::rememberCopy() {
    Impl& d = *impl_;
    if (!d.isOpen() || d.readOnly || !d.hasPairing) {
        return false;
    }
    // Kept in memory until the next commit, which writes it beside its stamps: the start itself
    // writes nothing, so the files stay as the copy has them.
    d.copiedAtPending = readPairStamp(d.db.get(), "main");
    return d.copiedAtPending.has_value();
}

StoreDamage RecordStore::checkWhole() {
    Impl& d = *impl_;
    if (!d.isOpen()) {
        return StoreDamage::None;
    }
    if (!d.paired) {
        return StoreDamage::Unpaired;
    }
    // Each part reads its pages once; the memo file's structure is checked on a thread of its
    // own meanwhile, so that a start waits for the larger part rather than for all of them.
    std::future<bool> memoFile;
    try {
        memoFile = std::async(std::launch::async, memoFileWhole, memoPathFor(d.path));
    } catch (const std::system_error&) {
        memoFile = std::async(std::launch::deferred, memoFileWhole, memoPathFor(d.path));
    }
    const bool recordFile = structureWhole(d.db.get(), "main");
    const StoreDamage texts = d.hasChecksums ? d.checkMemoTexts() : StoreDamage::None;
    if (!memoFile.get() || !recordFile) {
        return StoreDamage::Structure;
    }
    return texts;
}

StoreDamage RecordStore::Impl::checkMemoTexts() {
    Impl& d = *this;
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

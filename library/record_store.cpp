// Reading and writing records: fixed fields come from the in-memory copy, memo fields from the
// ".edt" file; every write goes to SQLite and, once it succeeded, into the copy.
#include "library/record_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "library/record_store_impl.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// Integer fields hold 32-bit values, so 5000000000 becomes 2147483647 and -5000000000 becomes
// -2147483648, and the copy matches what is stored.
std::int64_t clampToInt32(std::int64_t value) {
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

}  // namespace

// --- Impl: transactions ------------------------------------------------------------------------

void RecordStore::Impl::end() {
    // Calls nest, and only the one that brings depth from 1 to 0 commits. A call with depth
    // already at 0 or below does nothing, so an extra end cannot drive depth negative.
    if (depth <= 0 || --depth > 0) {
        return;
    }
    // Pending stamps are written just before COMMIT; they are skipped when no write asked for them
    // or when the transaction is poisoned. If the stamps or the COMMIT fail, the failure is
    // reported, the whole transaction is rolled back and the copy is reloaded.
    if (db && sqlite3_get_autocommit(db.get()) == 0) {
        const bool stamped = !stampPending || poisoned || writePairStamps();
        if (!stamped || !sqlite::exec(db.get(), "COMMIT")) {
            noteFailure();
            rollbackAndReload();
        }
    }
    // Both flags are cleared whatever happened, so the next transaction starts fresh. Observers
    // then hear writesEnded once for all the writes noted inside the transaction.
    stampPending = false;
    poisoned = false;
    if (writesNoted) {
        writesNoted = false;
        if (observer != nullptr) {
            observer->writesEnded();
        }
    }
}

void RecordStore::Impl::noteWrite(std::int64_t recordId, int field) {
    if (observer == nullptr) {
        return;
    }
    observer->recordWritten(recordId, field);
    // Inside a transaction the end of the batch is left to end(); a write outside one ends its own
    // batch at once.
    if (depth > 0) {
        writesNoted = true;
    } else {
        observer->writesEnded();
    }
}

bool RecordStore::Impl::prepareWrite() {
    // A refusal is reported only for an open read-only store. A closed store or a poisoned
    // transaction fails quietly.
    if (db && readOnly) {
        noteRefusal();
    }
    if (!db || readOnly || poisoned) {
        return false;
    }
    // Every write runs inside a WriteScope or a Transaction (depth > 0), which commits it.
    if (sqlite3_get_autocommit(db.get()) != 0 && !sqlite::exec(db.get(), "BEGIN")) {
        noteFailure();
        return false;
    }
    // Only the first write of a transaction issues BEGIN. stampPending tells end() to write the
    // stamps before its COMMIT.
    stampPending = true;
    return true;
}

bool RecordStore::Impl::finishWrite(bool ok) {
    if (ok) {
        return true;
    }
    // On failure, everything since BEGIN is undone, not just this statement, and the in-memory
    // copy is reloaded to match the file.
    noteFailure();
    rollbackAndReload();
    // The rest of the transaction would land without what went before: all or nothing.
    poisoned = depth > 0;
    return false;
}

void RecordStore::Impl::rollbackAndReload() {
    if (sqlite3_get_autocommit(db.get()) == 0) {
        sqlite::exec(db.get(), "ROLLBACK");
    }
    stampPending = false;
    // The reload is needed because earlier writes of the same transaction already updated the copy
    // and are now undone on disk.
    loadRecords();
}

void RecordStore::Impl::noteFailure() {
    // Only the first failure is kept, and the handler runs only for it, until takeWriteFailure
    // clears the text.
    if (!writeFailure.empty()) {
        return;
    }
    // The system's own words first ("No space left on device"), then SQLite's.
    const int systemError = sqlite3_system_errno(db.get());
    std::string reason = systemError != 0 ? std::strerror(systemError) : std::string();
    const char* sqliteReason = sqlite3_errstr(sqlite3_extended_errcode(db.get()));
    if (sqliteReason != nullptr && *sqliteReason != '\0') {
        // SQLite's reason follows the system's in full-width parentheses, or stands alone when the
        // system gave none.
        reason += reason.empty() ? sqliteReason : std::string("（") + sqliteReason + "）";
    }
    writeFailure = text::fromUtf8(reason.empty() ? "unknown error" : reason);
    if (problemHandler) {
        problemHandler();
    }
}

void RecordStore::Impl::noteRefusal() {
    // A refusal is only a flag, read and cleared by takeRefusedWrite, and the handler runs on
    // every refusal.
    refusedWrite = true;
    if (problemHandler) {
        problemHandler();
    }
}

std::int64_t RecordStore::Impl::rowidOf(int recordNumber) const {
    // Record numbers are 1-based, so record n has rowids[n - 1]. Number 0 maps to rowid 0, and any
    // other invalid number maps to -1.
    if (recordNumber == 0) {
        return 0;
    }
    return validRecord(recordNumber) ? rowids[static_cast<std::size_t>(recordNumber - 1)] : -1;
}

int RecordStore::Impl::numberOfRowid(std::int64_t rowid) const {
    // This is a binary search, so rowids must be sorted ascending. With rowids {3, 7, 9}, rowid 7
    // is record 2 and rowid 8 gives -1.
    const auto it = std::lower_bound(rowids.begin(), rowids.end(), rowid);
    return (it != rowids.end() && *it == rowid) ? static_cast<int>(it - rowids.begin()) + 1 : -1;
}

// --- Store -------------------------------------------------------------------------------------

RecordStore::RecordStore() : impl_(std::make_unique<Impl>()) {}

RecordStore::~RecordStore() {
    impl_->close();
}

bool RecordStore::openStore(const std::filesystem::path& edbPath, bool readOnly) {
    return impl_->open(edbPath, readOnly);
}

bool RecordStore::openRecordsOnly(const std::filesystem::path& edbPath) {
    // Always opens read-only.
    return impl_->open(edbPath, true, true);
}

void RecordStore::closeStore() {
    impl_->close();
}

StoreOpenError RecordStore::lastOpenError() const {
    return impl_->lastOpenError;
}

bool RecordStore::isOpen() const {
    return impl_->isOpen();
}

bool RecordStore::isReadOnly() const {
    return impl_->readOnly;
}

std::string RecordStore::takeWriteFailure() {
    // Clearing the text lets noteFailure record the next failure again.
    return std::exchange(impl_->writeFailure, std::string());
}

bool RecordStore::hasWriteFailure() const {
    return !impl_->writeFailure.empty();
}

bool RecordStore::takeRefusedWrite() {
    return std::exchange(impl_->refusedWrite, false);
}

void RecordStore::setWriteProblemHandler(std::function<void()> handler) {
    impl_->problemHandler = std::move(handler);
}

const std::filesystem::path& RecordStore::path() const {
    return impl_->path;
}

std::int64_t RecordStore::recordId(int recordNumber) const {
    // Unlike rowidOf, any invalid number, 0 included, gives 0.
    return impl_->validRecord(recordNumber)
               ? impl_->rowids[static_cast<std::size_t>(recordNumber - 1)]
               : 0;
}

int RecordStore::recordNumberOfId(std::int64_t recordId) const {
    return impl_->numberOfRowid(recordId);
}

void RecordStore::setObserver(StoreObserver* observer) {
    impl_->observer = observer;
}

const std::vector<FieldSpec>& RecordStore::fields() const {
    return impl_->fields;
}

int RecordStore::recordCount() const {
    return impl_->count();
}

// --- Reading -----------------------------------------------------------------------------------

std::string RecordStore::readText(int record, int field) const {
    Impl& d = *impl_;
    if (!d.validRecord(record) || !d.validField(field)) {
        return {};
    }
    // Fields are 1-based as well: field f uses columns[f - 1] and fields[f - 1].
    const auto row = static_cast<std::size_t>(record - 1);
    const Impl::Column& column = d.columns[static_cast<std::size_t>(field - 1)];
    switch (d.fields[static_cast<std::size_t>(field - 1)].type) {
        case FieldType::Text:
            return column.texts[row];
        case FieldType::Integer:
            return text::fromInteger(column.numbers[row]);
        case FieldType::Boolean:
            return std::string(text::fromBool(column.numbers[row] != 0));
        // Only memo fields are read from the file; every other type comes from the in-memory copy.
        case FieldType::Memo:
            break;
    }
    // Each memo field has its own prepared read, bound to the record's rowid. A missing row gives
    // an empty text, and the reset lets the statement serve the next read.
    sqlite::Statement& query = d.memoReads[static_cast<std::size_t>(field - 1)];
    std::string value;
    if (query.bind(1, d.rowids[row]).step()) {
        value = query.columnBlob(0);
    }
    query.reset();
    return value;
}

std::int64_t RecordStore::readInteger(int record, int field) const {
    Impl& d = *impl_;
    if (!d.validRecord(record) || !d.validField(field)) {
        return 0;
    }
    const FieldType type = d.fields[static_cast<std::size_t>(field - 1)].type;
    if (type == FieldType::Integer || type == FieldType::Boolean) {
        return d.columns[static_cast<std::size_t>(field - 1)]
            .numbers[static_cast<std::size_t>(record - 1)];
    }
    // Text and memo fields are parsed with text::toInteger.
    return text::toInteger(readText(record, field));
}

bool RecordStore::readBool(int record, int field) const {
    Impl& d = *impl_;
    if (!d.validRecord(record) || !d.validField(field)) {
        return false;
    }
    const FieldType type = d.fields[static_cast<std::size_t>(field - 1)].type;
    if (type == FieldType::Integer || type == FieldType::Boolean) {
        return readInteger(record, field) != 0;
    }
    // A text or memo field is true only when its text equals text::kTrue exactly.
    return readText(record, field) == text::kTrue;
}

// --- Writing -----------------------------------------------------------------------------------

void RecordStore::writeText(int record, int field, std::string_view value) {
    Impl& d = *impl_;
    if (!d.validRecord(record) || !d.validField(field)) {
        return;
    }
    // Per the transaction rules, every write below, including those of writeInteger and writeBool
    // called from here, runs inside this scope and commits with it.
    const Impl::WriteScope scope(d);
    const FieldSpec& spec = d.fields[static_cast<std::size_t>(field - 1)];
    const auto row = static_cast<std::size_t>(record - 1);
    switch (spec.type) {
        case FieldType::Integer:
            writeInteger(record, field, text::toInteger(value));
            return;
        case FieldType::Boolean:
            writeBool(record, field, value == text::kTrue);
            return;
        case FieldType::Text: {
            // A positive textLength limits the text in bytes; zero or less stores it whole.
            if (spec.textLength > 0) {
                value = text::truncateBytes(value, static_cast<std::size_t>(spec.textLength));
            }
            std::string& cached = d.columns[static_cast<std::size_t>(field - 1)].texts[row];
            // An unchanged value neither writes nor notifies. fieldAboutToChange goes out only
            // once prepareWrite has succeeded, and the copy changes only after SQLite succeeds.
            if (cached == value || !d.prepareWrite()) {
                return;
            }
            d.notify([record, field](RecordObserver& o) { o.fieldAboutToChange(record, field); });
            sqlite::Statement& update = d.writeStatements[static_cast<std::size_t>(field - 1)];
            if (d.finishWrite(update.bind(1, d.rowids[row]).bindBlob(2, value).run())) {
                cached.assign(value);
                d.noteWrite(d.rowids[row], field);
            }
            return;
        }
        case FieldType::Memo:
            break;
    }
    // Memo texts have no copy in memory, so this comparison reads the stored text from the file.
    if (readText(record, field) == value) {
        return;
    }
    d.begin();  // the memo and its stamp land together
    if (d.prepareWrite()) {
        d.notify([record, field](RecordObserver& o) { o.fieldAboutToChange(record, field); });
        sqlite::Statement& upsert = d.writeStatements[static_cast<std::size_t>(field - 1)];
        // The && stops at the first failed step, and finishWrite then rolls back the memo, its
        // checksum and its stamp together.
        if (d.finishWrite(upsert.bind(1, d.rowids[row]).bindBlob(2, value).run() &&
                          d.storeChecksum(d.rowids[row], field, value) && d.stampMemoWrite(row))) {
            d.noteWrite(d.rowids[row], field);
        }
    }
    // This is paired with the begin above even when prepareWrite failed, so depth stays balanced.
    d.end();
}

void RecordStore::writeInteger(int record, int field, std::int64_t value) {
    Impl& d = *impl_;
    if (!d.validRecord(record) || !d.validField(field)) {
        return;
    }
    const FieldType type = d.fields[static_cast<std::size_t>(field - 1)].type;
    // Text and memo fields get the number as decimal text.
    if (type == FieldType::Text || type == FieldType::Memo) {
        writeText(record, field, text::fromInteger(value));
        return;
    }
    if (type == FieldType::Boolean) {
        // Booleans store 0 or 1, so writing 7 to a boolean that holds 1 changes nothing.
        value = value != 0 ? 1 : 0;
    } else {
        value = clampToInt32(value);
    }
    const Impl::WriteScope scope(d);
    const auto row = static_cast<std::size_t>(record - 1);
    std::int64_t& cached = d.columns[static_cast<std::size_t>(field - 1)].numbers[row];
    // The comparison uses the normalized value, so a clamped number equal to the stored one writes
    // nothing.
    if (cached == value || !d.prepareWrite()) {
        return;
    }
    d.notify([record, field](RecordObserver& o) { o.fieldAboutToChange(record, field); });
    sqlite::Statement& update = d.writeStatements[static_cast<std::size_t>(field - 1)];
    const std::int64_t rowid = d.rowids[row];
    // The copy follows only a successful write; on failure, finishWrite has already reloaded it.
    if (d.finishWrite(update.bind(1, rowid).bind(2, value).run())) {
        cached = value;
        d.noteWrite(rowid, field);
    }
}

void RecordStore::writeBool(int record, int field, bool value) {
    Impl& d = *impl_;
    if (!d.validRecord(record) || !d.validField(field)) {
        return;
    }
    const FieldType type = d.fields[static_cast<std::size_t>(field - 1)].type;
    // Text fields get the text of text::fromBool, and number fields get 1 or 0.
    if (type == FieldType::Text || type == FieldType::Memo) {
        writeText(record, field, text::fromBool(value));
    } else {
        writeInteger(record, field, value ? 1 : 0);
    }
}

}  // namespace codelark

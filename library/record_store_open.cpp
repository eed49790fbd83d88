// Creating, opening and loading the two files of a record store.
#include <sqlite3.h>

#include <optional>
#include <system_error>

#include "library/file_pairing.h"
#include "library/memo_checksums.h"
#include "library/record_store_impl.h"
#include "library/store_migrations.h"
#include "library/stray_journals.h"

namespace codelark {

namespace {

constexpr std::string_view kRecordsFormat = "codelark-records";
constexpr std::string_view kMemosFormat = "codelark-memos";
constexpr int kFormatVersion = 1;

const char* columnType(FieldType type) {
    return (type == FieldType::Integer || type == FieldType::Boolean) ? "INTEGER" : "BLOB";
}

bool validSpec(const FieldSpec& spec) {
    return spec.type == FieldType::Text || spec.type == FieldType::Integer ||
           spec.type == FieldType::Boolean || spec.type == FieldType::Memo;
}

// The records table keeps the fixed fields, the memos table (in the ".edt" file) the memo fields.
std::string tableSql(const std::vector<FieldSpec>& fields, bool memo,
                     std::string_view schema = {}) {
    std::string sql = memo ? "CREATE TABLE " + std::string(schema) + "memos(id INTEGER PRIMARY KEY"
                           : "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "deleted INTEGER NOT NULL DEFAULT 0, link_parent INTEGER, "
                             "link_order INTEGER";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if ((fields[i].type == FieldType::Memo) == memo) {
            sql += ", " + fieldColumn(static_cast<int>(i) + 1) + " " + columnType(fields[i].type);
        }
    }
    return sql + ")";
}

// The library's identity: the same row in both files, so that an ".edt" from another library (or
// none) is known at open instead of showing another library's code under these names.
bool writeIdentity(sqlite3* db, const std::string& identity) {
    return sqlite::exec(db, "CREATE TABLE codelark_library(identity TEXT NOT NULL)") &&
           sqlite::Statement(db, "INSERT INTO codelark_library VALUES(?1)")
               .bindText(1, identity)
               .run();
}

bool createMemoFile(const std::filesystem::path& path, const std::vector<FieldSpec>& fields,
                    const std::string& identity) {
    sqlite::Connection db = sqlite::open(path, sqlite::OpenMode::ReadWriteCreate);
    // Code texts of a few KB each: larger pages hold several of them instead of one per page,
    // which halves the file and speeds up a scan over the whole library.
    if (!db || !sqlite::exec(db.get(), "PRAGMA page_size=16384") ||
        !sqlite::exec(db.get(), "BEGIN")) {
        return false;
    }
    const bool ok = sqlite::exec(db.get(),
                                 "CREATE TABLE codelark_memo(format BLOB NOT NULL, "
                                 "version INTEGER NOT NULL)") &&
                    sqlite::Statement(db.get(), "INSERT INTO codelark_memo VALUES(?1, ?2)")
                        .bindBlob(1, kMemosFormat)
                        .bind(2, kFormatVersion)
                        .run() &&
                    sqlite::exec(db.get(), tableSql(fields, true).c_str()) &&
                    writeIdentity(db.get(), identity) && sqlite::exec(db.get(), "COMMIT");
    return ok;
}

bool createRecordFile(const std::filesystem::path& path, const std::vector<FieldSpec>& fields,
                      const std::string& identity) {
    sqlite::Connection db = sqlite::open(path, sqlite::OpenMode::ReadWriteCreate);
    if (!db || !sqlite::exec(db.get(), "BEGIN")) {
        return false;
    }
    bool ok = sqlite::exec(db.get(),
                           "CREATE TABLE codelark_store(format BLOB NOT NULL, "
                           "version INTEGER NOT NULL)") &&
              sqlite::Statement(db.get(), "INSERT INTO codelark_store VALUES(?1, ?2)")
                  .bindBlob(1, kRecordsFormat)
                  .bind(2, kFormatVersion)
                  .run() &&
              sqlite::exec(db.get(),
                           "CREATE TABLE fields(number INTEGER PRIMARY KEY, name BLOB NOT NULL, "
                           "type INTEGER NOT NULL, length INTEGER NOT NULL)") &&
              sqlite::exec(db.get(), tableSql(fields, false).c_str()) &&
              writeIdentity(db.get(), identity);
    if (ok) {
        sqlite::Statement insert(db.get(), "INSERT INTO fields VALUES(?1, ?2, ?3, ?4)");
        for (std::size_t i = 0; ok && i < fields.size(); ++i) {
            ok = insert.bind(1, static_cast<std::int64_t>(i) + 1)
                     .bindBlob(2, fields[i].name)
                     .bind(3, static_cast<std::int64_t>(fields[i].type))
                     .bind(4, fields[i].textLength)
                     .run();
        }
    }
    return ok && sqlite::exec(db.get(), "COMMIT");
}

void removeDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::path journal = path;
    journal += "-journal";
    std::filesystem::remove(journal, ec);
}

StoreOpenError classify(sqlite3* db) {
    switch (sqlite::lastError(db)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a table or column of ours is missing
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return StoreOpenError::NotAStore;
        default:
            return StoreOpenError::Inaccessible;
    }
}

// None when the format row is ours; why not otherwise.
StoreOpenError checkFormat(sqlite3* db, const char* sql, std::string_view format) {
    sqlite::Statement query(db, sql);
    if (query.step() && query.columnBlob(0) == format && query.columnInt(1) == kFormatVersion) {
        return StoreOpenError::None;
    }
    return (query.failed() || !query.valid()) ? classify(db) : StoreOpenError::NotAStore;
}

// Whether a file can be a database of ours at all, before SQLite opens it.
StoreOpenError checkFile(const std::filesystem::path& file) {
    switch (sqlite::checkRollbackDatabase(file)) {
        case sqlite::FileCheck::Database:
            return StoreOpenError::None;
        case sqlite::FileCheck::NotDatabase:
            return StoreOpenError::NotAStore;
        case sqlite::FileCheck::Unreadable:
            break;
    }
    return StoreOpenError::Inaccessible;
}

// The identity row of one file ("main" or "memo"); nullopt when the file has none (made before
// identities, or not by us).
std::optional<std::string> readIdentity(sqlite3* db, const std::string& schema) {
    sqlite::Statement table(db, "SELECT 1 FROM " + schema +
                                    ".sqlite_master WHERE type = 'table' AND "
                                    "name = 'codelark_library'");
    if (!table.step()) {
        return std::nullopt;
    }
    sqlite::Statement row(db, "SELECT identity FROM " + schema + ".codelark_library LIMIT 1");
    if (!row.step()) {
        return std::nullopt;
    }
    return row.columnBlob(0);
}

// A pair made before identities has none in either file; the identity step then gives both the
// same. One identity alone, or two different ones, is a memo file of another library.
StoreOpenError checkIdentity(sqlite3* db) {
    const std::optional<std::string> records = readIdentity(db, "main");
    const std::optional<std::string> memos = readIdentity(db, "memo");
    return records == memos ? StoreOpenError::None : StoreOpenError::MemoForeign;
}

}  // namespace

std::string fieldColumn(int field) {
    return "f" + std::to_string(field);
}

std::filesystem::path RecordStore::memoPathFor(const std::filesystem::path& edbPath) {
    std::filesystem::path edt = edbPath;
    edt.replace_extension(".edt");
    return edt;
}

bool RecordStore::createStore(const std::filesystem::path& edbPath,
                              const std::vector<FieldSpec>& fields) {
    for (const FieldSpec& spec : fields) {
        if (!validSpec(spec)) {
            return false;
        }
    }
    const std::filesystem::path edtPath = memoPathFor(edbPath);
    std::error_code ec;
    if (edbPath.empty() || std::filesystem::exists(edbPath, ec) || ec ||
        std::filesystem::exists(edtPath, ec) || ec) {
        return false;  // never overwrite a store, not even a broken one
    }
    // The memo file first: a run killed in between leaves no ".edb" that looks like a store.
    const std::string identity = newLibraryIdentity();
    if (!createMemoFile(edtPath, fields, identity)) {
        removeDatabase(edtPath);
        return false;
    }
    if (!createRecordFile(edbPath, fields, identity)) {
        removeDatabase(edbPath);
        removeDatabase(edtPath);
        return false;
    }
    return true;
}

bool RecordStore::Impl::open(const std::filesystem::path& edbPath, bool readOnlyOpen,
                             bool withoutMemos) {
    close();
    readOnlyOpen = readOnlyOpen || withoutMemos;
    const auto fail = [this](StoreOpenError error) {
        close();
        lastOpenError = error;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::exists(edbPath, ec)) {
        return fail(ec ? StoreOpenError::Inaccessible : StoreOpenError::Missing);
    }
    if (!readOnlyOpen && fileLock.acquire(edbPath) == StoreFileLock::Result::InUse) {
        return fail(StoreOpenError::InUse);
    }
    const std::filesystem::path edtPath = memoPathFor(edbPath);
    StoreOpenError error = checkFile(edbPath);
    if (error != StoreOpenError::None) {
        return fail(error);
    }
    db = sqlite::open(edbPath, withoutMemos   ? sqlite::OpenMode::ReadOnlyWithScratch
                               : readOnlyOpen ? sqlite::OpenMode::ReadOnly
                                              : sqlite::OpenMode::ReadWrite);
    if (!db) {
        return fail(StoreOpenError::Inaccessible);
    }
    // The first read also rolls back a journal that a killed run left behind.
    error =
        checkFormat(db.get(), "SELECT format, version FROM main.codelark_store", kRecordsFormat);
    if (error != StoreOpenError::None) {
        return fail(error);
    }
    // A record file of ours: only now is a missing memo file that and not a damaged store.
    if (!withoutMemos) {
        if (!std::filesystem::exists(edtPath, ec) && !ec) {
            return fail(StoreOpenError::MemoMissing);
        }
        error = checkFile(edtPath);
        if (error != StoreOpenError::None) {
            return fail(error);
        }
    }
    if (withoutMemos) {
        if (!attachEmptyMemos()) {
            return fail(classify(db.get()));
        }
    } else {
        const std::string memoUri = sqlite::fileUri(
            edtPath, readOnlyOpen ? sqlite::OpenMode::ReadOnly : sqlite::OpenMode::ReadWrite);
        if (!sqlite::Statement(db.get(), "ATTACH DATABASE ?1 AS memo").bindText(1, memoUri).run()) {
            return fail(classify(db.get()));
        }
        error =
            checkFormat(db.get(), "SELECT format, version FROM memo.codelark_memo", kMemosFormat);
        if (error == StoreOpenError::None) {
            error = checkIdentity(db.get());
        }
        if (error != StoreOpenError::None) {
            return fail(error);
        }
    }
    // Before any write of this run can give both files the same stamp.
    paired = withoutMemos || filesPaired(db.get());
    // A rollback journal, synced at every commit; a commit over both files goes through a
    // super-journal, so it lands in both or in neither.
    if (!readOnlyOpen &&
        !sqlite::exec(db.get(),
                      "PRAGMA main.journal_mode=DELETE; PRAGMA memo.journal_mode=DELETE; "
                      "PRAGMA main.synchronous=FULL; PRAGMA memo.synchronous=FULL; "
                      "PRAGMA main.cache_size=-16384")) {
        return fail(classify(db.get()));
    }
    if (!readOnlyOpen && !runStoreMigrations(db.get())) {
        return fail(classify(db.get()));
    }
    if (!readOnlyOpen) {
        removeStraySuperJournals(db.get(), edbPath);
    }
    // Field list and records: a malformed list or a missing column means not ours.
    error = loadFields();
    if (error != StoreOpenError::None) {
        return fail(error);
    }
    if (!loadRecords() || !prepareStatements() || (!readOnlyOpen && !assignMissingNodeIds())) {
        return fail(classify(db.get()));
    }
    path = edbPath;
    readOnly = readOnlyOpen;
    lastOpenError = StoreOpenError::None;
    if (observer != nullptr) {
        observer->storeOpened();
    }
    return true;
}

bool RecordStore::Impl::attachEmptyMemos() {
    // The memo table needs the field list, which only the record file has.
    if (loadFields() != StoreOpenError::None ||
        !sqlite::exec(db.get(), "ATTACH DATABASE ':memory:' AS memo")) {
        return false;
    }
    // Every table of the memo file that the record file's steps promise, empty.
    return sqlite::exec(db.get(), tableSql(fields, true, "memo.").c_str()) &&
           sqlite::exec(db.get(),
                        "CREATE TABLE memo.codelark_memo_stamps("
                        "record INTEGER PRIMARY KEY, stamp INTEGER NOT NULL); "
                        "CREATE TABLE memo.codelark_pairing(stamp INTEGER NOT NULL)") &&
           addMemoChecksums(db.get());
}

StoreOpenError RecordStore::Impl::loadFields() {
    fields.clear();
    sqlite::Statement query(db.get(),
                            "SELECT number, name, type, length FROM main.fields ORDER BY number");
    while (query.step()) {
        FieldSpec spec;
        spec.name = query.columnBlob(1);
        spec.type = static_cast<FieldType>(query.columnInt(2));
        spec.textLength = static_cast<int>(query.columnInt(3));
        if (query.columnInt(0) != static_cast<std::int64_t>(fields.size()) + 1 ||
            !validSpec(spec)) {
            return StoreOpenError::NotAStore;
        }
        fields.push_back(std::move(spec));
    }
    return (query.failed() || !query.valid()) ? classify(db.get()) : StoreOpenError::None;
}

bool RecordStore::Impl::loadRecords() {
    rowids.clear();
    deleted.clear();
    linkParent.clear();
    linkOrder.clear();
    columns.assign(fields.size(), Column{});
    markedCount = 0;
    std::string sql = "SELECT id, deleted, link_parent, link_order";
    std::vector<int> fixed;
    for (int f = 1; f <= static_cast<int>(fields.size()); ++f) {
        if (!isMemo(f)) {
            sql += ", " + fieldColumn(f);
            fixed.push_back(f);
        }
    }
    sql += " FROM main.records ORDER BY id";
    sqlite::Statement query(db.get(), sql);
    while (query.step()) {
        rowids.push_back(query.columnInt(0));
        deleted.push_back(query.columnInt(1) != 0 ? 1 : 0);
        markedCount += static_cast<std::size_t>(deleted.back());
        const bool linked = !query.columnIsNull(2);
        linkParent.push_back(linked ? query.columnInt(2) : kNoLink);
        linkOrder.push_back(linked ? query.columnInt(3) : 0);
        for (std::size_t i = 0; i < fixed.size(); ++i) {
            Column& column = columns[static_cast<std::size_t>(fixed[i] - 1)];
            const int at = static_cast<int>(i) + 4;
            if (fields[static_cast<std::size_t>(fixed[i] - 1)].type == FieldType::Text) {
                column.texts.push_back(query.columnBlob(at));
            } else {
                column.numbers.push_back(query.columnInt(at));
            }
        }
    }
    return !query.failed() && loadIdentity();
}

bool RecordStore::Impl::prepareStatements() {
    writeStatements.clear();
    memoReads.clear();
    for (int f = 1; f <= static_cast<int>(fields.size()); ++f) {
        const std::string column = fieldColumn(f);
        if (isMemo(f)) {
            writeStatements.emplace_back(db.get(), "INSERT INTO memo.memos(id, " + column +
                                                       ") VALUES(?1, ?2) ON CONFLICT(id) DO "
                                                       "UPDATE SET " +
                                                       column + " = excluded." + column);
            memoReads.emplace_back(db.get(), "SELECT " + column + " FROM memo.memos WHERE id = ?1");
        } else {
            writeStatements.emplace_back(
                db.get(), "UPDATE main.records SET " + column + " = ?2 WHERE id = ?1");
            memoReads.emplace_back();
        }
        if (!writeStatements.back().valid() || (isMemo(f) && !memoReads.back().valid())) {
            return false;
        }
    }
    markRecord = sqlite::Statement(db.get(), "UPDATE main.records SET deleted = 1 WHERE id = ?1");
    unmarkRecord = sqlite::Statement(db.get(), "UPDATE main.records SET deleted = 0 WHERE id = ?1");
    updateLink = sqlite::Statement(
        db.get(), "UPDATE main.records SET link_parent = ?2, link_order = ?3 WHERE id = ?1");
    std::string insert = "INSERT INTO main.records(deleted";
    std::string values = ") VALUES(0";
    int parameter = 0;
    for (int f = 1; f <= static_cast<int>(fields.size()); ++f) {
        if (!isMemo(f)) {
            insert += ", " + fieldColumn(f);
            values += ", ?" + std::to_string(++parameter);
        }
    }
    insertRecord = sqlite::Statement(db.get(), insert + values + ")");
    return markRecord.valid() && unmarkRecord.valid() && updateLink.valid() &&
           insertRecord.valid() && prepareIdentityStatements() && prepareChecksumStatements() &&
           preparePairingStatements();
}

void RecordStore::Impl::close() {
    if (db && sqlite3_get_autocommit(db.get()) == 0) {
        if (!sqlite::exec(db.get(), "COMMIT")) {
            sqlite::exec(db.get(), "ROLLBACK");
        }
    }
    if (writesNoted) {
        writesNoted = false;
        if (observer != nullptr) {
            observer->writesEnded();
        }
    }
    writeStatements.clear();
    memoReads.clear();
    insertRecord = {};
    markRecord = {};
    unmarkRecord = {};
    updateLink = {};
    insertNodeId = {};
    updateNodeId = {};
    stampMemo = {};
    writeChecksum = {};
    readChecksum = {};
    hasChecksums = false;
    writeMainPair = {};
    writeMemoPair = {};
    hasPairing = false;
    lastPairStamp.reset();
    copiedAtPending.reset();
    paired = true;
    stampPending = false;
    db.reset();
    // Only now: on POSIX systems closing any descriptor of the file would end SQLite's locks.
    fileLock.release();
    fields.clear();
    rowids.clear();
    deleted.clear();
    linkParent.clear();
    linkOrder.clear();
    columns.clear();
    nodeIds.clear();
    memoStamps.clear();
    rowidOfNodeId.clear();
    lastMemoStamp = 0;
    hasIdentity = false;
    markedCount = 0;
    readOnly = false;
    poisoned = false;
    path.clear();
}

}  // namespace codelark

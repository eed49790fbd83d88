/*
 * Keeps CRC-32 sums of memo texts in the memo file, one row per record and memo field.
 * addMemoChecksums finds the memo fields, creates the table, adds triggers that delete a record's
 * sums when its memo row is inserted or deleted or a memo column is updated, and then sums every
 * existing non-null text. A sum therefore stays only while its text is unchanged since this code
 * summed it.
 */
#include "library/memo_checksums.h"

#include <zlib.h>

#include <string>
#include <vector>

#include "library/record_store.h"
#include "library/sqlite_statement.h"

namespace codelark {

namespace {

// The numbers are kept as strings because they are spliced into the column names f<number> and
// into trigger names.
std::vector<std::string> memoFieldNumbers(sqlite3* db) {
    std::vector<std::string> numbers;
    sqlite::Statement query(db, "SELECT number FROM main.fields WHERE type = ?1 ORDER BY number");
    query.bind(1, static_cast<std::int64_t>(FieldType::Memo));
    while (query.step()) {
        numbers.push_back(std::to_string(query.columnInt(0)));
    }
    return numbers;
}

bool addTriggers(sqlite3* db, const std::vector<std::string>& fields) {
    // The insert trigger clears any sums left under a reused id.
    std::string sql =
        "CREATE TRIGGER IF NOT EXISTS memo.codelark_memo_sums_added AFTER INSERT ON memos "
        "BEGIN DELETE FROM codelark_memo_sums WHERE record = new.id; END; "
        "CREATE TRIGGER IF NOT EXISTS memo.codelark_memo_sums_removed AFTER DELETE ON memos "
        "BEGIN DELETE FROM codelark_memo_sums WHERE record = old.id; END; ";
    for (const std::string& field : fields) {
        sql += "CREATE TRIGGER IF NOT EXISTS memo.codelark_memo_sums_f" + field +
               " AFTER UPDATE OF f" + field +
               " ON memos BEGIN DELETE FROM codelark_memo_sums WHERE record = old.id AND "
               "field = " +
               field + "; END; ";
    }
    return sqlite::exec(db, sql.c_str());
}

bool sumExistingTexts(sqlite3* db, const std::vector<std::string>& fields) {
    // INSERT OR REPLACE lets a second run overwrite the sums instead of failing on the primary
    // key.
    sqlite::Statement insert(db,
                             "INSERT OR REPLACE INTO memo.codelark_memo_sums(record, field, sum) "
                             "VALUES(?1, ?2, ?3)");
    for (const std::string& field : fields) {
        sqlite::Statement texts(
            db, "SELECT id, f" + field + " FROM memo.memos WHERE f" + field + " IS NOT NULL");
        while (texts.step()) {
            if (!insert.bind(1, texts.columnInt(0))
                     .bind(2, std::stoll(field))
                     .bind(3, memoChecksum(texts.columnBlob(1)))
                     .run()) {
                return false;
            }
        }
        // Catches a text query that stopped on an error instead of at its end.
        if (texts.failed() || !texts.valid()) {
            return false;
        }
    }
    // With no memo fields nothing is inserted, and the result depends only on whether the insert
    // statement was prepared.
    return insert.valid();
}

}  // namespace

std::int64_t memoChecksum(std::string_view text) {
    // The seed from crc32_z(0, nullptr, 0) is the CRC starting value. The 32-bit result widens to
    // a value that is never negative, and an empty text sums to 0.
    return static_cast<std::int64_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

bool addMemoChecksums(sqlite3* db) {
    const std::vector<std::string> fields = memoFieldNumbers(db);
    // The table is made before the triggers whose bodies name it, and both come before summing.
    return sqlite::exec(db,
                        "CREATE TABLE IF NOT EXISTS memo.codelark_memo_sums("
                        "record INTEGER NOT NULL, field INTEGER NOT NULL, sum INTEGER NOT NULL, "
                        "PRIMARY KEY(record, field)) WITHOUT ROWID") &&
           addTriggers(db, fields) && sumExistingTexts(db, fields);
}

}  // namespace codelark

/*
 * Marks a store's two database files, "main" and the attached "memo", with a shared random stamp.
 * addFilePairing creates a one-row stamp table in each file, triggers that set that file's stamp
 * to random() after any insert, update or delete on records or memos, and the same starting stamp
 * in both. filesPaired compares the two stamps. A write that bypasses this program's commit leaves
 * a random stamp in only one file, so the comparison fails.
 */
#include "library/file_pairing.h"

#include <sqlite3.h>

#include "library/sqlite_statement.h"

namespace codelark {

namespace {

bool hasPairTable(sqlite3* db, const std::string& schema) {
    sqlite::Statement table(db, "SELECT 1 FROM " + schema +
                                    ".sqlite_master WHERE type = 'table' AND "
                                    "name = 'codelark_pairing'");
    return table.step();
}

// Every change to the records or the memos, by whatever program, gives the file a stamp of
// chance; the commits of this program then write the same new stamp into both files.
std::string triggersSql(const std::string& schema, const std::string& table) {
    std::string sql;
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        sql += "CREATE TRIGGER IF NOT EXISTS " + schema + ".codelark_pairing_" + table + "_" +
               event + " AFTER " + event + " ON " + table +
               " BEGIN UPDATE codelark_pairing SET stamp = random(); END; ";
    }
    return sql;
}

// Inserts only into an empty table, so an existing stamp is kept.
bool addStampIfMissing(sqlite3* db, const std::string& schema, std::int64_t stamp) {
    return sqlite::Statement(db, "INSERT INTO " + schema +
                                     ".codelark_pairing(stamp) SELECT ?1 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM " +
                                     schema + ".codelark_pairing)")
        .bind(1, stamp)
        .run();
}

}  // namespace

// nullopt when the table is missing or holds no row.
std::optional<std::int64_t> readPairStamp(sqlite3* db, const std::string& schema) {
    if (!hasPairTable(db, schema)) {
        return std::nullopt;
    }
    sqlite::Statement row(db, "SELECT stamp FROM " + schema + ".codelark_pairing LIMIT 1");
    if (!row.step()) {
        return std::nullopt;
    }
    return row.columnInt(0);
}

// Two nullopts compare equal, so an unstamped pair counts as paired. One stamped file and one
// unstamped file never match.
bool filesPaired(sqlite3* db) {
    return readPairStamp(db, "main") == readPairStamp(db, "memo");
}

std::int64_t newPairStamp() {
    std::int64_t stamp = 0;
    // Fills all 8 bytes, so any 64-bit value can come out, negative ones included.
    sqlite3_randomness(static_cast<int>(sizeof stamp), &stamp);
    return stamp;
}

bool addFilePairing(sqlite3* db) {
    // One stamp serves both files, so files that had none end up equal. If only one file had a
    // stamp, the other gets this new one and the two almost surely differ.
    const std::int64_t stamp = newPairStamp();
    return sqlite::exec(
               db,
               "CREATE TABLE IF NOT EXISTS main.codelark_pairing(stamp INTEGER NOT NULL); "
               "CREATE TABLE IF NOT EXISTS memo.codelark_pairing(stamp INTEGER NOT NULL); "
               "CREATE TABLE IF NOT EXISTS main.codelark_copied_at(stamp INTEGER NOT NULL)") &&
           sqlite::exec(db,
                        (triggersSql("main", "records") + triggersSql("memo", "memos")).c_str()) &&
           addStampIfMissing(db, "main", stamp) && addStampIfMissing(db, "memo", stamp);
}

}  // namespace codelark

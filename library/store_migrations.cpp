#include "library/store_migrations.h"

#include <sqlite3.h>

#include "library/file_pairing.h"
#include "library/memo_checksums.h"
#include "library/node_identity.h"
#include "library/sqlite_statement.h"

namespace codelark {

namespace {

struct Migration {
    const char* name;
    bool (*run)(sqlite3* db);
};

// Every node gets an identifier of its own (library/node_identity.h), in a table beside the
// records keyed by the record's row id; the records themselves are not touched. The stamp of
// each record's last memo write lives in the memo file, so that a memo write still commits to
// one file only. Records without an identifier (older stores, or records an older program
// added) get one when the store is opened.
bool addNodeIdentity(sqlite3* db) {
    return sqlite::exec(db,
                        "CREATE TABLE IF NOT EXISTS main.codelark_node_ids("
                        "record INTEGER PRIMARY KEY, node TEXT NOT NULL UNIQUE); "
                        "CREATE TABLE IF NOT EXISTS memo.codelark_memo_stamps("
                        "record INTEGER PRIMARY KEY, stamp INTEGER NOT NULL)");
}

// Both files of a library carry the same identity, so that a memo file of another library is
// never shown under this one's names. A pair made before identities gets a new one, in both
// files in one commit; the open has checked that neither file has one of its own then.
bool addLibraryIdentity(sqlite3* db) {
    if (!sqlite::exec(db,
                      "CREATE TABLE IF NOT EXISTS main.codelark_library(identity TEXT NOT NULL); "
                      "CREATE TABLE IF NOT EXISTS memo.codelark_library(identity TEXT NOT NULL)")) {
        return false;
    }
    const auto identityIn = [db](const char* schema) {
        sqlite::Statement row(
            db, std::string("SELECT identity FROM ") + schema + ".codelark_library LIMIT 1");
        return row.step() ? row.columnBlob(0) : std::string();
    };
    std::string identity = identityIn("main");
    if (identity.empty()) {
        identity = newLibraryIdentity();
        if (!sqlite::Statement(db, "INSERT INTO main.codelark_library VALUES(?1)")
                 .bindText(1, identity)
                 .run()) {
            return false;
        }
    }
    return !identityIn("memo").empty() ||
           sqlite::Statement(db, "INSERT INTO memo.codelark_library VALUES(?1)")
               .bindText(1, identity)
               .run();
}

constexpr Migration kMigrations[] = {
    {kNodeIdentityMigration, addNodeIdentity},
    {kMemoChecksumsMigration, addMemoChecksums},
    {kLibraryIdentityMigration, addLibraryIdentity},
    {kFilePairingMigration, addFilePairing},
};

bool hasMigrationTable(sqlite3* db) {
    sqlite::Statement query(db,
                            "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND "
                            "name = 'codelark_migrations'");
    return query.step();
}

}  // namespace

std::string newLibraryIdentity() {
    return newNodeId() + newNodeId();
}

bool storeMigrationDone(sqlite3* db, const char* name) {
    if (!hasMigrationTable(db)) {
        return false;
    }
    sqlite::Statement query(db, "SELECT 1 FROM main.codelark_migrations WHERE name = ?1");
    return query.bindText(1, name).step();
}

bool runStoreMigrations(sqlite3* db) {
    for (const Migration& migration : kMigrations) {
        if (storeMigrationDone(db, migration.name)) {
            continue;
        }
        if (!sqlite::exec(db, "BEGIN")) {
            return false;
        }
        const bool ok =
            sqlite::exec(db,
                         "CREATE TABLE IF NOT EXISTS main.codelark_migrations("
                         "name TEXT PRIMARY KEY)") &&
            migration.run(db) &&
            sqlite::Statement(db, "INSERT INTO main.codelark_migrations(name) VALUES(?1)")
                .bindText(1, migration.name)
                .run() &&
            sqlite::exec(db, "COMMIT");
        if (!ok) {
            sqlite::exec(db, "ROLLBACK");
            return false;
        }
    }
    return true;
}

}  // namespace codelark

#pragma once
// Additions to a store's schema, as named steps. Each step runs once per store, inside the
// same commit as its entry in the table codelark_migrations(name TEXT PRIMARY KEY), and only
// adds: the format rows, the tables and every byte of the records stay as they were, so that a
// store opens in an older program as before.
//
// To add a step, write one function and list it, with a name never used before, at the end of
// the table in store_migrations.cpp.

#include <string>

struct sqlite3;

namespace codelark {

/// Runs the steps a store has not had yet, in order, on a connection with the record file as
/// "main" and the memo file attached as "memo". False when a step failed: that step and those
/// after it are rolled back and run again at the next open.
bool runStoreMigrations(sqlite3* db);

/// Whether the step of that name has run on this store (also for read-only connections).
bool storeMigrationDone(sqlite3* db, const char* name);

/// Step names that other parts of the store look for.
inline constexpr const char* kNodeIdentityMigration = "node-identity";
inline constexpr const char* kMemoChecksumsMigration = "memo-checksums";
inline constexpr const char* kLibraryIdentityMigration = "library-identity";
inline constexpr const char* kFilePairingMigration = "file-pairing";

/// A new identity for a library: the row "codelark_library(identity)" that its record file and
/// its memo file share (written when a store is created; given to older pairs by the step
/// "library-identity").
std::string newLibraryIdentity();

}  // namespace codelark

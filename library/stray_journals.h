#pragma once
// A commit that spans the record file and the memo file goes through a super-journal beside the
// record file ("Codelark.edb-mj" and a few hex digits; "Codelark.edt-mj..." when a connection
// had the memo file as its main file), which SQLite deletes as the commit's
// last step. A run killed before its child journals named it leaves it behind for good: SQLite
// rolls the child journals back at the next open and never looks at it again.

#include <filesystem>

struct sqlite3;

namespace codelark {

/// Removes the super-journals of a store that no commit can still need: with both files locked
/// for writing (so that no other connection is committing), those that none of the journals they
/// list names any more. `db` is a connection to the store with the memo file attached, in no
/// transaction, that has already read both files (which rolls back what a killed run left).
/// Returns how many were removed.
int removeStraySuperJournals(sqlite3* db, const std::filesystem::path& edbPath);

}  // namespace codelark

#pragma once
// The pairing of a store's two files: each keeps one stamp, and every commit of this program
// writes a new one into both, so that a record file and a memo file that were not last written
// together (an older ".edb" put beside a newer ".edt", or one of them changed by another
// program) are known before the start-up copy takes them. A write by anything else changes the
// stamp of the file it wrote (triggers in each file), so such a write breaks the pairing too.

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace codelark {

/// The stamp one file keeps ("main" or "memo"); nullopt when it keeps none (made before
/// pairing, or not by this program).
std::optional<std::int64_t> readPairStamp(sqlite3* db, const std::string& schema);

/// Whether the two files belong together by their stamps. A pair made before pairing (no stamp
/// in either file) counts as paired: nothing tells otherwise.
bool filesPaired(sqlite3* db);

/// A new stamp for a commit.
std::int64_t newPairStamp();

/// The tables and triggers of the pairing, and a stamp in each file that has none yet (the same
/// in both when neither had one). Runs once per store, inside the step's commit.
bool addFilePairing(sqlite3* db);

}  // namespace codelark

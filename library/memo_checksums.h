#pragma once
// A checksum per memo text, kept in the memo file beside the texts, so that bytes that changed
// inside the file after they were written (a bad disk, a stray write) are noticed when the text
// is read: SQLite itself checks the structure of its pages, never their content.

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace codelark {

/// The checksum kept for a memo text.
std::int64_t memoChecksum(std::string_view text);

/// The table of checksums and the triggers that drop a checksum whenever a text is written by a
/// program that does not keep them (an older one), so that its writes read as unchecked rather
/// than damaged; then a checksum for every memo text already stored. Runs once per store, inside
/// the step's commit.
bool addMemoChecksums(sqlite3* db);

}  // namespace codelark

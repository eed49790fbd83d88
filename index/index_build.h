#pragma once
// Building the search index from scratch: every live record of the store, read through a
// read-only connection of its own in short read transactions (so that the program's writes wait
// a few milliseconds at most), written into a new file beside the index, which replaces the index
// only once it is complete. A build that is cut short leaves the old index, or none.

#include <atomic>
#include <filesystem>

namespace codelark::index {

/// Builds the index of the store at `edbPath` into IndexFile::pathFor(edbPath). The stamp stored
/// is the store's as the build began: a commit during the build shows as a later stamp. False
/// when the store cannot be read, the file cannot be written, or `cancel` turned true.
bool buildIndex(const std::filesystem::path& edbPath, const std::atomic<bool>& cancel);

/// The file a build writes before it takes the index's place.
std::filesystem::path buildPathFor(const std::filesystem::path& indexPath);

}  // namespace codelark::index

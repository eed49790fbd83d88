#pragma once
// The state of the last sync between a library and a folder, kept in a file beside the library
// ("Codelark.sync"): the tree both sides agreed on, the library's memo stamp at that moment and,
// per node, the file it was written to with its size and time, so that the next sync reads only
// what changed on either side.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "sync/tree_state.h"

namespace codelark::sync {

/// The file of a node's text in the folder as it was at the last sync.
struct FileStamp {
    std::string path;  // relative to the folder, "/" separated, UTF-8
    std::uint64_t size = 0;
    std::int64_t time = 0;

    bool operator==(const FileStamp&) const = default;
};

struct SyncBase {
    std::string folder;  // the folder's absolute path, UTF-8
    std::int64_t memoStamp = 0;
    TreeState tree;
    std::unordered_map<std::string, FileStamp> files;
};

/// "Codelark.sync" beside the ".edb" file.
std::filesystem::path syncBasePath(const std::filesystem::path& edbPath);

/// The base of the last sync with `folder`; nullopt when there is none, it belongs to another
/// folder, or it cannot be read (a sync then treats every node as new on both sides).
std::optional<SyncBase> readSyncBase(const std::filesystem::path& file,
                                     const std::filesystem::path& folder);
/// Writes the base (through a temporary file, replaced in one step); false on failure.
bool writeSyncBase(const std::filesystem::path& file, const SyncBase& base);

/// A folder's absolute, normal form as UTF-8, the way bases name it.
std::string folderKey(const std::filesystem::path& folder);

}  // namespace codelark::sync

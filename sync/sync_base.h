#pragma once
// The state of the last sync between a library and a folder, kept in a file beside the library
// ("Codelark.sync"): the tree both sides agreed on, the library's memo stamp and record file's
// change counter at that moment, per node the file it was written to with its size and times,
// and the same for every directory and listing of the folder, so that the next sync reads only
// what changed on either side, and finds out that only texts changed without reading the rest.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sync/tree_state.h"

namespace codelark::sync {

/// The file of a node's text in the folder as it was at the last sync.
struct FileStamp {
    std::string path;  // relative to the folder, "/" separated, UTF-8
    std::uint64_t size = 0;
    std::int64_t time = 0;
    std::int64_t changeTime = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

/// What the record file (".edb") looked like: SQLite's change counter, raised by every commit
/// that touches it, and its size. Memo writes leave it alone; they raise the memo stamp.
struct RecordFileStamp {
    std::uint32_t counter = 0;
    std::uint64_t size = 0;

    bool operator==(const RecordFileStamp&) const = default;
};

struct SyncBase {
    std::string folder;  // the folder's absolute path, UTF-8
    std::int64_t memoStamp = 0;
    TreeState tree;
    std::unordered_map<std::string, FileStamp> files;
    /// Every node in the order of the file: parents before children, siblings in order.
    std::vector<std::string> order;
    /// The record file after the sync; nullopt in a base written before it was kept.
    std::optional<RecordFileStamp> records;
    /// The directories, listings and .gitattributes of the folder after the sync. An entry
    /// added, removed or renamed anywhere changes the stamp of its directory.
    std::vector<FileStamp> watched;
};

/// "Codelark.sync" beside the ".edb" file.
std::filesystem::path syncBasePath(const std::filesystem::path& edbPath);

/// The base of the last sync with `folder`; nullopt when there is none, it belongs to another
/// folder, or it cannot be read (a sync then treats every node as new on both sides).
std::optional<SyncBase> readSyncBase(const std::filesystem::path& file,
                                     const std::filesystem::path& folder);
/// Writes the base (through a temporary file, replaced in one step); false on failure.
bool writeSyncBase(const std::filesystem::path& file, const SyncBase& base);

/// The stamp of a file as it is now (zeros when it is missing).
FileStamp stampFile(const std::filesystem::path& folder, const std::string& relative);

/// Returns once a file written now would get a later time than one written before the call,
/// so that stamps taken afterwards of what was written before cannot hide a later edit (at most
/// one tick of the file system's clock; `probe` is a scratch file, removed again).
void waitForNextClockTick(const std::filesystem::path& probe);

/// The record file's stamp as it is now; nullopt when it cannot be read.
std::optional<RecordFileStamp> readRecordFileStamp(const std::filesystem::path& edbPath);

/// A folder's absolute, normal form as UTF-8, the way bases name it.
std::string folderKey(const std::filesystem::path& folder);

}  // namespace codelark::sync

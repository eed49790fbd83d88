#pragma once
// The base of the last sync as the short way of a sync (text_sync.h) reads it: the file's node
// lines kept as they are, with only the fields it compares taken apart, so that 100,000 nodes
// cost no copy and no map per node; written back with only those fields replaced.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sync/sync_base.h"

namespace codelark::sync {

struct BaseLine {
    std::string_view id;
    std::string_view path;  // of the node's text in the folder
    std::string_view name;  // escaped, as in the file
    std::uint64_t codeHash = 0;
    std::uint64_t remarkHash = 0;
    FileStamp stamp;        // without its path
    std::string_view head;  // the line up to its code hash
    std::string_view tail;  // from the tab before its path on, without the line end
};

struct BaseLines {
    std::string bytes;
    std::string folder;
    std::int64_t memoStamp = 0;
    RecordFileStamp records;
    std::vector<FileStamp> watched;
    std::vector<BaseLine> nodes;  // in the file's order: parents first, siblings in order
    std::unordered_map<std::string_view, std::size_t> byId;
};

/// The base of the last sync with `folder` when it is of the current form, holds the record
/// file's stamp and is well formed; nullopt otherwise (the whole sync then reads it its way).
std::optional<BaseLines> readBaseLines(const std::filesystem::path& file,
                                       const std::filesystem::path& folder);

bool writeBaseLines(const std::filesystem::path& file, const BaseLines& base);

}  // namespace codelark::sync

#pragma once
// What tells whether the search index still describes the store: SQLite's file change counter
// (bytes 24..27 of a database file's header, raised by every commit) of both store files, and
// their sizes. The index keeps the stamp of the store state it reflects; any commit the index did
// not follow, by a run that was killed in between or by another program, shows as a different
// stamp, and so does a store file put in place by the restore.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace codelark::index {

struct StoreStamp {
    std::uint32_t recordsCounter = 0;
    std::uint32_t memosCounter = 0;
    std::uint64_t recordsSize = 0;
    std::uint64_t memosSize = 0;

    bool operator==(const StoreStamp&) const = default;
    std::string toText() const;
    static std::optional<StoreStamp> fromText(std::string_view text);
};

/// The stamp of the store whose ".edb" file is `edbPath`; nullopt when a file cannot be read.
std::optional<StoreStamp> readStoreStamp(const std::filesystem::path& edbPath);

}  // namespace codelark::index

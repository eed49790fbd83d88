#pragma once
// The pieces of the sync base's file format that its two readers and writers share: the full
// one (sync_base.h) and the one of the short way (base_lines.h).
//
//   codelark-sync 2
//   folder<TAB>/home/me/library-folder
//   stamp<TAB>memo stamp
//   records<TAB>change counter<TAB>size                      (of the record file)
//   watch<TAB>size<TAB>time<TAB>change time<TAB>file number<TAB>path      (directories, listings)
//   node<TAB>id<TAB>parent<TAB>kind<TAB>+|-<TAB>code hash<TAB>remark hash<TAB>size<TAB>time
//       <TAB>change time<TAB>file number<TAB>path<TAB>name        (one line; parents first)

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/sync_base.h"

namespace codelark::sync {

inline constexpr std::string_view kBaseHeader = "codelark-sync 2";
/// Bases of the first form have no change times, file numbers, record file or watched files:
/// each of their files is read once more, and their first sync takes the whole way.
inline constexpr std::string_view kFirstBaseHeader = "codelark-sync 1";

/// A change time no file has: the stamp never matches.
inline constexpr std::int64_t kUnsettled = -1;

inline constexpr std::size_t kMostFields = 13;
using BaseFields = std::array<std::string_view, kMostFields>;

/// Splits a line at its tabs; the count of fields, or kMostFields + 1 when there are more.
std::size_t splitTabs(std::string_view line, BaseFields& fields);

template <typename T>
bool parseNumber(std::string_view text, T& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

/// "size, time, change time, file number" fields from `at` on (the path is not set).
bool parseStamp(const BaseFields& fields, std::size_t at, FileStamp& stamp);

void appendNumber(std::string& out, std::int64_t value);
void appendHex(std::string& out, std::uint64_t value);
/// The stamp's four numbers, its change time replaced by one that never matches when `now` (the
/// file system's clock as the base is written) is not later than its times.
void appendStamp(std::string& out, const FileStamp& stamp, std::int64_t now);

/// The lines before the nodes.
void appendBaseHead(std::string& out, const std::string& folder, std::int64_t memoStamp,
                    const std::optional<RecordFileStamp>& records,
                    const std::vector<FileStamp>& watched, std::int64_t now);

/// Writes a base through a temporary file, replaced in one step: `format` appends its bytes,
/// given the file system's clock of now. False on failure.
bool writeBaseFile(const std::filesystem::path& file,
                   const std::function<void(std::string& out, std::int64_t now)>& format);

}  // namespace codelark::sync

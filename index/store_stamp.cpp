/*
 * Stamps a store by the SQLite file change counter and the byte size of both its records file and
 * its memo file, so that a change to either shows as a different stamp. fileCounter() reads the
 * counter, stored big-endian, from the file header; toText() and fromText() turn a stamp into four
 * space-separated numbers and back, for keeping inside the index file.
 */
#include "index/store_stamp.h"

#include <array>
#include <charconv>
#include <fstream>

#include "library/record_store.h"

namespace codelark::index {

namespace {

constexpr std::streamoff kChangeCounterOffset = 24;

std::optional<std::pair<std::uint32_t, std::uint64_t>> fileCounter(
    const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 4> bytes{};
    // A file too short to hold the counter, or one that cannot be opened, yields nullopt.
    if (!in.seekg(kChangeCounterOffset) ||
        !in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        return std::nullopt;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    const std::uint32_t counter = (std::uint32_t{bytes[0]} << 24) |
                                  (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
                                  std::uint32_t{bytes[3]};
    return std::make_pair(counter, static_cast<std::uint64_t>(size));
}

}  // namespace

std::string StoreStamp::toText() const {
    return std::to_string(recordsCounter) + " " + std::to_string(memosCounter) + " " +
           std::to_string(recordsSize) + " " + std::to_string(memosSize);
}

// Example: "7 3 4096 8192" gives counters 7 and 3 and sizes 4096 and 8192; a missing number or
// trailing text, even one space, gives nullopt.
std::optional<StoreStamp> StoreStamp::fromText(std::string_view text) {
    StoreStamp stamp;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    const auto next = [&](auto& value) {
        while (p < end && *p == ' ') {
            ++p;
        }
        const auto [after, error] = std::from_chars(p, end, value);
        p = after;
        return error == std::errc();
    };
    if (!next(stamp.recordsCounter) || !next(stamp.memosCounter) || !next(stamp.recordsSize) ||
        !next(stamp.memosSize) || p != end) {
        return std::nullopt;
    }
    return stamp;
}

std::optional<StoreStamp> readStoreStamp(const std::filesystem::path& edbPath) {
    const auto records = fileCounter(edbPath);
    const auto memos = fileCounter(RecordStore::memoPathFor(edbPath));
    // Both files must be readable; otherwise no stamp exists and the index cannot be taken as
    // current.
    if (!records || !memos) {
        return std::nullopt;
    }
    return StoreStamp{records->first, memos->first, records->second, memos->second};
}

}  // namespace codelark::index

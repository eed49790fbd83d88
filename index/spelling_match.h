#pragma once
// Finding a typed pinyin query in a name's spelling as namePinyin() writes it: letters and digits,
// with a character of several readings written as its readings in brackets, "(dan/tan)chu". The
// query is found when one choice of a reading for every bracket holds it as one piece, so that
// both "dcrw" and "tcrw" find 弹出任务管理窗口.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codelark::index {

/// Looks for one query (ASCII lower-case letters and digits) in spellings.
class SpellingFinder final {
public:
    explicit SpellingFinder(std::string_view lowerQuery);

    /// The position of the last letter of the first place at or after `from` where a choice of
    /// readings holds the query; npos when none. Any byte other than a letter, a digit or the
    /// bracket marks ends a spelling: no place runs across it. The search starts afresh at
    /// `from`, which must not lie inside a bracket.
    std::size_t findIn(std::string_view buffer, std::size_t from = 0) const;

private:
    std::size_t findShort(std::string_view buffer, std::size_t from) const;
    std::size_t findLong(std::string_view buffer, std::size_t from) const;

    std::string query_;
    std::array<std::uint64_t, 256> masks_{};  // per byte: the query's places that hold it
};

/// Whether `spelling` holds `lowerQuery` for some choice of readings.
bool spellingHolds(std::string_view spelling, std::string_view lowerQuery);

/// `spelling` with every bracket replaced by one of its readings: readings that hold
/// `lowerQuery` where the spelling holds it, else the first (customary) reading of each.
std::string spellingChoice(std::string_view spelling, std::string_view lowerQuery);

/// The same choice as numbers: for each bracket, each run of letters outside brackets (one
/// reading) and each other byte (none, 0) of `spelling`, the reading chosen.
std::vector<std::size_t> readingsChosen(std::string_view spelling, std::string_view lowerQuery);

}  // namespace codelark::index

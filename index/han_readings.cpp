/*
 * Finds a character by binary search in the generated entry table, then turns the reading numbers
 * between its entry's start and the next entry's start into syllable strings.
 */
#include "index/han_readings.h"

#include <algorithm>

#include "index/han_readings_data.h"

namespace codelark::index {

std::vector<std::string_view> hanReadings(char32_t c) {
    using namespace han_readings_data;
    const HanEntry* const begin = kEntries;
    const HanEntry* const end = kEntries + kEntryCount;
    const HanEntry* const found = std::lower_bound(
        begin, end, c, [](const HanEntry& e, char32_t code) { return e.codePoint < code; });
    if (found == end || found->codePoint != c) {
        return {};
    }
    // The last entry's readings run to the end of the reading table.
    const std::size_t last = found + 1 == end ? kReadingCount : (found + 1)->firstReading;
    std::vector<std::string_view> readings;
    for (std::size_t k = found->firstReading; k < last; ++k) {
        const std::uint16_t syllable = kReadingSyllables[k];
        if (syllable < kSyllableCount) {
            readings.emplace_back(kSyllables[syllable]);
        }
    }
    return readings;
}

}  // namespace codelark::index

#pragma once
// The tables that make_han_readings.py generates from the Unicode Han database at build time;
// only han_readings.cpp reads them.

#include <cstddef>
#include <cstdint>

namespace codelark::index::han_readings_data {

/// A character and where its readings start in kReadingSyllables; they end where the next
/// entry's start (or at kReadingCount).
struct HanEntry {
    std::uint32_t codePoint;
    std::uint32_t firstReading;
};

/// The distinct toneless syllables, in ASCII lower case, sorted.
extern const char* const kSyllables[];
extern const std::size_t kSyllableCount;
/// Every character that has a reading, ascending by code point.
extern const HanEntry kEntries[];
extern const std::size_t kEntryCount;
/// Each character's readings as numbers into kSyllables, the customary reading first.
extern const std::uint16_t kReadingSyllables[];
extern const std::size_t kReadingCount;

}  // namespace codelark::index::han_readings_data

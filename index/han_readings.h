#pragma once
// The Mandarin readings of Han characters, taken from the Unicode Han database when the program
// was built (see make_han_readings.py for which of its fields count), so that a name can be found
// by any of its characters' readings, not by the customary one alone.

#include <string_view>
#include <vector>

namespace codelark::index {

/// The readings of `c` in ASCII lower case without tones, the customary one first; ü comes as
/// both "u" and "v". Empty for a character the database gives no Mandarin reading.
std::vector<std::string_view> hanReadings(char32_t c);

}  // namespace codelark::index

#pragma once
// Inline character stepping for the renderer's per-byte loops over large texts.

#include <cstddef>
#include <string_view>

#include "text/gb_text.h"

namespace codelark {

/// text::charLength with the two common cases (ASCII, two-byte character) decided inline.
inline std::size_t charLengthAt(std::string_view s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x81 || c == 0xFF) {
        return 1;
    }
    if (pos + 1 < s.size()) {
        const auto next = static_cast<unsigned char>(s[pos + 1]);
        if (next < 0x30 || next > 0x39) {
            return 2;
        }
    }
    return text::charLength(s, pos);
}

/// Position of the first `c` (an ASCII byte) at a character boundary at or after `from`
/// (itself a boundary), or npos.
inline std::size_t findAsciiChar(std::string_view s, char c, std::size_t from = 0) {
    for (std::size_t pos = from; pos < s.size(); pos += charLengthAt(s, pos)) {
        if (s[pos] == c) {
            return pos;
        }
    }
    return std::string_view::npos;
}

}  // namespace codelark

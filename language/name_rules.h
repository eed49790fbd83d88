#pragma once
// How a statement's words are told apart, read in UTF-8 as the code editor holds its text: the
// blanks, the full-width operators, the Chinese quotes, and the characters names are made of.

#include <array>
#include <cstddef>
#include <string_view>

namespace codelark::language::utf8 {

inline constexpr std::string_view kFullWidthBlank = "\xE3\x80\x80";
inline constexpr std::string_view kOpenQuote = "\xE2\x80\x9C";   // “
inline constexpr std::string_view kCloseQuote = "\xE2\x80\x9D";  // ”
inline constexpr std::array<std::string_view, 13> kOperators = {
    "\xEF\xBC\x9D", "\xE2\x89\xA0", "\xEF\xBC\x9E", "\xEF\xBC\x9C", "\xE2\x89\xA5",
    "\xE2\x89\xA4", "\xE2\x89\x88", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "\xC3\x97",
    "\xC3\xB7",     "\xEF\xBC\xBC", "\xEF\xBC\x85",  // ＝ ≠ ＞ ＜ ≥ ≤ ≈ ＋ － × ÷ ＼ ％
};

/// The byte length of the blank at `i` (a space, a tab or a full-width blank); 0 when none.
inline std::size_t blankAt(std::string_view s, std::size_t i) {
    if (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        return 1;
    }
    return s.substr(i).starts_with(kFullWidthBlank) ? kFullWidthBlank.size() : 0;
}

/// The byte length of the operator at `i`; 0 when none.
inline std::size_t operatorAt(std::string_view s, std::size_t i) {
    for (const std::string_view op : kOperators) {
        if (s.substr(i).starts_with(op)) {
            return op.size();
        }
    }
    return 0;
}

/// Whether the character at `i` belongs to a name: ASCII letters, digits and '_', and every
/// character beyond ASCII that is no blank, operator or quote (Chinese, mostly).
inline bool isNameCharAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
               b == '_';
    }
    const std::string_view rest = s.substr(i);
    return blankAt(s, i) == 0 && operatorAt(s, i) == 0 && !rest.starts_with(kOpenQuote) &&
           !rest.starts_with(kCloseQuote);
}

}  // namespace codelark::language::utf8

#pragma once
// Helpers on GB18030 byte strings, the form every text takes inside the program.
//
// GB18030 is GBK's superset: ASCII is one byte, a GBK character two bytes (lead byte 0x81..0xFE),
// and the characters outside GBK four bytes (lead 0x81..0xFE, second byte 0x30..0x39). Positions
// and lengths count bytes; searches only ever match at character boundaries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codelark::text {

inline constexpr std::size_t npos = std::string_view::npos;

/// Byte length of the character that starts at `pos` (1, 2 or 4); a truncated or malformed
/// sequence counts as one byte so that scanning always advances and never runs past the end.
std::size_t charLength(std::string_view s, std::size_t pos);

/// First occurrence of `needle` at a character boundary at or after byte `from` (which must be
/// a boundary itself), or npos. An empty needle is found at `from` when from <= size.
std::size_t find(std::string_view haystack, std::string_view needle, std::size_t from = 0);

/// As find(), with ASCII letters compared regardless of case; other bytes compare exactly.
std::size_t findIgnoringAsciiCase(std::string_view haystack, std::string_view needle,
                                  std::size_t from = 0);

/// Whether `needle` occurs at a character boundary.
inline bool contains(std::string_view haystack, std::string_view needle) {
    return find(haystack, needle) != npos;
}

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);

/// Replaces every occurrence found by find(), scanning left to right past each replacement.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

/// Removes half-width blanks (0x20) and full-width blanks (U+3000, bytes A1 A1) at both ends.
std::string_view trimBlanks(std::string_view s);
std::string_view trimBlanksLeft(std::string_view s);
std::string_view trimBlanksRight(std::string_view s);

/// The text up to its first line end (CR or LF byte); the whole text when it has none. Neither
/// byte occurs inside a double-byte character.
std::string_view firstLine(std::string_view s);

/// Splits at every occurrence of `separator` (character boundaries only). Every piece is kept,
/// empty ones included: "a,,b" gives {"a", "", "b"} and "" gives {""}.
std::vector<std::string> split(std::string_view s, std::string_view separator);

/// ASCII case folding; bytes of multi-byte characters are never changed.
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);

/// The longest prefix of at most `maxBytes` bytes that ends at a character boundary.
std::string_view truncateBytes(std::string_view s, std::size_t maxBytes);

/// Conversions. Invalid input bytes become U+FFFD (or "?" on the way into GB18030, which can
/// encode every Unicode scalar value, so only lone surrogates are replaced).
std::string toUtf8(std::string_view gb);
std::string fromUtf8(std::string_view utf8);
std::u16string toUtf16(std::string_view gb);
std::string fromUtf16(std::u16string_view utf16);

/// Every line end (CR LF, lone LF, lone CR) becomes CR LF.
std::string toCrlf(std::string_view s);
/// Every CR LF and lone CR becomes LF (for widgets that keep LF line ends).
std::string toLf(std::string_view s);

/// Number parsing with the lenient rules of stored texts: leading blanks are skipped, an optional
/// sign and digits (and for toReal a fraction and exponent) are read, anything else ends the
/// number; no digits give 0. toInteger truncates toward zero and saturates at the int32 range.
std::int32_t toInteger(std::string_view s);
double toReal(std::string_view s);
std::string fromInteger(std::int64_t value);

/// The stored forms of truth values.
inline constexpr std::string_view kTrue = "\xD5\xE6";   // 真
inline constexpr std::string_view kFalse = "\xBC\xD9";  // 假
inline std::string_view fromBool(bool value) {
    return value ? kTrue : kFalse;
}

}  // namespace codelark::text

/*
 * Implements the GB18030 byte-string helpers by stepping through text with charLength, so every
 * search, trim, case fold and truncation stays on character boundaries and never matches or
 * changes a trail byte that looks like ASCII. find and findIgnoringAsciiCase share findImpl, and
 * replaceAll and split are built on find. The number parsers scan the accepted prefix by hand and
 * hand it to std::from_chars. toInteger goes through toReal and saturates the result.
 */
#include "text/gb_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace codelark::text {

namespace {

// Bytes below 0x80 are ASCII, and 0x80 and 0xFF are not lead bytes, so charLength treats each of
// them as one byte.
bool isLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

char asciiLowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Compares needle against haystack at pos; the caller guarantees room.
bool equalAt(std::string_view h, std::size_t pos, std::string_view n, bool ignoreCase) {
    if (!ignoreCase) {
        return h.compare(pos, n.size(), n) == 0;
    }
    // Only single-byte characters fold; the trail bytes of Chinese characters compare exactly.
    for (std::size_t i = 0; i < n.size();) {
        // The step is measured on the needle, so each of the needle's multi-byte characters is
        // compared whole. For example, needle "Ab" matches haystack "aB".
        const std::size_t len = charLength(n, i);
        if (len == 1) {
            if (asciiLowerByte(h[pos + i]) != asciiLowerByte(n[i])) {
                return false;
            }
        } else if (h.compare(pos + i, len, n.substr(i, len)) != 0) {
            return false;
        }
        i += len;
    }
    return true;
}

// A start past the end gives npos. An empty needle is found at `from`, even when `from` equals the
// size.
std::size_t findImpl(std::string_view h, std::string_view n, std::size_t from, bool ignoreCase) {
    if (from > h.size()) {
        return npos;
    }
    if (n.empty()) {
        return from;
    }
    // last is the final start at which the needle still fits: for a 10-byte haystack and a 3-byte
    // needle, it is 7. The min keeps the subtraction from wrapping when the needle is longer, and
    // the next check then returns npos.
    const std::size_t last = h.size() - std::min(h.size(), n.size());
    if (n.size() > h.size()) {
        return npos;
    }
    std::size_t pos = from;
    while (pos <= last) {
        if (equalAt(h, pos, n, ignoreCase)) {
            return pos;
        }
        // Stepping by whole characters keeps matches off trail bytes. In "\xB0\x41", a search for
        // "A" (0x41) jumps from 0 to 2 and finds nothing.
        pos += charLength(h, pos);
    }
    return npos;
}

// Reports whether a blank starts at pos and passes its byte length out through len. pos must be a
// character boundary, because A1 A1 is a full-width blank only as a whole character.
bool isBlankAt(std::string_view s, std::size_t pos, std::size_t& len) {
    if (s[pos] == ' ') {
        len = 1;
        return true;
    }
    if (pos + 1 < s.size() && static_cast<unsigned char>(s[pos]) == 0xA1 &&
        static_cast<unsigned char>(s[pos + 1]) == 0xA1) {
        len = 2;
        return true;
    }
    return false;
}

}  // namespace

std::size_t charLength(std::string_view s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    // A lead byte that is the last byte of the text counts as one byte.
    if (!isLead(c) || pos + 1 >= s.size()) {
        return 1;
    }
    const auto c2 = static_cast<unsigned char>(s[pos + 1]);
    // A digit as the second byte means the four-byte form. It needs a lead byte third and a digit
    // fourth: "\x81\x30\x81\x30" gives 4, while "\x81\x30" followed by "AB" gives 1.
    if (c2 >= 0x30 && c2 <= 0x39) {
        if (pos + 3 < s.size() && isLead(static_cast<unsigned char>(s[pos + 2]))) {
            const auto c4 = static_cast<unsigned char>(s[pos + 3]);
            if (c4 >= 0x30 && c4 <= 0x39) {
                return 4;
            }
        }
        return 1;
    }
    // Any other second byte makes a two-byte character without further checks.
    return 2;
}

std::size_t find(std::string_view haystack, std::string_view needle, std::size_t from) {
    return findImpl(haystack, needle, from, false);
}

std::size_t findIgnoringAsciiCase(std::string_view haystack, std::string_view needle,
                                  std::size_t from) {
    return findImpl(haystack, needle, from, true);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) {
        return false;
    }
    // The suffix must start at a character boundary.
    std::size_t pos = 0;
    // start is where the suffix would begin. If the walk from 0 jumps over it, the suffix begins
    // inside a character. For example, with s = "\xB0\x41" and suffix "A", start is 1, pos goes 0
    // to 2, and the result is false.
    const std::size_t start = s.size() - suffix.size();
    while (pos < start) {
        pos += charLength(s, pos);
    }
    return pos == start && s.compare(start, suffix.size(), suffix) == 0;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern returns the text unchanged; find would otherwise report a hit at pos on
    // every pass.
    if (from.empty()) {
        return std::string(s);
    }
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = find(s, from, pos);
        if (hit == npos) {
            out.append(s.substr(pos));
            return out;
        }
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        // Scanning resumes after the matched text, so the inserted text is never searched. For
        // example, replaceAll("aa", "a", "aa") gives "aaaa".
        pos = hit + from.size();
    }
}

std::string_view trimBlanksLeft(std::string_view s) {
    std::size_t pos = 0;
    std::size_t len = 0;
    while (pos < s.size() && isBlankAt(s, pos, len)) {
        pos += len;
    }
    return s.substr(pos);
}

std::string_view trimBlanksRight(std::string_view s) {
    // Walk forward so that a trailing A1 A1 is only taken when it is a whole character.
    std::size_t pos = 0;
    std::size_t end = 0;  // end of the last non-blank character
    std::size_t len = 0;
    while (pos < s.size()) {
        if (isBlankAt(s, pos, len)) {
            pos += len;
        } else {
            pos += charLength(s, pos);
            // end moves only past non-blank characters. For example, "ab\xA1\xA1 " is cut to "ab".
            end = pos;
        }
    }
    return s.substr(0, end);
}

std::string_view trimBlanks(std::string_view s) {
    return trimBlanksRight(trimBlanksLeft(s));
}

std::string_view firstLine(std::string_view s) {
    // A missing byte's find gives npos, the largest size_t, so the min picks the break that is
    // present, or the whole text when there is none.
    return s.substr(0, std::min(s.find('\r'), s.find('\n')));
}

std::vector<std::string> split(std::string_view s, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(s);
        return pieces;
    }
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = find(s, separator, pos);
        if (hit == npos) {
            pieces.emplace_back(s.substr(pos));
            return pieces;
        }
        pieces.emplace_back(s.substr(pos, hit - pos));
        // A separator at the very end leaves a final empty piece: "a," gives {"a", ""}.
        pos = hit + separator.size();
    }
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (std::size_t pos = 0; pos < out.size();) {
        const std::size_t len = charLength(out, pos);
        // Only single-byte characters are folded, so a trail byte such as the 0x41 in "\xB0\x41"
        // stays as it is.
        if (len == 1) {
            out[pos] = asciiLowerByte(out[pos]);
        }
        pos += len;
    }
    return out;
}

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (std::size_t pos = 0; pos < out.size();) {
        const std::size_t len = charLength(out, pos);
        if (len == 1 && out[pos] >= 'a' && out[pos] <= 'z') {
            out[pos] = static_cast<char>(out[pos] - 32);
        }
        pos += len;
    }
    return out;
}

std::string_view truncateBytes(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) {
        return s;
    }
    // Takes whole characters until the next one would pass maxBytes. For example, "a\xB0\xA1" with
    // maxBytes 2 gives "a".
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t len = charLength(s, pos);
        if (pos + len > maxBytes) {
            break;
        }
        pos += len;
    }
    return s.substr(0, pos);
}

std::string toCrlf(std::string_view s) {
    // Line breaks are rare next to the text between them: copy whole runs.
    std::string out;
    // Reserves an extra 1/32 of the size for the CRs that will be added.
    out.reserve(s.size() + s.size() / 32);
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t brk = s.find_first_of("\r\n", i);
        if (brk == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, brk - i));
        out += "\r\n";
        // CR LF is consumed as one break, while a lone CR or LF each becomes CR LF: "a\rb\n" gives
        // "a\r\nb\r\nb"-style output, that is "a\r\nb\r\n".
        i = (s[brk] == '\r' && brk + 1 < s.size() && s[brk + 1] == '\n') ? brk + 2 : brk + 1;
    }
    return out;
}

std::string toLf(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t cr = s.find('\r', i);
        if (cr == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, cr - i));
        out += '\n';
        // Only CR is searched for, so an LF that is already alone is copied along with the run
        // around it.
        i = (cr + 1 < s.size() && s[cr + 1] == '\n') ? cr + 2 : cr + 1;
    }
    return out;
}

std::int32_t toInteger(std::string_view s) {
    const double value = toReal(s);
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // The int32 limits are exact as doubles, and an infinity from toReal lands here too. For
    // example, "3e10" gives 2147483647.
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // Truncation goes toward zero: "-2.9" gives -2.
    return static_cast<std::int32_t>(truncated);
}

double toReal(std::string_view s) {
    std::size_t pos = 0;
    // Only space and tab are skipped here; a full-width blank ends the number at once.
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) {
        ++pos;
    }
    std::size_t end = pos;
    if (end < s.size() && (s[end] == '+' || s[end] == '-')) {
        ++end;
    }
    bool digits = false;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
        ++end;
        digits = true;
    }
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
            ++end;
            digits = true;
        }
    }
    // Text with no digits before any exponent, such as "+", "." or "abc", gives 0.
    if (!digits) {
        return 0.0;
    }
    // The exponent counts only when a digit follows it: "5e" and "5e+" both parse as 5.
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) {
            ++exp;
        }
        if (exp < s.size() && s[exp] >= '0' && s[exp] <= '9') {
            while (exp < s.size() && s[exp] >= '0' && s[exp] <= '9') {
                ++exp;
            }
            end = exp;
        }
    }
    // from_chars does not take a leading '+' and, unlike strtod, ignores the C locale.
    const char* first = s.data() + pos;
    // first lies inside the text here, because digits were found after pos.
    if (*first == '+') {
        ++first;
    }
    double value = 0.0;
    const auto result = std::from_chars(first, s.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // A value outside double's range comes back as HUGE_VAL with the text's sign: "-1e999"
        // gives -HUGE_VAL.
        return (*first == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

std::string fromInteger(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace codelark::text

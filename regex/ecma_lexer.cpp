#include "regex/ecma_lexer.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

namespace codelark::regex {

namespace {

bool isOctal(char32_t c) {
    return c >= '0' && c <= '7';
}
bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Gives -1 for anything that is not a hex digit; callers test for a negative result.
int hexValue(char32_t c) {
    if (isDecimalDigit(c)) {
        return static_cast<int>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c - 'A' + 10);
    }
    return -1;
}

// A well-formed "{n}", "{n,}" or "{n,m}" at `at`; its numbers saturate.
bool braceQuantifierAt(std::u32string_view p, std::size_t at, Quantifier* q) {
    if (at >= p.size() || p[at] != '{') {
        return false;
    }
    std::size_t i = at + 1;
    const auto number = [&](long long& v) {
        const std::size_t start = i;
        v = 0;
        while (i < p.size() && isDecimalDigit(p[i])) {
            v = std::min<long long>(v * 10 + (p[i] - '0'), INT_MAX);
            ++i;
        }
        return i > start;
    };
    long long min = 0;
    long long max = -1;
    if (!number(min)) {
        return false;
    }
    if (i < p.size() && p[i] == ',') {
        ++i;
        long long m = 0;
        if (number(m)) {
            max = m;
        }
    } else {
        max = min;
    }
    if (i >= p.size() || p[i] != '}') {
        return false;
    }
    // A null q means the caller only asks whether a quantifier starts here.
    if (q != nullptr) {
        *q = {static_cast<int>(min), static_cast<int>(max), false};
    }
    return true;
}

// After "\u": four hex digits, or the letter u.
char32_t readUnicodeEscape(PatternCursor& c) {
    const auto hex4 = [&c](std::size_t at) -> int {
        int v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            if (at + k >= c.p.size() || hexValue(c.p[at + k]) < 0) {
                return -1;
            }
            v = v * 16 + hexValue(c.p[at + k]);
        }
        return v;
    };
    const int v = hex4(c.pos);
    if (v < 0) {
        return U'u';
    }
    c.pos += 4;
    const auto cp = static_cast<char32_t>(v);
    // The text holds code points: a pair of surrogate escapes is the one character they encode.
    if (cp >= 0xD800 && cp <= 0xDBFF && c.peek() == '\\' && c.peek(1) == 'u') {
        const int low = hex4(c.pos + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            c.pos += 6;
            return 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        }
    }
    return cp;
}

}  // namespace

bool isDecimalDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool quantifierStartsAt(std::u32string_view p, std::size_t at) {
    if (at >= p.size()) {
        return false;
    }
    const char32_t c = p[at];
    return c == '*' || c == '+' || c == '?' || braceQuantifierAt(p, at, nullptr);
}

std::optional<Quantifier> readQuantifier(PatternCursor& c, bool& invalid) {
    if (c.atEnd()) {
        return std::nullopt;
    }
    Quantifier q;
    const char32_t ch = c.peek();
    if (ch == '*') {
        q = {0, -1, false};
        ++c.pos;
    } else if (ch == '+') {
        q = {1, -1, false};
        ++c.pos;
    } else if (ch == '?') {
        q = {0, 1, false};
        ++c.pos;
    } else if (braceQuantifierAt(c.p, c.pos, &q)) {
        // braceQuantifierAt has already found this "}", so the loop cannot run past the end.
        while (c.p[c.pos] != '}') {
            ++c.pos;
        }
        ++c.pos;
        // A max of -1 means no bound, so "{5,}" never counts as out of order.
        if (q.max >= 0 && q.min > q.max) {
            invalid = true;
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (c.peek() == '?' && !c.atEnd()) {
        q.lazy = true;
        ++c.pos;
    }
    return q;
}

void appendPcreQuantifier(std::string& out, const Quantifier& q) {
    // Writes {n,n} as "{n}" and {n,-1} as "{n,}"; {2,5} stays "{2,5}".
    if (q.min == 0 && q.max == -1) {
        out += '*';
    } else if (q.min == 1 && q.max == -1) {
        out += '+';
    } else if (q.min == 0 && q.max == 1) {
        out += '?';
    } else {
        out += '{' + std::to_string(q.min);
        if (q.max != q.min) {
            out += ',';
            if (q.max >= 0) {
                out += std::to_string(q.max);
            }
        }
        out += '}';
    }
    if (q.lazy) {
        out += '?';
    }
}

std::optional<char32_t> readCharacterEscape(PatternCursor& c, bool inClass, bool namedGroups) {
    const char32_t ch = c.peek();
    ++c.pos;
    switch (ch) {
        case 'f':
            return U'\f';
        case 'n':
            return U'\n';
        case 'r':
            return U'\r';
        case 't':
            return U'\t';
        case 'v':
            return U'\v';
        case 'c': {
            const char32_t x = c.peek();
            if (!c.atEnd() && (isAsciiLetter(x) || (inClass && (isDecimalDigit(x) || x == '_')))) {
                ++c.pos;
                // Keeps the low five bits: "A" (0x41) and "a" (0x61) both give 1, and "_" gives
                // 31.
                return x % 32;
            }
            // Steps back onto "c" so it is read next as an ordinary character.
            --c.pos;
            return U'\\';
        }
        case 'x':
            // Without two hex digits, "\x" is just "x".
            if (c.has(1) && hexValue(c.peek()) >= 0 && hexValue(c.peek(1)) >= 0) {
                const auto v = static_cast<char32_t>(hexValue(c.peek()) * 16 + hexValue(c.peek(1)));
                c.pos += 2;
                return v;
            }
            return ch;
        case 'u':
            return readUnicodeEscape(c);
        case 'k':
            if (namedGroups) {
                return std::nullopt;
            }
            return ch;
        default:
            break;
    }
    if (isOctal(ch)) {
        // Legacy octal escape, at most \377.
        char32_t value = ch - '0';
        if (isOctal(c.peek()) && !c.atEnd()) {
            value = value * 8 + (c.peek() - '0');
            ++c.pos;
            // A third digit is taken only while the value is below 32, which keeps the result at
            // most 0377. "\101" gives 65, but "\477" stops at 39 and leaves "7". "8" and "9" are
            // not octal, so they fall through as identity escapes.
            if (value < 32 && isOctal(c.peek()) && !c.atEnd()) {
                value = value * 8 + (c.peek() - '0');
                ++c.pos;
            }
        }
        return value;
    }
    return ch;  // identity escape
}

void appendUtf8(std::string& out, char32_t cp) {
    char buffer[4];
    int32_t n = 0;
    // Four bytes hold the UTF-8 form of any code point up to U+10FFFF. n ends as the count of
    // bytes written.
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), n, static_cast<UChar32>(cp));
    out.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace codelark::regex

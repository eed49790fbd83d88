// PCRE2 forms of ECMAScript character classes.
#include "regex/ecma_class.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace codelark::regex {

namespace {

struct Range {
    char32_t low;
    char32_t high;
};

// ECMAScript white space and line terminators.
constexpr std::array<Range, 10> kWhiteSpace{{{0x09, 0x0D},
                                             {0x20, 0x20},
                                             {0xA0, 0xA0},
                                             {0x1680, 0x1680},
                                             {0x2000, 0x200A},
                                             {0x2028, 0x2029},
                                             {0x202F, 0x202F},
                                             {0x205F, 0x205F},
                                             {0x3000, 0x3000},
                                             {0xFEFF, 0xFEFF}}};
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kLongS = 0x17F;
constexpr char32_t kKelvin = 0x212A;

bool isAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <typename F>
void forEachNonSpaceRange(F&& f) {
    char32_t next = 0;
    for (const Range& r : kWhiteSpace) {
        if (r.low > next) {
            f(next, r.low - 1);
        }
        next = r.high + 1;
    }
    f(next, kMaxCodePoint);
}

// Calls f for the parts of [low, high] outside the surrogates (which UTF-8 text never holds) and,
// when `cutFolding`, outside the long s and the Kelvin sign.
template <typename F>
void forEachPiece(char32_t low, char32_t high, bool cutFolding, F&& f) {
    std::array<char32_t, 3> cutsLow{0xD800, kLongS, kKelvin};
    std::array<char32_t, 3> cutsHigh{0xDFFF, kLongS, kKelvin};
    // Cuts in ascending order: long s, Kelvin sign, surrogates.
    const std::array<int, 3> order{1, 2, 0};
    char32_t from = low;
    for (const int k : order) {
        if (k != 0 && !cutFolding) {
            continue;
        }
        if (cutsHigh[k] < from || cutsLow[k] > high) {
            continue;
        }
        if (cutsLow[k] > from) {
            f(from, cutsLow[k] - 1);
        }
        if (cutsHigh[k] >= high) {
            return;
        }
        from = cutsHigh[k] + 1;
    }
    if (from <= high) {
        f(from, high);
    }
}

bool contains(const ClassItem& item, char32_t c) {
    switch (item.escape) {
        case 0:
            return item.low <= c && c <= item.high;
        case 'd':
            return c >= '0' && c <= '9';
        case 'D':
            return !(c >= '0' && c <= '9');
        case 'w':
            return isAsciiAlnum(c) || c == '_';
        case 'W':
            return !(isAsciiAlnum(c) || c == '_');
        default: {
            bool space = false;
            for (const Range& r : kWhiteSpace) {
                space = space || (r.low <= c && c <= r.high);
            }
            return item.escape == 's' ? space : !space;
        }
    }
}

bool classContains(const EcmaClass& cls, char32_t c) {
    for (const ClassItem& item : cls.items) {
        if (contains(item, c)) {
            return true;
        }
    }
    return false;
}

// Whether PCRE2's case folding could join the long s or Kelvin sign with s or k in this class.
bool touchesFolding(const EcmaClass& cls) {
    for (const char32_t c : {U's', U'S', U'k', U'K', kLongS, kKelvin}) {
        if (classContains(cls, c)) {
            return true;
        }
    }
    return false;
}

void appendRange(std::string& out, char32_t low, char32_t high) {
    appendPcreChar(out, low);
    if (high != low) {
        out += '-';
        appendPcreChar(out, high);
    }
}

// The members of the class between the brackets; empty when it has none.
std::string classBody(const EcmaClass& cls, bool cutFolding) {
    std::string body;
    const auto add = [&](char32_t low, char32_t high) { appendRange(body, low, high); };
    for (const ClassItem& item : cls.items) {
        switch (item.escape) {
            case 0:
                forEachPiece(item.low, item.high, cutFolding, add);
                break;
            case 's':
                for (const Range& r : kWhiteSpace) {
                    add(r.low, r.high);
                }
                break;
            case 'S':
                forEachNonSpaceRange(
                    [&](char32_t low, char32_t high) { forEachPiece(low, high, cutFolding, add); });
                break;
            default:
                body += '\\';
                body += item.escape;
                break;
        }
    }
    return body;
}

// Whether every member of the class is ASCII, whichever case.
bool asciiOnly(const EcmaClass& cls) {
    for (const ClassItem& item : cls.items) {
        const bool ascii =
            item.escape == 0 ? item.high < 0x80 : (item.escape == 'd' || item.escape == 'w');
        if (!ascii) {
            return false;
        }
    }
    return true;
}

// The members of an ASCII class and the other case of its letters: ECMAScript's case folding
// never joins a character beyond ASCII with one inside it.
std::string asciiCaseClosure(const EcmaClass& cls) {
    std::string body = classBody(cls, false);
    for (const ClassItem& item : cls.items) {
        if (item.escape != 0) {
            continue;
        }
        for (const auto& [from, to] : {std::pair<char32_t, char32_t>{U'a', U'A'}, {U'A', U'a'}}) {
            const char32_t low = std::max(item.low, from);
            const char32_t high = std::min(item.high, static_cast<char32_t>(from + 25));
            if (low <= high) {
                appendRange(body, low - from + to, high - from + to);
            }
        }
    }
    return body;
}

void appendBracketed(std::string& out, bool negated, const std::string& body) {
    if (body.empty()) {
        out += negated ? "[\\s\\S]" : "(?!)";
        return;
    }
    out += negated ? "[^" : "[";
    out += body;
    out += ']';
}

}  // namespace

void appendPcreChar(std::string& out, char32_t cp) {
    if (isAsciiAlnum(cp)) {
        out += static_cast<char>(cp);
    } else if (cp > 0x20 && cp < 0x7F) {
        out += '\\';
        out += static_cast<char>(cp);
    } else {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "\\x{%x}", static_cast<unsigned>(cp));
        out += buffer;
    }
}

bool appendPcreClass(std::string& out, const EcmaClass& cls, bool ignoreCase) {
    if (!ignoreCase || !touchesFolding(cls)) {
        appendBracketed(out, cls.negated, classBody(cls, false));
        return false;
    }
    if (asciiOnly(cls)) {
        // Spelt out without the look-ahead below, which keeps the engine from skipping ahead to
        // the places where a match can start (three times slower on code that is mostly Chinese).
        out += "(?-i:";
        appendBracketed(out, cls.negated, asciiCaseClosure(cls));
        out += ')';
        return true;
    }
    // The two signs leave the class; each then matches exactly when ECMAScript says it does.
    out += "(?:(?!(?-i:[\\x{17f}\\x{212a}]))";
    appendBracketed(out, cls.negated, classBody(cls, true));
    std::string signs;
    for (const char32_t sign : {kLongS, kKelvin}) {
        if (classContains(cls, sign) != cls.negated) {
            appendPcreChar(signs, sign);
        }
    }
    if (!signs.empty()) {
        out += "|(?-i:[" + signs + "])";
    }
    out += ')';
    return false;
}

void appendWhiteSpaceClass(std::string& out, bool negated) {
    EcmaClass cls;
    cls.negated = negated;
    cls.items.push_back({0, 0, 's'});
    appendPcreClass(out, cls, false);
}

}  // namespace codelark::regex

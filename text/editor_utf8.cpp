// GB18030 to and from the editor's UTF-8 through ICU, with every byte that does not decode
// carried across as a lone surrogate U+DC00 + byte in the UTF-16 between the two.
#include "text/editor_utf8.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "text/gb_text.h"

namespace codelark::text {

namespace {

constexpr char16_t kByteEscape = 0xDC00;

bool isByteEscape(char32_t unit) {
    return unit >= kByteEscape + 0x80 && unit <= kByteEscape + 0xFF;
}

// A byte that no valid UTF-8 sequence begins with can stand for itself.
bool standsAlone(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0xC1) || byte >= 0xF5;
}

void escapeUndecodedBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits,
                          int32_t length, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close or clone: nothing to write
    }
    *err = U_ZERO_ERROR;
    // All in one write: once the target is full, a second write would be dropped.
    UChar units[32];
    const int32_t count = std::min<int32_t>(length, 32);
    for (int32_t i = 0; i < count; ++i) {
        // An ASCII byte inside a rejected sequence is a character of its own and encodes back
        // to itself.
        const auto byte = static_cast<unsigned char>(codeUnits[i]);
        units[i] = static_cast<UChar>(byte < 0x80 ? byte : kByteEscape + byte);
    }
    ucnv_cbToUWriteUChars(args, units, count, 0, err);
}

void unescapeBytes(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                   UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    *err = U_ZERO_ERROR;
    const char byte = isByteEscape(static_cast<char32_t>(codePoint))
                          ? static_cast<char>(codePoint - kByteEscape)
                          : '?';
    ucnv_cbFromUWriteBytes(args, &byte, 1, 0, err);
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("GB18030", &status));
    if (c) {
        status = U_ZERO_ERROR;
        ucnv_setToUCallBack(c.get(), escapeUndecodedBytes, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(c.get(), unescapeBytes, nullptr, nullptr, nullptr, &status);
    }
    return c;
}

// Its own converter per thread, since the callbacks differ from the program's other conversions.
UConverter* converter() {
    thread_local ConverterPtr converter = openConverter();
    return converter.get();
}

bool isAscii(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Writes the UTF-8 form of `cp` at `at`, returning the end.
char* putUtf8(char* at, char32_t cp) {
    if (cp < 0x80) {
        *at++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *at++ = static_cast<char>(0xC0 | (cp >> 6));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *at++ = static_cast<char>(0xE0 | (cp >> 12));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *at++ = static_cast<char>(0xF0 | (cp >> 18));
        *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return at;
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the valid (shortest-form, non-surrogate) UTF-8 sequence at `i`, or 0.
std::size_t validSequence(std::string_view s, std::size_t i, char32_t& cp) {
    const auto at = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
    };
    const unsigned char b0 = at(0);
    if (b0 >= 0xC2 && b0 <= 0xDF && isContinuation(at(1))) {
        cp = ((b0 & 0x1Fu) << 6) | (at(1) & 0x3Fu);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && isContinuation(at(1)) && isContinuation(at(2))) {
        if ((b0 == 0xE0 && at(1) < 0xA0) || (b0 == 0xED && at(1) >= 0xA0)) {
            return 0;
        }
        cp = ((b0 & 0x0Fu) << 12) | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && isContinuation(at(1)) && isContinuation(at(2)) &&
        isContinuation(at(3))) {
        if ((b0 == 0xF0 && at(1) < 0x90) || (b0 == 0xF4 && at(1) >= 0x90)) {
            return 0;
        }
        cp = ((b0 & 0x07u) << 18) | ((at(1) & 0x3Fu) << 12) | ((at(2) & 0x3Fu) << 6) |
             (at(3) & 0x3Fu);
        return 4;
    }
    return 0;
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

}  // namespace

namespace {

// The editor's UTF-8 of every two-byte character, found by ICU once and kept packed (length in
// the top byte): most of a Chinese text converts by a look-up instead of a converter call per
// character. Zero where a pair is not a character that encodes back to the same two bytes.
class PairTable final {
public:
    PairTable() : utf8_(kLeads * kTrails, 0) {
        UErrorCode status = U_ZERO_ERROR;
        const ConverterPtr conv(ucnv_open("GB18030", &status));
        if (!conv) {
            return;
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                UChar unit[4];
                status = U_ZERO_ERROR;
                if (trail == 0x7F || ucnv_toUChars(conv.get(), unit, 4, pair, 2, &status) != 1 ||
                    U_FAILURE(status) || unit[0] < 0x80 ||
                    (unit[0] >= 0xD800 && unit[0] <= 0xDFFF) || unit[0] == 0xFFFD) {
                    continue;
                }
                char back[8];
                status = U_ZERO_ERROR;
                if (ucnv_fromUChars(conv.get(), back, 8, unit, 1, &status) != 2 ||
                    U_FAILURE(status) || back[0] != pair[0] || back[1] != pair[1]) {
                    continue;
                }
                char utf8[4];
                const auto length = static_cast<std::uint32_t>(putUtf8(utf8, unit[0]) - utf8);
                std::uint32_t packed = length << 24;
                for (std::uint32_t i = 0; i < length; ++i) {
                    packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[i]))
                              << (8 * i);
                }
                utf8_[index(lead, trail)] = packed;
            }
        }
    }

    std::uint32_t at(unsigned char lead, unsigned char trail) const {
        if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) {
            return 0;
        }
        return utf8_[index(lead, trail)];
    }

private:
    static constexpr std::size_t kLeads = 0xFE - 0x81 + 1;
    static constexpr std::size_t kTrails = 0xFE - 0x40 + 1;
    static std::size_t index(unsigned lead, unsigned trail) {
        return (lead - 0x81) * kTrails + (trail - 0x40);
    }
    std::vector<std::uint32_t> utf8_;
};

const PairTable& pairTable() {
    static const PairTable table;
    return table;
}

bool isDigit(unsigned char b) {
    return b >= '0' && b <= '9';
}

bool isLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

// How many bytes at `i` the converter gets together: a four-byte code, a pair the table does not
// hold, or one byte that starts nothing.
std::size_t hardUnitLength(std::string_view gb, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return i + k < gb.size() ? static_cast<unsigned char>(gb[i + k]) : 0;
    };
    if (!isLead(at(0))) {
        return 1;
    }
    if (i + 3 < gb.size() && isDigit(at(1)) && isLead(at(2)) && isDigit(at(3))) {
        return 4;
    }
    const unsigned char trail = at(1);
    return i + 1 < gb.size() && trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

// The editor's UTF-8 of a few bytes the table does not cover, written at `at`; returns the end.
char* convertHard(UConverter* conv, std::string_view unit, char* at) {
    UChar units[16];
    UChar* target = units;
    const char* source = unit.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(conv);
    ucnv_toUnicode(conv, &target, units + 16, &source, unit.data() + unit.size(), nullptr, true,
                   &status);
    const auto count = static_cast<std::size_t>(target - units);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            at = putUtf8(at, 0x10000 + ((u - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (isByteEscape(u) && standsAlone(static_cast<unsigned char>(u))) {
            *at++ = static_cast<char>(u - kByteEscape);
        } else {
            at = putUtf8(at, u);  // a character, or a byte in its surrogate form
        }
    }
    return at;
}

bool asciiWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

// Converts `gb` onto the end of `out`; whenever `out` holds `pieceBytes` or more (between
// characters), hands it to `piece` and empties it.
void convertInto(std::string_view gb, std::size_t pieceBytes, std::string& out,
                 const std::function<void(std::string_view)>* piece) {
    const PairTable& pairs = pairTable();
    ConverterPtr hard;  // opened at the first bytes the table does not cover: most texts have none
    constexpr std::size_t kChunk = 1 << 16;
    // Three bytes out at most for each byte in (an undecodable byte in its surrogate form).
    std::vector<char> buffer(3 * (kChunk + 4));
    const char* const s = gb.data();
    const std::size_t n = gb.size();
    std::size_t i = 0;
    while (i < n) {
        // A piece ends about where it is due, not a whole chunk later.
        std::size_t chunk = kChunk;
        if (piece != nullptr && pieceBytes - std::min(pieceBytes, out.size()) < chunk) {
            chunk = std::max<std::size_t>(pieceBytes - std::min(pieceBytes, out.size()), 1);
        }
        const std::size_t chunkEnd = std::min(n, i + chunk);
        char* at = buffer.data();
        while (i < chunkEnd) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b < 0x80) {
                while (i + 8 <= chunkEnd && asciiWord(s + i)) {
                    std::memcpy(at, s + i, 8);
                    at += 8;
                    i += 8;
                }
                while (i < chunkEnd && static_cast<unsigned char>(s[i]) < 0x80) {
                    *at++ = s[i++];
                }
                continue;
            }
            const std::uint32_t packed =
                i + 1 < n ? pairs.at(b, static_cast<unsigned char>(s[i + 1])) : 0;
            if (packed != 0) {
                at[0] = static_cast<char>(packed);
                at[1] = static_cast<char>(packed >> 8);
                at[2] = static_cast<char>(packed >> 16);
                at += packed >> 24;
                i += 2;
                continue;
            }
            if (!hard) {
                hard = openConverter();
                if (!hard) {
                    return;
                }
            }
            const std::size_t length = hardUnitLength(gb, i);
            at = convertHard(hard.get(), gb.substr(i, length), at);
            i += length;
        }
        out.append(buffer.data(), static_cast<std::size_t>(at - buffer.data()));
        if (piece != nullptr && out.size() >= pieceBytes) {
            (*piece)(out);
            out.clear();
        }
    }
    if (piece != nullptr && !out.empty()) {
        (*piece)(out);
        out.clear();
    }
}

}  // namespace

void toEditorUtf8Pieces(std::string_view gb, std::size_t pieceBytes,
                        const std::function<void(std::string_view)>& piece) {
    std::string out;
    out.reserve(std::min(pieceBytes, gb.size() + gb.size() / 2) + (1 << 18));
    convertInto(gb, pieceBytes, out, &piece);
}

std::string toEditorUtf8(std::string_view gb) {
    std::string out;
    // Chinese takes half as much again in UTF-8.
    out.reserve(gb.size() + gb.size() / 2 + 16);
    convertInto(gb, std::string::npos, out, nullptr);
    return out;
}

std::size_t editorUtf8SizeHint(std::string_view gb) {
    // Each two-byte character takes one byte more.
    std::size_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= gb.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, gb.data() + i, sizeof word);
        high += static_cast<std::size_t>(std::popcount(word & 0x8080808080808080ull));
    }
    for (; i < gb.size(); ++i) {
        high += static_cast<unsigned char>(gb[i]) >= 0x80 ? 1 : 0;
    }
    return gb.size() + high / 2;
}

std::string fromEditorUtf8(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    std::u16string wide;
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        if (b0 < 0x80) {
            wide += static_cast<char16_t>(b0);
            ++i;
        } else if (const std::size_t n = validSequence(utf8, i, cp); n > 0) {
            appendUtf16(wide, cp);
            i += n;
        } else if (b0 == 0xED && i + 2 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xFE) == 0xB2 &&
                   isContinuation(static_cast<unsigned char>(utf8[i + 2]))) {
            wide += static_cast<char16_t>(0xD000 |
                                          ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                                          (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu));
            i += 3;
        } else {
            wide += static_cast<char16_t>(kByteEscape + b0);  // a stray byte stays itself
            ++i;
        }
    }
    UConverter* conv = converter();
    if (conv == nullptr) {
        return {};
    }
    ucnv_resetFromUnicode(conv);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    const auto* source = reinterpret_cast<const UChar*>(wide.data());
    const auto* const sourceEnd = source + wide.size();
    char buffer[65536];
    for (;;) {
        char* target = buffer;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(conv, &target, buffer + sizeof buffer, &source, sourceEnd, nullptr, true,
                         &status);
        out.append(buffer, static_cast<std::size_t>(target - buffer));
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            return U_FAILURE(status) ? std::string() : out;
        }
    }
}

std::size_t editorUtf8Length(std::string_view gb, std::size_t gbBytes) {
    std::size_t end = 0;
    while (end < gb.size() && end < gbBytes) {
        end += charLength(gb, end);
    }
    return toEditorUtf8(gb.substr(0, end)).size();
}

}  // namespace codelark::text

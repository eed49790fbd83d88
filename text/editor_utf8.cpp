// GB18030 to and from the editor's UTF-8 through ICU, with every byte that does not decode
// carried across as a lone surrogate U+DC00 + byte in the UTF-16 between the two.
#include "text/editor_utf8.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <memory>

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

void toEditorUtf8Pieces(std::string_view gb, std::size_t pieceBytes,
                        const std::function<void(std::string_view)>& piece) {
    if (gb.empty()) {
        return;
    }
    if (isAscii(gb)) {
        for (std::size_t at = 0; at < gb.size(); at += pieceBytes) {
            piece(gb.substr(at, pieceBytes));
        }
        return;
    }
    // A converter of its own: the receiver of the pieces may convert texts meanwhile.
    const ConverterPtr own = openConverter();
    UConverter* conv = own.get();
    if (conv == nullptr) {
        return;
    }
    // Converted a buffer at a time, so that a long text never exists in a third form.
    constexpr std::size_t kUnits = 16384;
    UChar units[kUnits + 1];
    std::string out;
    out.reserve(std::min(pieceBytes, gb.size() * 3) + kUnits * 4);
    const char* source = gb.data();
    const char* const sourceEnd = gb.data() + gb.size();
    std::size_t carried = 0;  // a lead surrogate left over from the previous buffer
    char encoded[kUnits * 4 + 8];
    for (;;) {
        UChar* target = units + carried;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &target, units + kUnits, &source, sourceEnd, nullptr, true, &status);
        const bool more = status == U_BUFFER_OVERFLOW_ERROR;
        if (U_FAILURE(status) && !more) {
            return;
        }
        const std::size_t count = static_cast<std::size_t>(target - units);
        char* at = encoded;
        std::size_t i = 0;
        for (; i < count; ++i) {
            const char16_t unit = units[i];
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (i + 1 == count && more) {
                    break;  // its trail comes with the next buffer
                }
                if (i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                    at = putUtf8(at, 0x10000 + ((unit - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
                    ++i;
                    continue;
                }
            }
            if (isByteEscape(unit) && standsAlone(static_cast<unsigned char>(unit))) {
                *at++ = static_cast<char>(unit - kByteEscape);
            } else {
                at = putUtf8(at, unit);  // a character, or a byte in its surrogate form
            }
        }
        carried = count - i;
        if (carried > 0) {
            units[0] = units[i];
        }
        out.append(encoded, static_cast<std::size_t>(at - encoded));
        if (out.size() >= pieceBytes || !more) {
            // Pieces end between characters: a buffer never ends inside one.
            piece(out);
            out.clear();
        }
        if (!more) {
            return;
        }
    }
}

std::string toEditorUtf8(std::string_view gb) {
    std::string out;
    toEditorUtf8Pieces(gb, std::string::npos, [&out](std::string_view piece) {
        if (out.empty()) {
            out = std::string(piece);
        } else {
            out.append(piece);
        }
    });
    return out;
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

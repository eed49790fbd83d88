// GB18030 to and from the editor's UTF-8 through ICU, with every byte that does not decode
// carried across as a lone surrogate U+DC00 + byte in the UTF-16 between the two.
#include "text/editor_utf8.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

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
    for (int32_t i = 0; i < length; ++i) {
        // An ASCII byte inside a rejected sequence is a character of its own and encodes back
        // to itself.
        const auto byte = static_cast<unsigned char>(codeUnits[i]);
        const UChar unit = static_cast<UChar>(byte < 0x80 ? byte : kByteEscape + byte);
        ucnv_cbToUWriteUChars(args, &unit, 1, 0, err);
    }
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

// Its own converter per thread, since the callbacks differ from the program's other conversions.
UConverter* converter() {
    thread_local ConverterPtr converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(ucnv_open("GB18030", &status));
        if (c) {
            status = U_ZERO_ERROR;
            ucnv_setToUCallBack(c.get(), escapeUndecodedBytes, nullptr, nullptr, nullptr,
                                &status);
            ucnv_setFromUCallBack(c.get(), unescapeBytes, nullptr, nullptr, nullptr, &status);
        }
        return c;
    }();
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

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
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

std::u16string gbToUtf16(std::string_view gb) {
    UConverter* conv = converter();
    if (conv == nullptr) {
        return {};
    }
    ucnv_resetToUnicode(conv);
    // One unit per byte at the most: an escaped byte is one unit, a character never more.
    std::u16string wide(gb.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(wide.data()),
                                    static_cast<int32_t>(wide.size()), gb.data(),
                                    static_cast<int32_t>(gb.size()), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    wide.resize(static_cast<std::size_t>(n));
    return wide;
}

}  // namespace

std::string toEditorUtf8(std::string_view gb) {
    if (isAscii(gb)) {
        return std::string(gb);
    }
    const std::u16string wide = gbToUtf16(gb);
    std::string out;
    out.reserve(wide.size() * 3);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800u) << 10) + (wide[i + 1] - 0xDC00u));
            ++i;
        } else if (isByteEscape(unit) && standsAlone(static_cast<unsigned char>(unit))) {
            out += static_cast<char>(unit - kByteEscape);
        } else {
            appendUtf8(out, unit);  // a character, or a byte in its surrogate form
        }
    }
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
    std::string out(wide.size() * 4 + 4, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(wide.data()),
                                      static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::size_t editorUtf8Length(std::string_view gb, std::size_t gbBytes) {
    std::size_t end = 0;
    while (end < gb.size() && end < gbBytes) {
        end += charLength(gb, end);
    }
    return toEditorUtf8(gb.substr(0, end)).size();
}

}  // namespace codelark::text

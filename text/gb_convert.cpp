// Conversions between GB18030 and Unicode through ICU's gb18030 converter.
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>

#include "text/gb_text.h"

namespace codelark::text {

namespace {

// Lets a unique_ptr close an ICU converter with ucnv_close, so each thread's converter is closed
// when that thread ends.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters keep state and must not be shared.
UConverter* gb18030() {
    // Built on a thread's first call. If ucnv_open fails, the pointer stays null for that thread,
    // and every caller checks for null and returns an empty string.
    thread_local ConverterPtr converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(ucnv_open("GB18030", &status));
        if (c) {
            // Unpaired surrogates have no GB18030 form; they become '?'.
            status = U_ZERO_ERROR;
            ucnv_setSubstChars(c.get(), "?", 1, &status);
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

}  // namespace

std::u16string toUtf16(std::string_view gb) {
    std::u16string out;
    if (gb.empty()) {
        return out;
    }
    // An ASCII byte is its own UTF-16 unit, so widening each char skips ICU entirely.
    if (isAscii(gb)) {
        out.assign(gb.begin(), gb.end());
        return out;
    }
    UConverter* conv = gb18030();
    if (conv == nullptr) {
        return out;
    }
    // Clears any partial character left in this thread's converter by an earlier call that stopped
    // mid-sequence.
    ucnv_resetToUnicode(conv);
    // No unit grows: at most one UTF-16 unit per byte. Left unfilled, a long text's buffer costs
    // only the pages actually written.
    const std::size_t capacity = gb.size() + 1;
    const auto buffer = std::make_unique_for_overwrite<UChar[]>(capacity);
    UErrorCode status = U_ZERO_ERROR;
    // The extra unit of capacity leaves room for the terminating NUL that ICU writes when it fits.
    // n is the number of units written, excluding that NUL.
    const int32_t n = ucnv_toUChars(conv, buffer.get(), static_cast<int32_t>(capacity), gb.data(),
                                    static_cast<int32_t>(gb.size()), &status);
    // Any failure gives an empty string, the same result as empty input.
    if (U_FAILURE(status)) {
        return {};
    }
    out.assign(reinterpret_cast<const char16_t*>(buffer.get()), static_cast<std::size_t>(n));
    return out;
}

std::string fromUtf16(std::u16string_view utf16) {
    std::string out;
    if (utf16.empty()) {
        return out;
    }
    UConverter* conv = gb18030();
    if (conv == nullptr) {
        return out;
    }
    ucnv_resetFromUnicode(conv);
    // Four bytes per unit at the most; see toUtf16 for why the buffer is left unfilled.
    const std::size_t capacity = utf16.size() * 4 + 4;
    const auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, buffer.get(), static_cast<int32_t>(capacity),
                                      reinterpret_cast<const UChar*>(utf16.data()),
                                      static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.assign(buffer.get(), static_cast<std::size_t>(n));
    return out;
}

std::string toUtf8(std::string_view gb) {
    if (isAscii(gb)) {
        return std::string(gb);
    }
    const std::u16string wide = toUtf16(gb);
    // One UTF-16 unit yields at most three UTF-8 bytes, and a surrogate pair's two units yield
    // four. So three per unit is enough: for example, 2 units reserve 7 bytes, including the NUL.
    std::string out(wide.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Unpaired surrogates come out as U+FFFD. length receives the bytes written, and the resize
    // below cuts off the unused zeros.
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(wide.data()),
                       static_cast<int32_t>(wide.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    // UTF-8 never gives more UTF-16 units than it has bytes, so size + 1 covers the NUL as well.
    std::u16string wide(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Ill-formed UTF-8 bytes become U+FFFD, which GB18030 can encode, before the text goes through
    // fromUtf16.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                         &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status)) {
        return {};
    }
    wide.resize(static_cast<std::size_t>(length));
    return fromUtf16(wide);
}

}  // namespace codelark::text

#include "index/pinyin.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <memory>
#include <unordered_map>

#include "text/gb_text.h"

namespace codelark::index {

namespace {

bool isAsciiAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

char asciiLower(char32_t c) {
    return static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
}

// The spelling of one non-ASCII character, in ASCII lower case; "" when it has none. ICU's
// transliterators are costly to make and not to be shared between threads: one per thread, and
// the spellings are kept, since names draw on a few thousand characters at most.
const std::string& spellingOf(char32_t c) {
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            "Fullwidth-Halfwidth; Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    thread_local std::unordered_map<char32_t, std::string> spellings;
    const auto found = spellings.find(c);
    if (found != spellings.end()) {
        return found->second;
    }
    std::string spelling;
    if (transliterator) {
        icu::UnicodeString s(static_cast<UChar32>(c));
        transliterator->transliterate(s);
        for (int32_t i = 0; i < s.length(); ++i) {
            const char16_t u = s.charAt(i);
            if (isAsciiAlnum(u)) {
                spelling += asciiLower(u);
            }
        }
    }
    return spellings.emplace(c, std::move(spelling)).first->second;
}

}  // namespace

NamePinyin namePinyin(std::string_view gbName) {
    NamePinyin out;
    const std::u16string wide = text::toUtf16(gbName);
    const auto* units = reinterpret_cast<const UChar*>(wide.data());
    const auto length = static_cast<int32_t>(wide.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(units, i, length, c);
        if (c < 0x80) {
            if (isAsciiAlnum(static_cast<char32_t>(c))) {
                out.initials += asciiLower(static_cast<char32_t>(c));
                out.full += asciiLower(static_cast<char32_t>(c));
            }
            continue;
        }
        const std::string& spelling = spellingOf(static_cast<char32_t>(c));
        if (spelling.empty()) {
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        const bool han = uscript_getScript(c, &status) == USCRIPT_HAN;
        // A syllable gives its first letter; a full-width letter or digit stands for itself.
        out.initials += han ? spelling.substr(0, 1) : spelling;
        out.full += spelling;
    }
    return out;
}

bool isPinyinQuery(std::string_view query) {
    bool letter = false;
    for (const char c : query) {
        if (!isAsciiAlnum(static_cast<unsigned char>(c))) {
            return false;
        }
        letter = letter || !(c >= '0' && c <= '9');
    }
    return letter;
}

}  // namespace codelark::index

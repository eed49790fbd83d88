#include "index/pinyin.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "index/han_readings.h"
#include "text/gb_text.h"

namespace codelark::index {

namespace {

bool isAsciiAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

char asciiLower(char32_t c) {
    return static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
}

// The spelling of one non-ASCII character by ICU's transliteration, in ASCII lower case; "" when
// it has none. ICU's transliterators are costly to make and not to be shared between threads: one
// per thread.
std::string icuSpelling(char32_t c) {
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            "Fullwidth-Halfwidth; Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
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
    return spelling;
}

// The readings one character may stand for, in both forms. Kept per thread, since names draw on
// a few thousand characters at most.
struct CharSpelling {
    std::vector<std::string> full;
    std::vector<std::string> initials;
};

const CharSpelling& spellingOf(char32_t c) {
    thread_local std::unordered_map<char32_t, CharSpelling> spellings;
    const auto found = spellings.find(c);
    if (found != spellings.end()) {
        return found->second;
    }
    CharSpelling spelling;
    UErrorCode status = U_ZERO_ERROR;
    if (uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN) {
        for (const std::string_view reading : hanReadings(c)) {
            spelling.full.emplace_back(reading);
        }
        if (spelling.full.empty()) {
            // A character the Han database gives no Mandarin reading: ICU may still know one.
            if (std::string s = icuSpelling(c); !s.empty()) {
                spelling.full.push_back(std::move(s));
            }
        }
        // A syllable gives its first letter.
        for (const std::string& reading : spelling.full) {
            const std::string initial = reading.substr(0, 1);
            if (std::find(spelling.initials.begin(), spelling.initials.end(), initial) ==
                spelling.initials.end()) {
                spelling.initials.push_back(initial);
            }
        }
    } else if (std::string s = icuSpelling(c); !s.empty()) {
        // A full-width letter or digit, or a Latin letter with marks, stands for itself.
        spelling.full.push_back(s);
        spelling.initials.push_back(std::move(s));
    }
    return spellings.emplace(c, std::move(spelling)).first->second;
}

// One character's readings: a single one as it is, several in brackets, "(dan/tan)".
void appendReadings(std::string& out, const std::vector<std::string>& readings) {
    if (readings.size() == 1) {
        out += readings.front();
        return;
    }
    out += '(';
    for (std::size_t k = 0; k < readings.size(); ++k) {
        out += k == 0 ? "" : "/";
        out += readings[k];
    }
    out += ')';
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
        const CharSpelling& spelling = spellingOf(static_cast<char32_t>(c));
        if (!spelling.full.empty()) {
            appendReadings(out.initials, spelling.initials);
            appendReadings(out.full, spelling.full);
        }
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

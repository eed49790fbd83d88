#include "index/pinyin.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "index/han_readings.h"
#include "index/spelling_match.h"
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
    bool han = false;  // the initials are the first letters of the full readings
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
        spelling.han = true;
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

// An ASCII letter or digit spells itself, in lower case.
const CharSpelling& asciiSpelling(char32_t c) {
    static const std::array<CharSpelling, 128> spellings = [] {
        std::array<CharSpelling, 128> out;
        for (char32_t a = 0; a < out.size(); ++a) {
            if (isAsciiAlnum(a)) {
                const std::string letter(1, asciiLower(a));
                out[a] = {{letter}, {letter}, false};
            }
        }
        return out;
    }();
    return spellings[c];
}

// The spellings of a name's characters that have one, in order.
std::vector<const CharSpelling*> spellingsOf(std::string_view gbName) {
    std::vector<const CharSpelling*> out;
    const std::u16string wide = text::toUtf16(gbName);
    const auto* units = reinterpret_cast<const UChar*>(wide.data());
    const auto length = static_cast<int32_t>(wide.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(units, i, length, c);
        if (c < 0x80) {
            if (isAsciiAlnum(static_cast<char32_t>(c))) {
                out.push_back(&asciiSpelling(static_cast<char32_t>(c)));
            }
            continue;
        }
        const CharSpelling& spelling = spellingOf(static_cast<char32_t>(c));
        if (!spelling.full.empty()) {
            out.push_back(&spelling);
        }
    }
    return out;
}

// Every character's readings in a bracket of its own, so that a choice names one per character.
std::string bracketEach(const std::vector<const CharSpelling*>& spellings,
                        std::vector<std::string> CharSpelling::*form) {
    std::string out;
    for (const CharSpelling* spelling : spellings) {
        const std::vector<std::string>& readings = spelling->*form;
        out += '(';
        for (std::size_t k = 0; k < readings.size(); ++k) {
            out += k == 0 ? "" : "/";
            out += readings[k];
        }
        out += ')';
    }
    return out;
}

}  // namespace

NamePinyin namePinyin(std::string_view gbName) {
    NamePinyin out;
    for (const CharSpelling* spelling : spellingsOf(gbName)) {
        appendReadings(out.initials, spelling->initials);
        appendReadings(out.full, spelling->full);
    }
    return out;
}

NamePinyin shownPinyin(std::string_view gbName, std::string_view lowerQuery) {
    const std::vector<const CharSpelling*> spellings = spellingsOf(gbName);
    const std::string full = bracketEach(spellings, &CharSpelling::full);
    const std::string initials = bracketEach(spellings, &CharSpelling::initials);
    const bool byInitials = !spellingHolds(full, lowerQuery) && spellingHolds(initials, lowerQuery);
    const std::vector<std::size_t> chosen =
        readingsChosen(byInitials ? initials : full, lowerQuery);
    NamePinyin out;
    for (std::size_t k = 0; k < spellings.size() && k < chosen.size(); ++k) {
        const CharSpelling& spelling = *spellings[k];
        std::size_t reading = byInitials ? 0 : chosen[k];
        if (byInitials && spelling.han) {
            // The first reading that starts with the initial chosen.
            const std::string& initial = spelling.initials[chosen[k]];
            while (reading + 1 < spelling.full.size() &&
                   spelling.full[reading].compare(0, initial.size(), initial) != 0) {
                ++reading;
            }
        }
        const std::string& shown = spelling.full[reading];
        out.full += shown;
        out.initials += spelling.han ? shown.substr(0, 1) : shown;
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

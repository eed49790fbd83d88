#pragma once
// Pinyin forms of a node's name, so that "qwjm" finds "取文件名": each Chinese character spelled
// by every Mandarin reading the Unicode Han database gives it (han_readings.h), tone marks dropped,
// and by ICU's Han-Latin transliteration where the database has none. A character of several
// readings is written as its readings in brackets, "(dan/tan)"; spelling_match.h finds a query in
// such a form. Full-width letters and digits count as their ASCII forms; other characters (blanks,
// punctuation) are left out.

#include <string>
#include <string_view>

namespace codelark::index {

struct NamePinyin {
    std::string initials;  // first letter of each reading, ASCII letters and digits as they are
    std::string full;      // whole readings without separators
    bool operator==(const NamePinyin&) const = default;
};

/// Both forms in ASCII lower case (with brackets for several readings); empty when the name
/// has nothing to spell.
NamePinyin namePinyin(std::string_view gbName);

/// How a list shows a name found by its pinyin: both forms with one reading for each character,
/// the readings that hold `lowerQuery` (in the full form, else in the initials) where there are
/// such, else the customary ones.
NamePinyin shownPinyin(std::string_view gbName, std::string_view lowerQuery);

/// Whether `query` (typed by the user, GB18030) can be a pinyin query: ASCII letters and digits
/// only, at least one letter.
bool isPinyinQuery(std::string_view query);

}  // namespace codelark::index

#pragma once
// Pinyin forms of a node's name, so that "qwjm" finds "取文件名": ICU's Han-Latin transliteration
// of each Chinese character, tone marks dropped. A character with several readings gets the one
// ICU gives first. Full-width letters and digits count as their ASCII forms; other characters
// (blanks, punctuation) are left out.

#include <string>
#include <string_view>

namespace codelark::index {

struct NamePinyin {
    std::string initials;  // first letter of each syllable, ASCII letters and digits as they are
    std::string full;      // whole syllables without separators
    bool operator==(const NamePinyin&) const = default;
};

/// Both forms in ASCII lower case; empty when the name has nothing to spell.
NamePinyin namePinyin(std::string_view gbName);

/// Whether `query` (typed by the user, GB18030) can be a pinyin query: ASCII letters and digits
/// only, at least one letter.
bool isPinyinQuery(std::string_view query);

}  // namespace codelark::index

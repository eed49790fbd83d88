#pragma once
// The small pieces of ECMAScript pattern syntax that the translator reads in atoms and classes
// alike: quantifiers and character escapes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace codelark::regex {

/// A reading position in a pattern of code points.
struct PatternCursor {
    std::u32string_view p;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= p.size(); }
    /// The character `ahead` places on; U+0000 past the end.
    char32_t peek(std::size_t ahead = 0) const {
        return pos + ahead < p.size() ? p[pos + ahead] : U'\0';
    }
    bool has(std::size_t ahead) const { return pos + ahead < p.size(); }
};

struct Quantifier {
    int min = 0;
    int max = -1;  // -1: no upper bound
    bool lazy = false;
};

bool isDecimalDigit(char32_t c);

/// Whether "*", "+", "?" or a well-formed "{n}", "{n,}", "{n,m}" starts at `at` (a "{" that
/// starts none of these is an ordinary character).
bool quantifierStartsAt(std::u32string_view p, std::size_t at);

/// Reads a quantifier with its optional "?" (lazy); nullopt when none starts here. Sets `invalid`
/// for "{n,m}" with n > m.
std::optional<Quantifier> readQuantifier(PatternCursor& c, bool& invalid);

void appendPcreQuantifier(std::string& out, const Quantifier& q);

/// The character an escape stands for, read after its backslash: control escapes, "\cX", "\xHH",
/// "\uHHHH" (a surrogate pair written as two escapes gives one character), legacy octal escapes
/// and identity escapes ("\8", "\9" included). In a class "\c" also takes a digit or "_". "\c"
/// without a control letter gives the backslash itself and leaves "c" to be read next. With named
/// groups in the pattern "\k" is no identity escape: nullopt.
std::optional<char32_t> readCharacterEscape(PatternCursor& c, bool inClass, bool namedGroups);

void appendUtf8(std::string& out, char32_t cp);

}  // namespace codelark::regex

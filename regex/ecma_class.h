#pragma once
// Character classes of ECMAScript patterns and their PCRE2 form (used by the translator).

#include <string>
#include <vector>

namespace codelark::regex {

/// One member of a class: a range of code points, or one of the escapes d D w W s S.
struct ClassItem {
    char32_t low = 0;
    char32_t high = 0;
    char escape = 0;  // 0 for a range
};

struct EcmaClass {
    bool negated = false;
    std::vector<ClassItem> items;
};

/// Appends one code point as a PCRE2 literal (outside or inside a class).
void appendPcreChar(std::string& out, char32_t cp);

/// Appends the PCRE2 form of a class. When ignoring case, the class matches the long s (U+017F)
/// and the Kelvin sign (U+212A) only as themselves and never lets them stand for s or k, as
/// ECMAScript's case folding has it; PCRE2's Unicode folding would join them. True when the class
/// went out as "(?-i:[...])", where a quantifier is best put before the closing parenthesis.
bool appendPcreClass(std::string& out, const EcmaClass& cls, bool ignoreCase);

/// The PCRE2 form of "\s" and "\S" outside a class.
void appendWhiteSpaceClass(std::string& out, bool negated);

}  // namespace codelark::regex

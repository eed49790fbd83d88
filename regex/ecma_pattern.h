#pragma once
// Regular expressions are written in ECMAScript syntax (the rules of the VBScript RegExp object
// and of browsers, legacy octal and identity escapes included). PCRE2 reads a different dialect
// and differs in meaning in places ("\s", "$", ".", "^" at line breaks, unknown escapes, case
// folding of a few letters), so the pattern is translated into a PCRE2 pattern that matches the
// way ECMAScript does, on UTF-8 text.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codelark::regex {

/// The callout that follows each optional iteration of a repeated group that can match the empty
/// text, right after the helper group that holds the iteration: it fails an empty iteration.
constexpr int kEmptyIterationCallout = 2;

struct EcmaTranslation {
    /// False when ECMAScript rejects the pattern.
    bool valid = false;
    /// Why it was rejected, and at which character of the pattern.
    std::string error;
    std::size_t errorOffset = 0;
    /// The PCRE2 pattern, UTF-8; compile with PCRE2_UTF, PCRE2_MATCH_UNSET_BACKREF and, when
    /// ignoring case, PCRE2_CASELESS.
    std::string pcre2Pattern;
    int groupCount = 0;
    /// Named groups: UTF-8 name and group number.
    std::vector<std::pair<std::string, int>> groupNames;
    /// Empty when PCRE2's group numbers are the pattern's own. Otherwise the PCRE2 pattern holds
    /// helper groups and names each group of the pattern (index: its number; 0 is unused), once
    /// per copy: a group's value is that of the copy that matched last.
    std::vector<std::vector<std::string>> groupCopies;
    /// Repeated groups that hold other groups: per repeat, the names of the helper groups that
    /// hold its iterations (one per copy); and per group of the pattern, the repeats around it. A
    /// group that matched before the last iteration of a repeat around it began was cleared by
    /// that iteration and took no part in the match.
    std::vector<std::vector<std::string>> repeatCopies;
    std::vector<std::vector<int>> repeatsAround;
    /// Texts (UTF-8) that every match contains, as they stand or, when ignoring case, with ASCII
    /// letters in either case (they then hold no other letters that have a case). A text
    /// without one of them cannot match.
    std::vector<std::string> requiredTexts;
};

EcmaTranslation translateEcmaPattern(std::u32string_view pattern, bool ignoreCase, bool multiline);

}  // namespace codelark::regex

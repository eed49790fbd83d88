#pragma once
// The tokenizer of the index's gram tables. At each character of a UTF-8 text starts one gram:
// two characters when both are beyond ASCII (Chinese, mostly), three otherwise; ASCII letters are
// folded to lower case; each distinct gram is given once.
//
// Whether a gram takes two or three characters depends on its own first two only, so a text
// holds every gram of each of its substrings: the grams of a query name a superset of the texts
// that hold it. Three Chinese characters in a row are mostly rare, and millions of rare terms
// are what a full-text index spends its time on; pairs of them are few and common, and two or
// three in a query still narrow the candidates well. The tables keep neither positions nor
// counts, so a repeated gram would only cost a lookup; and the find is case-insensitive for ASCII
// letters only, so folding other letters would merely widen the candidates. A byte that does not
// start a well-formed UTF-8 sequence counts as a character of its own, on both sides.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace codelark::index {

/// The name the gram tables are declared with.
inline constexpr const char* kGramTokenizer = "codelark_grams";

/// Makes the tokenizer known to a connection; every connection that reads or writes the gram
/// tables needs it. False when the connection has no FTS5.
bool registerGramTokenizer(sqlite3* db);

/// The grams the tokenizer yields for a text, in the order they first appear.
std::vector<std::string> distinctGrams(std::string_view utf8);

/// An FTS5 query that every text holding `utf8Text` satisfies: at most `mostGrams` of its grams,
/// side by side, each a quoted phrase, joined by AND. Empty when the text has fewer than three
/// characters. (In a query the tokenizer takes each phrase for one gram.)
std::string gramQuery(std::string_view utf8Text, std::size_t mostGrams);

}  // namespace codelark::index

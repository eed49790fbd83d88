#pragma once
// The tokenizer of the index's trigram tables: every run of three characters of a UTF-8 text,
// ASCII letters folded to lower case, each distinct trigram once.
//
// The tables keep neither positions nor counts, so a repeated trigram would only cost a lookup
// in the pending terms; and the find is case-insensitive for ASCII letters only, so folding other
// letters would merely widen the candidates. A byte that does not start a well-formed UTF-8
// sequence counts as a character of its own; queries are tokenized the same way, so the index
// and the queries always agree on where characters begin.

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace codelark::index {

/// The name the trigram tables are declared with.
inline constexpr const char* kTrigramTokenizer = "codelark_trigram";

/// Makes the tokenizer known to a connection; every connection that reads or writes the trigram
/// tables needs it. False when the connection has no FTS5.
bool registerTrigramTokenizer(sqlite3* db);

/// The trigrams the tokenizer yields for a text, in the order they first appear.
std::vector<std::string> distinctTrigrams(std::string_view utf8);

}  // namespace codelark::index

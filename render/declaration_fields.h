#pragma once
// How a declaration line is taken apart: the rest after its prefix, its comma-separated fields,
// the quoted-value rule and the flag-word test.

#include <cstddef>
#include <string_view>
#include <vector>

namespace codelark {

/// Longest part of a declaration's rest that is used; longer lines are cut at a character.
inline constexpr std::size_t kMaxDeclarationBytes = 999;

/// The line from its prefix's final blank on (the prefix is `prefixLength` bytes), cut to at
/// most kMaxDeclarationBytes at a character boundary.
std::string_view declarationRest(std::string_view line, std::size_t prefixLength);

/// Splits `rest` at every "," (character boundaries only) into `fields`, replacing its
/// contents. Fields keep their blanks; consecutive commas give an empty field, and one empty
/// piece after a trailing comma is dropped.
void splitDeclarationFields(std::string_view rest, std::vector<std::string_view>& fields);

/// The value of a field written as blank, quote, value, quote: the field without its first two
/// bytes and its last byte; empty for a field of three bytes or fewer.
std::string_view quotedValue(std::string_view field);

/// Whether a flag field holds `word` anywhere (case-sensitive, at a character boundary).
bool hasFlagWord(std::string_view field, std::string_view word);

}  // namespace codelark

#pragma once
// The lines of a text that the declaration rules could not place, as the second load reads
// them: copies from editors and exporters end their lines in any way, and some files are no
// source text at all.

#include <cstddef>
#include <string_view>
#include <vector>

namespace codelark {

/// Splits `text` at every CR LF, then at every remaining LF and CR, into `lines` (replacing
/// its contents). A final empty piece does not count; an empty text gives no lines.
void splitAtAnyLineEnd(std::string_view text, std::vector<std::string_view>& lines);

/// `text` without a single end-of-file mark (0x1A) as its very last byte, as old editors wrote.
std::string_view withoutEndOfFileMark(std::string_view text);

/// The 1-based number of the first line holding a control byte (0x00 to 0x1F except TAB, LF
/// and CR, and 0x7F), or 0 when there is none. No byte of a GB18030 character is one of them.
std::size_t firstLineWithControlByte(const std::vector<std::string_view>& lines);

}  // namespace codelark

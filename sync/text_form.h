#pragma once
// How the library's texts look in the folder: UTF-8 converted from the stored GB18030, exactly
// reversible, and one-line escaped fields for the listings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codelark::sync {

/// Whether a stored text survives GB18030 -> UTF-8 -> GB18030 unchanged. A text with bytes that
/// are not GB18030 (a broken paste) does not: its file keeps a raw side copy.
bool convertsExactly(std::string_view gb);

/// The stored text as UTF-8 (invalid bytes become U+FFFD).
std::string toFileText(std::string_view gb);

/// A file's UTF-8 text back in the stored form; nullopt when it is not valid UTF-8.
std::optional<std::string> fromFileText(std::string_view utf8);

/// A text as one field of a listing line: UTF-8 with "\\", tab, CR, LF and the other control
/// bytes escaped ("\\t", "\\r", "\\n", "\\xHH"). A text that does not convert exactly is written
/// byte for byte instead, after the marker "\\b", with every byte from 0x80 up as "\\xHH".
std::string escapeField(std::string_view gb);
/// The stored text of a field; nullopt when the field is malformed.
std::optional<std::string> unescapeField(std::string_view field);

/// FNV-1a, 64 bits: enough to tell whether a text changed since the last sync.
std::uint64_t textHash(std::string_view bytes);

}  // namespace codelark::sync

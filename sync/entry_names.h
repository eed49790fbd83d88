#pragma once
// File and directory names of the nodes in the folder: the node's name made valid on Windows,
// macOS and Linux alike, with the node identifier deciding where two names would meet.
//
// A leaf is "<name>.e.txt", a folder node a directory "<name>". Characters that one of the
// systems forbids become "_", as do a leading dot (names starting with one are the folder's
// own files), trailing dots and blanks, and an empty name; a name reserved on Windows ("CON",
// "lpt1.x") gets a leading "_"; long names are cut. Names that would be the same on a
// case-insensitive system (or after Unicode normalisation) are told apart by appending "~" and
// the identifier to all but the one with the smallest identifier, which is the oldest node.

#include <string>
#include <string_view>
#include <vector>

namespace codelark::sync {

inline constexpr std::string_view kLeafExtension = ".e.txt";
/// Appended to a text file's name for its byte-exact copy, kept when the text is not GB18030.
inline constexpr std::string_view kRawSuffix = ".gb18030";
/// The most UTF-8 bytes of the name part of an entry, below every system's 255 limit with the
/// identifier, the extension and the raw suffix added.
inline constexpr std::size_t kMaxBaseBytes = 150;

struct EntryRequest {
    std::string_view name;  // GB18030
    std::string_view id;
    bool directory = false;
};

/// The entry names (UTF-8) of all children of one directory, in the children's order.
std::vector<std::string> entryNames(const std::vector<EntryRequest>& children);

/// The key under which two entry names are the same file on a case-insensitive system.
std::string collisionKey(std::string_view utf8Entry);

/// Whether a name read from a listing can be a child entry here: not empty, no separators or
/// control characters, not "." or "..", and not one of the folder's own dot-files.
bool isAcceptableEntryName(std::string_view utf8Entry);

}  // namespace codelark::sync

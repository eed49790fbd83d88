#pragma once
// Input and output helpers shared by the subcommands.

#include <optional>
#include <string>
#include <string_view>

namespace codelark::cli {

/// Why `path` cannot be read as a file (the system's reason, such as "Is a directory"); "" when
/// it can, and for standard input (a null path or "-").
std::string unreadableReason(const char* path);

/// The whole content of a file as bytes, or of standard input when `path` is null or "-";
/// nullopt with `reason` set when it cannot be read.
std::optional<std::string> readInput(const char* path, std::string& reason);

/// The one line a subcommand writes to standard error for an input it cannot read.
void reportUnreadable(const char* command, const char* path, const std::string& reason);

/// A UTF-8 text as a JSON string literal (quotes, backslashes and control bytes escaped).
std::string jsonString(std::string_view utf8);

}  // namespace codelark::cli

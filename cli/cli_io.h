#pragma once
// Input and output helpers shared by the subcommands.

#include <optional>
#include <string>
#include <string_view>

namespace codelark::cli {

/// The whole content of a file as bytes, or of standard input when `path` is null; nullopt when
/// the file cannot be read.
std::optional<std::string> readInput(const char* path);

/// A UTF-8 text as a JSON string literal (quotes, backslashes and control bytes escaped).
std::string jsonString(std::string_view utf8);

}  // namespace codelark::cli

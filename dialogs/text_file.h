#pragma once
// Whole-file reading and writing for the text input window. Files hold the text's bytes as they
// are (GB18030), with no terminator.

#include <filesystem>
#include <string>
#include <string_view>

namespace codelark::dialogs {

/// The file's bytes up to its first zero byte, or all of them; the empty text when the file
/// cannot be read.
std::string readTextUpToZero(const std::filesystem::path& path);

/// Replaces the file's content with `bytes`. False when the file could not be written whole.
bool writeTextBytes(const std::filesystem::path& path, std::string_view bytes);

/// A path as a GB18030 text, for showing it in the input area.
std::string pathText(const std::filesystem::path& path);

}  // namespace codelark::dialogs

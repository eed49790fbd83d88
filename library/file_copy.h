#pragma once
// Whole-file copies that never leave a half-written target behind.

#include <cstdint>
#include <filesystem>
#include <functional>

namespace codelark {

/// Told the bytes copied so far, after each piece of a copy.
using CopiedBytes = std::function<void(std::uintmax_t copied)>;

/// Copies `from` onto `to` through a temporary file beside `to`, so that a copy cut short never
/// replaces a good one. False (and `to` as it was) when `from` is no readable regular file or
/// the copy could not be written whole.
bool copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                       const CopiedBytes& copied = nullptr);

/// The two steps of copyFileReplacing apart, for a copy that is only wanted once something
/// else has been checked meanwhile. copyBeside() copies `from` whole to copyingPathFor(to)
/// (false, and nothing left, when it cannot); replaceWithCopy() renames that onto `to` (false,
/// and the temporary removed, when it cannot); discardCopy() removes it instead.
std::filesystem::path copyingPathFor(const std::filesystem::path& to);
bool copyBeside(const std::filesystem::path& from, const std::filesystem::path& to,
                const CopiedBytes& copied = nullptr);
bool replaceWithCopy(const std::filesystem::path& to);
void discardCopy(const std::filesystem::path& to);

}  // namespace codelark

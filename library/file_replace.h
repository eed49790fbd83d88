#pragma once
// Writing a file anew through a temporary one beside it, renamed over it once complete, so that a
// run cut short (a crash, a full disk) leaves the old file or the new one, never half of one.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <system_error>

namespace codelark {

/// How a replacement ended. On a failure the file is as it was and no temporary file is left.
enum class FileReplace { Done, WriteFailed, RenameFailed };

/// Opens `temporary` (a name beside `file`) for writing and lets `write` fill it (false: give
/// up), then renames it over `file`. A `temporary` equal to `file` writes the file in place, for
/// a new file that has nothing to keep. `renameError` holds the system's reason for a failed
/// rename.
FileReplace replaceFile(const std::filesystem::path& file, const std::filesystem::path& temporary,
                        const std::function<bool(std::ofstream& out)>& write,
                        std::error_code& renameError);
/// The same for a file whose whole text is at hand.
FileReplace replaceFile(const std::filesystem::path& file, const std::filesystem::path& temporary,
                        std::string_view bytes, std::error_code& renameError);

}  // namespace codelark

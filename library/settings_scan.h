#pragma once
// Reads a settings file line by line from disk, a block at a time, holding no more of a line
// than a read can return: a settings file of any size, or with a line of any length, is looked
// through in one pass with a small fixed buffer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace codelark {

/// One line as the settings reader takes it. `name` and `value` are trimmed of blanks; they
/// point into the scanner's buffer and last until the next line.
struct SettingsLine {
    std::uint64_t begin = 0;  // byte range of the line in the file, its line end excluded
    std::uint64_t end = 0;
    std::uint64_t next = 0;  // start of the following line
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;     // section name or key
    bool nameTooLong = false;  // longer than the buffer: matches no name the program uses
    std::string_view value;
    bool valueCut = false;  // the value goes on beyond `value`
};

/// What a whole scan found out about the file besides its lines.
struct SettingsFileShape {
    bool exists = false;
    std::uint64_t size = 0;
    bool endsOpen = false;  // the last line has no line end
};

/// The bytes of a line held: enough for a key and a value of the longest length a read returns.
inline constexpr std::size_t kSettingsLineHold = 16 * 1024;

/// What the scan does after a line: stop, go on with the next line, or go on with the next
/// section header (passing the lines before it over without reading them as lines).
enum class ScanStep { Stop, NextLine, NextSection };

/// Calls `visit` for each line in order, as it asks. `shape` describes the file as far as it was
/// read (its size and end only when the scan reached the end). False when the file exists but
/// cannot be read.
bool scanSettingsFile(const std::filesystem::path& path,
                      const std::function<ScanStep(const SettingsLine&)>& visit,
                      SettingsFileShape& shape);

}  // namespace codelark

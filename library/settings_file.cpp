#include "library/settings_file.h"

#include "library/file_modes.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>
#include <vector>

#include "library/file_replace.h"
#include "library/settings_scan.h"

#include "text/gb_text.h"

namespace codelark {

namespace {

constexpr std::uint64_t kNowhere = std::numeric_limits<std::uint64_t>::max();

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text::asciiLower(a) == text::asciiLower(b);
}

// Where a key stands in the file, or where a new one would go.
struct KeyPlace {
    bool found = false;
    std::uint64_t begin = 0;  // the entry's line, its line end excluded
    std::uint64_t end = 0;
    std::string name;  // the key as the file spells it
    std::string value;
    bool valueCut = false;
    // Not found: after the last entry of the first section of that name (npos: no such section).
    std::uint64_t insertAt = kNowhere;
};

// The entry a read returns is the first one with this key in the first section of this name
// that has it: the scan stops there.
bool findKey(const std::filesystem::path& path, std::string_view section, std::string_view key,
             KeyPlace& place, SettingsFileShape& shape) {
    bool inSection = false;
    bool firstSectionOver = false;
    return scanSettingsFile(
        path,
        [&](const SettingsLine& line) {
            if (line.kind == SettingsLine::Section) {
                firstSectionOver = firstSectionOver || place.insertAt != kNowhere;
                inSection = !line.nameTooLong && sameName(line.name, section);
                if (inSection && place.insertAt == kNowhere) {
                    place.insertAt = line.next;
                }
            } else if (inSection && line.kind == SettingsLine::Entry) {
                if (!line.nameTooLong && sameName(line.name, key)) {
                    place.found = true;
                    place.begin = line.begin;
                    place.end = line.end;
                    place.name = line.name;
                    place.value = line.value;
                    place.valueCut = line.valueCut;
                    return ScanStep::Stop;
                }
                if (!firstSectionOver) {
                    place.insertAt = line.next;
                }
            }
            // Outside a section of that name only the next section header matters.
            return inSection ? ScanStep::NextLine : ScanStep::NextSection;
        },
        shape);
}

// Copies bytes [from, to) of one stream into another, a block at a time (to: npos for the end).
bool copyRange(std::ifstream& in, std::ofstream& out, std::uint64_t from, std::uint64_t to) {
    std::vector<char> block(1 << 20);
    in.clear();
    in.seekg(static_cast<std::streamoff>(from));
    std::uint64_t left = to - from;
    while (left > 0 && in) {
        in.read(block.data(),
                static_cast<std::streamsize>(std::min<std::uint64_t>(left, block.size())));
        const auto got = static_cast<std::uint64_t>(in.gcount());
        if (got == 0) {
            break;
        }
        out.write(block.data(), static_cast<std::streamsize>(got));
        left -= got;
    }
    return !in.bad() && (left == 0 || to == kNowhere) && static_cast<bool>(out);
}

// Bytes [from, to) of the file become `text`: the file is written again beside itself and
// renamed over, so a crash leaves the old file or the new one.
bool replaceRange(const std::filesystem::path& path, std::uint64_t from, std::uint64_t to,
                  std::string_view text) {
    std::random_device random;
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(random());
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    return replaceFile(
               path, temporary,
               [&](std::ofstream& out) {
                   if (!in.is_open()) {
                       return false;
                   }
                   const bool head = copyRange(in, out, 0, from);
                   out.write(text.data(), static_cast<std::streamsize>(text.size()));
                   return head && copyRange(in, out, to, kNowhere);
               },
               ec) == FileReplace::Done &&
           (limitNewFileMode(path), true);
}

// Writes over bytes of the file where they stand: a changed value of the same length costs one
// small write, whatever the size of the file.
bool overwriteAt(const std::filesystem::path& path, std::uint64_t at, std::string_view text) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file.is_open()) {
        return false;
    }
    file.seekp(static_cast<std::streamoff>(at));
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    return static_cast<bool>(file);
}

// Adds bytes at the end of the file (making it when missing).
bool append(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    const bool made = !std::filesystem::exists(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out.is_open()) {
        return false;
    }
    if (made) {
        limitNewFileMode(path);
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string SettingsFile::readSetting(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    KeyPlace place;
    SettingsFileShape shape;
    const std::string_view value =
        findKey(path_, section, key, place, shape) && place.found ? place.value : defaultValue;
    return std::string(text::truncateBytes(value, kMaxValueBytes));
}

bool SettingsFile::writeSetting(std::string_view section, std::string_view key,
                                std::string_view value) {
    // A line break in a value would start a line of its own, read as a key or a section.
    value = value.substr(0, std::min(value.find('\r'), value.find('\n')));
    KeyPlace place;
    SettingsFileShape shape;
    if (!findKey(path_, section, key, place, shape)) {
        return false;
    }
    if (place.found) {
        if (!place.valueCut && place.value == value) {
            return true;  // the file holds it already
        }
        // The key keeps its spelling; the rest of the file keeps every byte.
        const std::string replaced = place.name + "=" + std::string(value);
        return replaced.size() == place.end - place.begin
                   ? overwriteAt(path_, place.begin, replaced)
                   : replaceRange(path_, place.begin, place.end, replaced);
    }
    const std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
    const std::string lineEnd = shape.endsOpen ? "\r\n" : "";
    if (place.insertAt == kNowhere) {
        return append(path_, lineEnd + "[" + std::string(section) + "]\r\n" + entry);
    }
    if (place.insertAt >= shape.size) {
        return append(path_, lineEnd + entry);
    }
    return replaceRange(path_, place.insertAt, place.insertAt, entry);
}

std::int32_t SettingsFile::readInteger(std::string_view section, std::string_view key,
                                       std::int32_t defaultValue) const {
    const std::string value = readSetting(section, key);
    return value.empty() ? defaultValue : text::toInteger(value);
}

bool SettingsFile::readTrue(std::string_view section, std::string_view key) const {
    return readSetting(section, key) == text::kTrue;
}

bool SettingsFile::readNotFalse(std::string_view section, std::string_view key) const {
    return readSetting(section, key) != text::kFalse;
}

bool SettingsFile::writeInteger(std::string_view section, std::string_view key,
                                std::int64_t value) {
    return writeSetting(section, key, text::fromInteger(value));
}

bool SettingsFile::writeBool(std::string_view section, std::string_view key, bool value) {
    return writeSetting(section, key, text::fromBool(value));
}

}  // namespace codelark

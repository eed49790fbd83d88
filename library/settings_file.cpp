#include "library/settings_file.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include "text/gb_text.h"

namespace codelark {

namespace {

// One line of the file as it stands, with what the reader makes of it.
struct Line {
    std::size_t begin = 0;  // byte range of the line, its line end excluded
    std::size_t end = 0;
    std::size_t next = 0;  // start of the following line
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;  // section name or key, trimmed
    std::string_view value;
};

std::string_view trimSpaces(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text::asciiLower(a) == text::asciiLower(b);
}

std::vector<Line> parse(std::string_view content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") {
        pos = 3;  // a byte-order mark left by an editor
    }
    while (pos < content.size()) {
        Line line;
        line.begin = pos;
        std::size_t end = content.find('\n', pos);
        line.next = end == std::string_view::npos ? content.size() : end + 1;
        end = end == std::string_view::npos ? content.size() : end;
        if (end > pos && content[end - 1] == '\r') {
            --end;
        }
        line.end = end;
        const std::string_view body = trimSpaces(content.substr(pos, end - pos));
        if (!body.empty() && body.front() == '[') {
            const std::size_t close = body.find(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Section;
                line.name = trimSpaces(body.substr(1, close - 1));
            }
        } else if (const std::size_t eq = body.find('='); eq != std::string_view::npos) {
            line.kind = Line::Entry;
            line.name = trimSpaces(body.substr(0, eq));
            line.value = trimSpaces(body.substr(eq + 1));
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// The entry a read returns: the first one with this key in the first section of this name that
// has it. Returns the line's position, or lines.size().
std::size_t findEntry(const std::vector<Line>& lines, std::string_view section,
                      std::string_view key) {
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Section) {
            inSection = sameName(lines[i].name, section);
        } else if (inSection && lines[i].kind == Line::Entry && sameName(lines[i].name, key)) {
            return i;
        }
    }
    return lines.size();
}

bool readWhole(const std::filesystem::path& path, std::string& content) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    try {
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // The stream library reports a failed read by throwing; a read error reads as no file.
        content.clear();
        return false;
    }
    return !in.bad();
}

// Writes beside the file and renames it over, so a crash leaves the old file or the new one.
bool replaceFile(const std::filesystem::path& path, std::string_view content) {
    std::random_device random;
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(random());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string SettingsFile::readSetting(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    std::string content;
    std::string_view value = defaultValue;
    if (readWhole(path_, content)) {
        const std::vector<Line> lines = parse(content);
        const std::size_t at = findEntry(lines, section, key);
        if (at < lines.size()) {
            value = lines[at].value;
        }
    }
    return std::string(text::truncateBytes(value, kMaxValueBytes));
}

bool SettingsFile::writeSetting(std::string_view section, std::string_view key,
                                std::string_view value) {
    // A line break in a value would start a line of its own, read as a key or a section.
    value = value.substr(0, std::min(value.find('\r'), value.find('\n')));
    std::string content;
    readWhole(path_, content);
    const std::vector<Line> lines = parse(content);
    const std::string entry = std::string(key) + "=" + std::string(value);

    const std::size_t at = findEntry(lines, section, key);
    if (at < lines.size()) {
        // The key keeps its spelling; the rest of the file keeps every byte.
        const std::string replaced = std::string(lines[at].name) + "=" + std::string(value);
        content.replace(lines[at].begin, lines[at].end - lines[at].begin, replaced);
        return replaceFile(path_, content);
    }
    // A new key goes after the last entry of the first section of that name.
    std::size_t insertAt = std::string::npos;
    bool inSection = false;
    for (const Line& line : lines) {
        if (line.kind == Line::Section) {
            if (insertAt != std::string::npos) {
                break;
            }
            inSection = sameName(line.name, section);
            if (inSection) {
                insertAt = line.next;
            }
        } else if (inSection && line.kind == Line::Entry) {
            insertAt = line.next;
        }
    }
    const bool endsOpen = !content.empty() && content.back() != '\n';
    if (insertAt == std::string::npos) {
        content += std::string(endsOpen ? "\r\n" : "") + "[" + std::string(section) + "]\r\n" +
                   entry + "\r\n";
    } else if (insertAt == content.size() && endsOpen) {
        content += "\r\n" + entry + "\r\n";
    } else {
        content.insert(insertAt, entry + "\r\n");
    }
    return replaceFile(path_, content);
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

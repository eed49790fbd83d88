/*
 * Prepares a text for reading line by line. An end-of-file mark is dropped from its last byte, and
 * the text is split at CR LF, LF or CR into views that point into the text itself, so the text
 * must outlive the lines. Each line is then checked against a 256-entry control-byte table built
 * at compile time.
 */
#include "render/source_lines.h"

#include <algorithm>
#include <array>

namespace codelark {

namespace {

constexpr char kEndOfFileMark = '\x1A';

constexpr std::array<bool, 256> makeControlBytes() {
    std::array<bool, 256> control{};
    for (int c = 0; c < 0x20; ++c) {
        // TAB, LF and CR stay allowed; every other byte below 0x20 is marked, and 0x7F is added
        // after the loop.
        control[static_cast<std::size_t>(c)] = c != '\t' && c != '\n' && c != '\r';
    }
    control[0x7F] = true;
    return control;
}

constexpr std::array<bool, 256> kControlBytes = makeControlBytes();

}  // namespace

void splitAtAnyLineEnd(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // Skipping the LF after a CR keeps CR LF one break: "a\r\nb" gives "a" and "b", with no
        // empty line between them.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    // A text ending in a break leaves start equal to its size, so no empty final line is pushed.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
}

std::string_view withoutEndOfFileMark(std::string_view text) {
    if (!text.empty() && text.back() == kEndOfFileMark) {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t firstLineWithControlByte(const std::vector<std::string_view>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return kControlBytes[static_cast<unsigned char>(c)]; })) {
            return i + 1;
        }
    }
    return 0;
}

}  // namespace codelark

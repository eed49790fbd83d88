// codelark-cli regex PATTERN [--ignore-case] [--multiline] [--global] [--utf8] [FILE]
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "regex/regex_matcher.h"
#include "text/gb_text.h"

namespace codelark::cli {

namespace {

// The offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF); nullopt when the whole text is well formed.
std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view s) {
    // Walks the text one sequence at a time. The lead byte fixes the sequence's length and the
    // allowed range of the second byte; any later byte must lie in 0x80–0xBF. The returned offset
    // is that of the lead byte, even when a later byte is the bad one.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;  // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After 0xE0 the second byte must be at least 0xA0, which rules out overlong forms;
            // after 0xED it must be at most 0x9F, which keeps out the surrogates. For example,
            // "a\xE0\x80\x80" returns 1.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // 0xF0 needs a second byte of at least 0x90, against overlong forms; 0xF4 caps it at
            // 0x8F, so nothing goes past U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // A sequence cut short by the end of the text is reported at its lead byte.
            if (i + k >= s.size()) {
                return i;
            }
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
                return i;
            }
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace

// Arguments may come in any order. The first word that is not a known option becomes PATTERN and
// the second becomes FILE. An unknown dash word is not refused; it simply takes one of those
// places.
int runRegexCommand(int argc, char** argv) {
    const char* pattern = nullptr;
    const char* path = nullptr;
    bool ignoreCase = false;
    bool multiline = false;
    bool global = false;
    bool utf8 = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--ignore-case") == 0) {
            ignoreCase = true;
        } else if (std::strcmp(arg, "--multiline") == 0) {
            multiline = true;
        } else if (std::strcmp(arg, "--global") == 0) {
            global = true;
        } else if (std::strcmp(arg, "--utf8") == 0) {
            utf8 = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            printCommandHelp(*findCommandHelp("regex"), stdout);
            return 0;
        } else if (pattern == nullptr) {
            pattern = arg;
        } else if (path == nullptr) {
            path = arg;
        } else {
            return usageError("regex", "only one FILE can be given");
        }
    }
    if (pattern == nullptr) {
        return usageError("regex", "a PATTERN is needed");
    }
    // A pattern read as something it is not would search for the wrong text and say nothing.
    if (const std::optional<std::size_t> bad = firstInvalidUtf8Byte(pattern)) {
        // The offset is printed counting from 1, so a bad byte at offset 3 is reported as byte 4.
        std::fprintf(stderr, "codelark-cli regex: invalid pattern: not UTF-8 at byte %zu\n",
                     *bad + 1);
        return 2;
    }
    std::string reason;
    const std::optional<std::string> input = readInput(path, reason);
    if (!input) {
        reportUnreadable("regex", path, reason);
        return 1;
    }
    // The pattern is always taken as UTF-8 and converted, while the subject is converted only with
    // --utf8. Without --utf8, the input's bytes reach the matcher unchanged.
    const std::string subject = utf8 ? text::fromUtf8(*input) : *input;

    regex::RegexMatcher matcher;
    matcher.create(text::fromUtf8(pattern),
                   {.ignoreCase = ignoreCase, .multiline = multiline, .global = global});
    const int count = matcher.execute(subject);
    // The matcher's rejection is read only after execute(). When it is set, nothing goes to stdout
    // and the command exits with 2.
    if (const std::string rejected = matcher.rejectReason(); !rejected.empty()) {
        std::fprintf(stderr, "codelark-cli regex: invalid pattern: %s\n", rejected.c_str());
        return 2;
    }
    // The output is the match count on its own line, then one JSON object per match. Matches and
    // groups are numbered from 1. For example, 2 matches with 1 group give "2", then lines like
    // {"match": "ab", "groups": ["b"]}.
    std::string out = std::to_string(count) + "\n";
    const int groups = matcher.subMatchCount();
    for (int i = 1; i <= count; ++i) {
        out += "{\"match\": " + jsonString(text::toUtf8(matcher.matchText(i))) + ", \"groups\": [";
        for (int j = 1; j <= groups; ++j) {
            out += (j > 1 ? ", " : "") + jsonString(text::toUtf8(matcher.subMatchText(i, j)));
        }
        out += "]}\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // The matches found before the cap are still printed; only the exit code 3 and the note on
    // stderr set a capped run apart.
    if (matcher.lastRunCapped()) {
        std::fputs(
            "codelark-cli regex: the run reached the engine's work cap before the end of the "
            "text\n",
            stderr);
        return 3;
    }
    return 0;
}

}  // namespace codelark::cli

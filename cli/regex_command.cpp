// codelark-cli regex PATTERN [--ignore-case] [--multiline] [--global] [--utf8] [FILE]
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "regex/regex_matcher.h"
#include "text/gb_text.h"

namespace codelark::cli {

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
    std::string reason;
    const std::optional<std::string> input = readInput(path, reason);
    if (!input) {
        reportUnreadable("regex", path, reason);
        return 1;
    }
    const std::string subject = utf8 ? text::fromUtf8(*input) : *input;

    regex::RegexMatcher matcher;
    matcher.create(text::fromUtf8(pattern),
                   {.ignoreCase = ignoreCase, .multiline = multiline, .global = global});
    const int count = matcher.execute(subject);
    if (const std::string rejected = matcher.rejectReason(); !rejected.empty()) {
        std::fprintf(stderr, "codelark-cli regex: invalid pattern: %s\n", rejected.c_str());
        return 2;
    }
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

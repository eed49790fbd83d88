// codelark-cli declaration [FILE]
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "clipboard/declaration_parser.h"
#include "text/gb_text.h"

namespace codelark::cli {

int runDeclarationCommand(int argc, char** argv) {
    if (argc > 1 ||
        (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0))) {
        std::fputs(
            "usage: codelark-cli declaration [FILE]\n"
            "  Reads a GB18030 text from FILE or standard input and prints the kind number and\n"
            "  the name (UTF-8) of its first declaration; exits with 1 when there is none.\n",
            stderr);
        return argc > 1 ? 2 : 0;
    }
    const char* path = argc == 1 ? argv[0] : nullptr;
    std::string reason;
    const std::optional<std::string> input = readInput(path, reason);
    if (!input) {
        reportUnreadable("declaration", path, reason);
        return 1;
    }
    const clipboard::Declaration d = clipboard::parseDeclaration(*input, true);
    if (!d.found) {
        std::puts("no declaration found");
        return 1;
    }
    const std::string line = std::to_string(d.kind) + " " + text::toUtf8(d.name) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return 0;
}

}  // namespace codelark::cli

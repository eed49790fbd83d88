// codelark-cli declaration [FILE]
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "language/declaration_parser.h"
#include "library/node_kind.h"
#include "text/gb_text.h"

namespace codelark::cli {

// Prints the kind number of the first declaration, a space and its name converted to UTF-8. The
// exit status is 0 when a declaration is found. It is 1 when the input cannot be read, or when
// none is found; in that case a notice goes to standard output. More than one argument gives 2.
int runDeclarationCommand(int argc, char** argv) {
    if (argc > 1) {
        return usageError("declaration", "only one FILE can be given");
    }
    const char* path = argc == 1 ? argv[0] : nullptr;
    std::string reason;
    const std::optional<std::string> input = readInput(path, reason);
    if (!input) {
        reportUnreadable("declaration", path, reason);
        return 1;
    }
    const language::Declaration d = language::parseDeclaration(*input, true);
    if (!d.found) {
        std::puts("no declaration found");
        return 1;
    }
    const std::string line =
        std::to_string(nodeKindOf(*d.kind)) + " " + text::toUtf8(d.name) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return 0;
}

}  // namespace codelark::cli

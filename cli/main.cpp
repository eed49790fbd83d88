// codelark-cli: drives the program's own code from the command line.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/cli_commands.h"
#include "cli/command_help.h"

namespace {

using namespace codelark::cli;

struct Entry {
    const char* name;
    int (*run)(int, char**);
};

// Maps each command name to its function. Names compare case-sensitively, and a name also needs a
// row in the help table for "COMMAND --help" to print help instead of running the command.
constexpr Entry kEntries[] = {
    {"tree", runTreeCommand},
    {"search", runSearchCommand},
    {"regex", runRegexCommand},
    {"declaration", runDeclarationCommand},
    {"render", runRenderCommand},
    {"export", runExportCommand},
    {"import", runImportCommand},
    {"sync", runSyncCommand},
    {"import-sources", runImportSourcesCommand},
    {"check", runCheckCommand},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        // Only the program's own name was given; usageError prints the top-level line and the exit
        // status is 2.
        return usageError("", "no command given");
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printOverview(stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::printf("codelark-cli %s\n", CODELARK_VERSION);
        return 0;
    }
    for (const Entry& entry : kEntries) {
        if (std::strcmp(command, entry.name) != 0) {
            continue;
        }
        // Each command gets argv shifted past the program and command names, so its argv[0] is its
        // own first argument, or argc is 0 when it has none.
        if (asksForHelp(argc - 2, argv + 2)) {
            if (const CommandHelp* help = findCommandHelp(entry.name)) {
                printCommandHelp(*help, stdout);
                return 0;
            }
        }
        // Whatever escapes a subcommand (memory running out on a huge input) ends it with one
        // line, not an abort.
        try {
            return entry.run(argc - 2, argv + 2);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "codelark-cli %s: %s\n", command, e.what());
            return 1;
        }
    }
    // Reached only when no entry matched; "Tree" does not match "tree", for example.
    return usageError("", std::string("unknown command '") + command + "'");
}

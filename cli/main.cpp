// codelark-cli: drives the program's own code from the command line.
#include <cstdio>
#include <cstring>

#include "cli/cli_commands.h"

namespace {

void printUsage(std::FILE* out) {
    std::fputs(
        "usage: codelark-cli COMMAND [ARGS]\n"
        "  tree DIR [--json]        print the library kept in DIR, in display order\n"
        "  search DIR QUERY [--json] [--limit N]  quick find in the library kept in DIR\n"
        "  render [OPTIONS] [FILE]  render a source text to the IDE-style page\n"
        "  regex PATTERN [OPTIONS] [FILE]  run the regular-expression matcher\n"
        "  declaration [FILE]       read the first declaration of a text\n"
        "  export LIBRARY_DIR FOLDER          write the library as a folder of text files\n"
        "  import FOLDER LIBRARY_DIR [--replace]  make a library from such a folder\n"
        "  sync LIBRARY_DIR FOLDER            two-way sync of the library with such a folder\n"
        "  import-sources DIR LIBRARY_DIR [--split]  add a folder of source texts to a library\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const char* command = argv[1];
    struct Entry {
        const char* name;
        int (*run)(int, char**);
    };
    const Entry entries[] = {
        {"tree", codelark::cli::runTreeCommand},
        {"search", codelark::cli::runSearchCommand},
        {"regex", codelark::cli::runRegexCommand},
        {"declaration", codelark::cli::runDeclarationCommand},
        {"render", codelark::cli::runRenderCommand},
        {"export", codelark::cli::runExportCommand},
        {"import", codelark::cli::runImportCommand},
        {"sync", codelark::cli::runSyncCommand},
        {"import-sources", codelark::cli::runImportSourcesCommand},
    };
    for (const Entry& entry : entries) {
        if (std::strcmp(command, entry.name) == 0) {
            return entry.run(argc - 2, argv + 2);
        }
    }
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::printf("codelark-cli %s\n", CODELARK_VERSION);
        return 0;
    }
    std::fprintf(stderr, "codelark-cli: unknown command '%s'\n", command);
    printUsage(stderr);
    return 2;
}

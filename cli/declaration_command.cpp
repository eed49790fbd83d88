#include <cstdio>

#include "cli/cli_commands.h"

namespace codelark::cli {

int runDeclarationCommand(int /*argc*/, char** /*argv*/) {
    std::fputs("codelark-cli: 'declaration' is not available yet\n", stderr);
    return 2;
}

}  // namespace codelark::cli

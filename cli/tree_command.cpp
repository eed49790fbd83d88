#include <cstdio>

#include "cli/cli_commands.h"

namespace codelark::cli {

int runTreeCommand(int /*argc*/, char** /*argv*/) {
    std::fputs("codelark-cli: 'tree' is not available yet\n", stderr);
    return 2;
}

}  // namespace codelark::cli

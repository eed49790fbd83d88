#include <cstdio>

#include "cli/cli_commands.h"

namespace codelark::cli {

int runRenderCommand(int /*argc*/, char** /*argv*/) {
    std::fputs("codelark-cli: 'render' is not available yet\n", stderr);
    return 2;
}

}  // namespace codelark::cli

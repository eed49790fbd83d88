#include <cstdio>

#include "cli/cli_commands.h"

namespace codelark::cli {

int runRegexCommand(int /*argc*/, char** /*argv*/) {
    std::fputs("codelark-cli: 'regex' is not available yet\n", stderr);
    return 2;
}

}  // namespace codelark::cli

#pragma once
// Runs the real codelark-cli of this build, as a user's shell would, for the command-line tests
// of the folder commands.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace codelark::testing {

struct CliRun {
    int status = -1;
    std::string output;  // standard output and error together
};

/// Runs `codelark-cli arguments` with no standard input, bounded to two minutes (a command
/// that hangs on a hostile folder fails its test instead of the whole run).
inline CliRun cli(const std::string& arguments) {
    const char* binary = std::getenv("CODELARK_BINARY_DIR");
    const std::string command = "timeout 120 " + std::string(binary ? binary : ".") +
                                "/cli/codelark-cli " + arguments + " 2>&1 </dev/null";
    CliRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// A path quoted for the shell.
inline std::string q(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace codelark::testing

#pragma once
// Every subcommand's help: one table, so that `codelark-cli --help`, `COMMAND --help`, the one-line
// usage of an error and the man page (made from `--help`) say the same.

#include <cstdio>
#include <span>
#include <string_view>

namespace codelark::cli {

struct CommandHelp {
    const char* name;
    const char* synopsis;  // the arguments after the name, on one line
    const char* summary;   // one line for the overview
    const char* details;   // the rest of `COMMAND --help`, lines ending in "\n"
};

/// The table, in the order the overview lists it.
std::span<const CommandHelp> commandHelps();
const CommandHelp* findCommandHelp(std::string_view name);

/// The overview of `codelark-cli --help`.
void printOverview(std::FILE* out);
/// `codelark-cli COMMAND --help`.
void printCommandHelp(const CommandHelp& help, std::FILE* out);

/// The single line on standard error for a call that could not run: what was wrong, and where the
/// help is. Returns 2, the exit status of a wrong call.
int usageError(std::string_view command, std::string_view what);

/// Whether the first argument after a command's name asks for its help.
bool asksForHelp(int argc, char** argv);

}  // namespace codelark::cli

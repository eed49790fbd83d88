/*
 * Keeps every subcommand's help in one fixed table and prints from it. The overview lists each
 * name with its summary in a shared column, and a command's own help page is its synopsis followed
 * by its details. main looks up a command's row by name through findCommandHelp, and a subcommand
 * reports a wrong call through usageError, whose return value 2 becomes its exit status. The
 * overview lists commands in table order. When findCommandHelp finds no row, main runs the command
 * with its arguments as given.
 */
#include "cli/command_help.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace codelark::cli {

namespace {

// Each row holds name, synopsis, summary and details, in that field order. findCommandHelp
// compares names exactly, so each must match the name main dispatches on. Details are printed
// unchanged after the usage line, so every line of them has to end in \n.
constexpr CommandHelp kHelps[] = {
    {"tree", "DIR [--json]", "print the library kept in DIR, in display order",
     "Opens the library (Codelark.edb and Codelark.edt) in DIR read-only and prints a header\n"
     "line, then one tab-separated line per node: ItemIndex, depth, the kind's name (父夹, 代码,\n"
     "命令, 接口, 类模, 方法, 常量 or 类型), name, expanded (1 or 0), and the length and FNV-1a\n"
     "hash of code and remark. --json prints one JSON object per node instead, the kind as its\n"
     "number (0 to 7 in that order).\n"},
    {"search", "DIR QUERY [--json] [--limit N]", "quick find in the library kept in DIR",
     "Lists the nodes whose name, name pinyin, code or remark contain QUERY (ASCII letters in\n"
     "any case), best matches first, as the program's quick find does. Builds the search index\n"
     "beside the library when it is missing. --limit N stops after N nodes.\n"},
    {"render",
     "[--declarations-only] [--credit] [--no-source-box] [--strict] [--utf8] [--document] [FILE]",
     "render a source text to the IDE-style page",
     "Renders a source text (GB18030 bytes from FILE or standard input) to the IDE-style page\n"
     "on standard output, byte for byte as the main window writes it; lines end with CR LF.\n"
     "--utf8 reads and writes UTF-8 instead. --strict keeps to the IDE's copy form alone: a\n"
     "text that strays from it gives the fatal-error block. --document wraps the page in a\n"
     "whole HTML document that declares its charset, for a browser to open as a file.\n"},
    {"regex", "PATTERN [--ignore-case] [--multiline] [--global] [--utf8] [FILE]",
     "run the regular-expression matcher",
     "PATTERN is UTF-8 and follows ECMAScript; the text is read as GB18030 from FILE or\n"
     "standard input (as UTF-8 with --utf8). Prints the match count, then one JSON line per\n"
     "match. Exits with 1 when the text cannot be read, 2 when the pattern is not UTF-8 or not\n"
     "valid (the reason on standard error), 3 when the matcher reached its work cap (the\n"
     "matches found before it are printed).\n"},
    {"declaration", "[FILE]", "read the first declaration of a text",
     "Reads a GB18030 text from FILE or standard input and prints the kind number and the name\n"
     "(UTF-8) of its first declaration; exits with 1 when there is none.\n"},
    {"export", "LIBRARY_DIR FOLDER", "write the library as a folder of text files",
     "Writes (or brings up to date) the folder form of the library in LIBRARY_DIR: one file per\n"
     "node, UTF-8 texts, a listing per directory. Only what changed is rewritten.\n"},
    {"import", "FOLDER LIBRARY_DIR [--replace]", "make a library from a folder of text files",
     "Creates the library in LIBRARY_DIR from a folder written by export. An existing library\n"
     "is kept unless --replace is given, which first copies it aside.\n"},
    {"sync", "LIBRARY_DIR FOLDER", "two-way sync of the library with its folder form",
     "Brings the library in LIBRARY_DIR and its folder form in FOLDER into step against the state\n"
     "of their last sync (kept beside the library as Codelark.sync): what changed on one side\n"
     "is carried to the other; a node changed on both keeps the library's version and gets the\n"
     "folder's as a sibling named \"NAME (同步冲突)\". Prints one line per node and a summary.\n"
     "Refused while the program has the library open.\n"},
    {"import-sources", "DIR LIBRARY_DIR [--split]", "add a folder of source texts to a library",
     "Adds the Easy Language sources under DIR (*.txt and *.e.txt, GB18030 or UTF-8, any line\n"
     "ends) to the library in LIBRARY_DIR as a subtree: one folder per directory and one node\n"
     "per file, or one node per declaration with --split.\n"},
    {"check", "DIR", "find codes and remarks damaged inside the library's files",
     "Reads every code and remark of the library in DIR (read-only) and compares it with the\n"
     "checksum written with it. Prints one line per damaged text (ItemIndex, \"code\" or\n"
     "\"remark\", the node's name) and a count. Exits with 3 when a text is damaged, 1 when the\n"
     "library cannot be read. Texts written before the library kept checksums, or by an older\n"
     "program, are not checked.\n"},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const CommandHelp> commandHelps() {
    return kHelps;
}

// A linear search with an exact, case-sensitive comparison: "Tree" finds no row and gives nullptr.
const CommandHelp* findCommandHelp(std::string_view name) {
    for (const CommandHelp& help : kHelps) {
        if (name == help.name) {
            return &help;
        }
    }
    return nullptr;
}

void printOverview(std::FILE* out) {
    // One column for every explanation, however long the longest command's name.
    int width = static_cast<int>(std::string_view("--version").size());
    for (const CommandHelp& help : kHelps) {
        width = std::max(width, static_cast<int>(std::string_view(help.name).size()));
    }
    const auto line = [out, width](const char* name, const char* text) {
        // %-*s pads the name to width characters, so with two spaces before it and two after,
        // every explanation starts at the same column (column 18 when width is 14).
        std::fprintf(out, "  %-*s  %s\n", width, name, text);
    };
    std::fputs(
        "usage: codelark-cli COMMAND [ARGS]\n"
        "Drives a Codelark library and the program's own code from the command line.\n\n"
        "Commands:\n",
        out);
    for (const CommandHelp& help : kHelps) {
        line(help.name, help.summary);
    }
    std::fputs("\nOptions:\n", out);
    line("--help", "print this text and exit");
    line("--version", "print the version and exit");
    std::fputs("\ncodelark-cli COMMAND --help prints the arguments and options of one command.\n",
               out);
}

void printCommandHelp(const CommandHelp& help, std::FILE* out) {
    // No newline is added at the end, because details already ends in one.
    std::fprintf(out, "usage: codelark-cli %s %s\n%s", help.name, help.synopsis, help.details);
}

int usageError(std::string_view command, std::string_view what) {
    // An empty command means the error is about the top-level call; main passes "" for a missing
    // or unknown command.
    const std::string name =
        command.empty() ? "codelark-cli" : "codelark-cli " + std::string(command);
    // %.*s prints exactly what.size() bytes, because a string_view need not end in a null byte.
    std::fprintf(stderr, "%s: %.*s (see %s --help)\n", name.c_str(), static_cast<int>(what.size()),
                 what.data(), name.c_str());
    return 2;
}

bool asksForHelp(int argc, char** argv) {
    // Only the first argument is checked, so "tree DIR --help" reaches the command with --help as
    // an ordinary argument. argc >= 1 keeps argv[0] from being read when the command got no
    // arguments at all.
    return argc >= 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0);
}

}  // namespace codelark::cli

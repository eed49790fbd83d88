// codelark-cli tree DIR [--json]: the library kept in DIR, read-only, one item a line in display
// order under a header line: ItemIndex, level, the kind's name, name, expanded, and length and
// FNV-1a hash of code and remark. --json gives the kind as its number.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "cli/library_reading.h"
#include "library/code_library.h"
#include "library/node_kind.h"
#include "library/record_store.h"
#include "library/tree_model.h"
#include "text/gb_text.h"

namespace codelark::cli {

namespace {

std::string fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Tabs and line breaks would break the columns of the plain listing.
std::string plainEscaped(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The columns of the plain listing, named as a reader of the listing would look them up.
constexpr std::string_view kPlainHeader =
    "index\tlevel\tkind\tname\texpanded\tcode_bytes\tcode_fnv1a64\tremark_bytes\t"
    "remark_fnv1a64\n";

// "父夹" ... "类型" for a reader; a number no kind has stays a number, so nothing is hidden.
std::string kindText(int kind) {
    return isValidNodeKind(kind) ? text::toUtf8(nodeKindName(kind)) : std::to_string(kind);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "codelark-cli tree: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runTreeCommand(int argc, char** argv) {
    bool json = false;
    const char* dirArg = nullptr;
    bool usable = true;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (dirArg == nullptr && argv[i][0] != '-') {
            dirArg = argv[i];
        } else {
            usable = false;
        }
    }
    if (dirArg == nullptr || !usable) {
        std::fputs("usage: codelark-cli tree DIR [--json]\n", stderr);
        return 2;
    }
    ReadLibrary lib;
    std::string memoLost;
    if (const std::optional<std::string> problem = openLibraryToRead(dirArg, lib, &memoLost)) {
        return fail(*problem);
    }
    if (!memoLost.empty()) {
        std::fprintf(stderr, "codelark-cli tree: %s\n", memoLost.c_str());
    }
    const std::string shown = pathUtf8(std::filesystem::path(dirArg) / "Codelark.edb");
    TreeModel& tree = lib.tree;
    CodeLibrary& library = lib.library;

    std::string out;
    if (json) {
        out += "{\"library\": " + jsonString(shown) + ", \"items\": [\n";
    } else {
        out += kPlainHeader;
    }
    for (int i = 0; i < tree.count(); ++i) {
        const std::string name = text::toUtf8(tree.text(i));
        const std::string code = library.readItemField(i, kFieldCode);
        const std::string remark = library.readItemField(i, kFieldRemark);
        const std::string index = std::to_string(i);
        const std::string level = std::to_string(tree.level(i));
        const int kind = tree.image(i);
        if (json) {
            out += std::string(i == 0 ? "" : ",\n") + "{\"index\": " + index +
                   ", \"level\": " + level + ", \"kind\": " + std::to_string(kind) +
                   ", \"name\": " + jsonString(name) +
                   ", \"expanded\": " + (tree.isExpanded(i) ? "true" : "false") +
                   ", \"record\": " + std::to_string(tree.value(i)) +
                   ", \"code\": {\"bytes\": " + std::to_string(code.size()) + ", \"fnv1a64\": \"" +
                   fnv1a(code) + "\"}" +
                   ", \"remark\": {\"bytes\": " + std::to_string(remark.size()) +
                   ", \"fnv1a64\": \"" + fnv1a(remark) + "\"}}";
        } else {
            out += index + '\t' + level + '\t' + kindText(kind) + '\t' + plainEscaped(name) + '\t' +
                   (tree.isExpanded(i) ? "1" : "0") + '\t' + std::to_string(code.size()) + '\t' +
                   fnv1a(code) + '\t' + std::to_string(remark.size()) + '\t' + fnv1a(remark) + '\n';
        }
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    if (json) {
        out += "\n]}\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace codelark::cli

// codelark-cli tree DIR [--json]: the library kept in DIR, read-only, one item a line in display
// order: ItemIndex, level, kind, name, expanded, and length and FNV-1a hash of code and remark.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "library/code_library.h"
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

std::string pathUtf8(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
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
    const std::filesystem::path edb = std::filesystem::path(dirArg) / "Codelark.edb";
    const std::string shown = pathUtf8(edb);
    std::error_code ec;
    if (!std::filesystem::exists(edb, ec)) {
        return fail("no library at " + shown);
    }
    RecordStore store;
    TreeModel tree;
    CodeLibrary library(store, tree);
    if (!library.openReadOnly(edb)) {
        switch (store.lastOpenError()) {
            case StoreOpenError::MemoMissing:
            case StoreOpenError::MemoForeign:
                // The nodes are still worth listing; their codes and remarks show empty.
                std::fprintf(stderr,
                             "codelark-cli tree: %s: its .edt file %s; codes and "
                             "remarks are shown empty\n",
                             shown.c_str(),
                             store.lastOpenError() == StoreOpenError::MemoMissing
                                 ? "is missing"
                                 : "belongs to another library");
                if (library.openRecordsOnly(edb)) {
                    break;
                }
                return fail(shown + " cannot be read");
            case StoreOpenError::NotAStore:
                return fail(shown +
                            " (with its .edt file) is not a Codelark library, or it is "
                            "damaged");
            default:
                return fail(shown +
                            " cannot be read: it is locked, not readable for this user, or "
                            "was left in the middle of a write by a killed run (starting "
                            "Codelark once recovers it)");
        }
    }

    std::string out;
    if (json) {
        out += "{\"library\": " + jsonString(shown) + ", \"items\": [\n";
    }
    for (int i = 0; i < tree.count(); ++i) {
        const std::string name = text::toUtf8(tree.text(i));
        const std::string code = library.readItemField(i, kFieldCode);
        const std::string remark = library.readItemField(i, kFieldRemark);
        const std::string index = std::to_string(i);
        const std::string level = std::to_string(tree.level(i));
        const std::string kind = std::to_string(tree.image(i));
        if (json) {
            out += std::string(i == 0 ? "" : ",\n") + "{\"index\": " + index +
                   ", \"level\": " + level + ", \"kind\": " + kind +
                   ", \"name\": " + jsonString(name) +
                   ", \"expanded\": " + (tree.isExpanded(i) ? "true" : "false") +
                   ", \"record\": " + std::to_string(tree.value(i)) +
                   ", \"code\": {\"bytes\": " + std::to_string(code.size()) + ", \"fnv1a64\": \"" +
                   fnv1a(code) + "\"}" +
                   ", \"remark\": {\"bytes\": " + std::to_string(remark.size()) +
                   ", \"fnv1a64\": \"" + fnv1a(remark) + "\"}}";
        } else {
            out += index + '\t' + level + '\t' + kind + '\t' + plainEscaped(name) + '\t' +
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

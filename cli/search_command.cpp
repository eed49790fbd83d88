// codelark-cli search DIR QUERY [--json] [--limit N]: quick find over the library kept in DIR,
// in the order the quick-find box lists: tier, ItemIndex, folder path, name and, for code and
// remark hits, the line holding the hit. The library is opened read-only; its search index is
// used, and built first when it is missing or out of date.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "cli/library_reading.h"
#include "index/quick_find.h"
#include "index/search_index.h"
#include "library/code_library.h"
#include "library/record_store.h"
#include "library/tree_model.h"
#include "text/gb_text.h"

namespace codelark::cli {

namespace {

// NameSubstring is printed as plain "name". A value outside the enum gives an empty word.
const char* tierName(index::QuickFindTier tier) {
    switch (tier) {
        case index::QuickFindTier::NamePrefix:
            return "name-prefix";
        case index::QuickFindTier::NameSubstring:
            return "name";
        case index::QuickFindTier::Pinyin:
            return "pinyin";
        case index::QuickFindTier::Code:
            return "code";
        case index::QuickFindTier::Remark:
            return "remark";
    }
    return "";
}

// Each tab, CR and LF becomes a space so that a hit stays on one tab-separated row. Working byte
// by byte is sound because these bytes never occur inside a multi-byte UTF-8 character.
std::string oneLine(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    return out;
}

int usage() {
    std::fputs("usage: codelark-cli search DIR QUERY [--json] [--limit N]\n", stderr);
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "codelark-cli search: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runSearchCommand(int argc, char** argv) {
    bool json = false;
    // -1 stands for no limit; a parsed limit must be 0 or more.
    long long limit = -1;
    const char* positional[2] = {nullptr, nullptr};
    int count = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            const std::string_view n(argv[++i]);
            // The whole word must be digits. "10x" fails the end check, "-5" parses and is then
            // refused as negative, and an overflow fails with an error code.
            const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), limit);
            if (error != std::errc() || end != n.data() + n.size() || limit < 0) {
                return usage();
            }
        } else if (count < 2 && (argv[i][0] != '-' || count == 1)) {
            positional[count++] = argv[i];
        } else {
            return usage();
        }
    }
    if (count != 2) {
        return usage();
    }
    ReadLibrary lib;
    if (const std::optional<std::string> problem = openLibraryToRead(positional[0], lib)) {
        return fail(*problem);
    }
    // This path is shown only in the JSON output's "library" field.
    const std::string shown = pathUtf8(std::filesystem::path(positional[0]) / "Codelark.edb");
    RecordStore& store = lib.store;
    TreeModel& tree = lib.tree;
    CodeLibrary& library = lib.library;
    index::SearchIndex searchIndex;
    searchIndex.attach(store, index::SearchIndex::Build::AtOnce);
    // The search runs even when the index is not Ready; the index is still passed to quickFind,
    // and only a note goes to stderr.
    if (searchIndex.state() != index::SearchIndex::State::Ready) {
        std::fputs("codelark-cli search: the search index could not be built; scanning instead\n",
                   stderr);
    }
    // The search uses the converted query, while the JSON output echoes the argument exactly as
    // given.
    const std::string query = text::fromUtf8(positional[1]);
    const std::vector<index::QuickFindHit> hits =
        index::quickFind(tree, store, &searchIndex, query);
    // The limit cuts only the listing; the JSON "total" stays the full count. With 40 hits and
    // --limit 10, total is 40 and 10 hits are listed.
    const std::size_t shownHits =
        limit < 0 ? hits.size() : std::min(hits.size(), static_cast<std::size_t>(limit));

    std::string out;
    if (json) {
        out += "{\"library\": " + jsonString(shown) + ", \"query\": " + jsonString(positional[1]) +
               ", \"total\": " + std::to_string(hits.size()) + ", \"hits\": [\n";
    }
    for (std::size_t k = 0; k < shownHits; ++k) {
        const index::QuickFindHit& hit = hits[k];
        const std::string name = text::toUtf8(tree.text(hit.itemIndex));
        const std::string folder = text::toUtf8(index::folderPath(tree, hit.itemIndex));
        std::string line;
        // A line is only filled in for code and remark hits. It is taken from the item's stored
        // field as the line that hitLine finds holding the query; for other tiers it stays empty.
        if (hit.tier == index::QuickFindTier::Code || hit.tier == index::QuickFindTier::Remark) {
            const int field = hit.tier == index::QuickFindTier::Code ? kFieldCode : kFieldRemark;
            line = text::toUtf8(
                index::hitLine(library.readItemField(hit.itemIndex, field), query).line);
        }
        if (json) {
            out += std::string(k == 0 ? "" : ",\n") +
                   "{\"index\": " + std::to_string(hit.itemIndex) + ", \"tier\": \"" +
                   tierName(hit.tier) +
                   "\", \"record\": " + std::to_string(tree.value(hit.itemIndex)) +
                   ", \"name\": " + jsonString(name) + ", \"folder\": " + jsonString(folder) +
                   ", \"line\": " + jsonString(line) + "}";
        } else {
            // The plain row holds ItemIndex, tier, folder, name and line. The record number
            // appears only in the JSON output.
            out += std::to_string(hit.itemIndex) + '\t' + tierName(hit.tier) + '\t' +
                   oneLine(folder) + '\t' + oneLine(name) + '\t' + oneLine(line) + '\n';
        }
    }
    if (json) {
        out += "\n]}\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A failed flush turns into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace codelark::cli

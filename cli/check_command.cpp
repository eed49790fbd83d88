// codelark-cli check DIR: reads every code and remark of the library kept in DIR (read-only) and
// lists those whose bytes no longer match the checksum kept with them, one line each: ItemIndex,
// what is damaged ("code" or "remark") and the node's name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "cli/cli_commands.h"
#include "cli/library_reading.h"
#include "library/code_library.h"
#include "library/record_store.h"
#include "library/tree_model.h"
#include "text/gb_text.h"

namespace codelark::cli {

namespace {

constexpr int kDamageFound = 3;

int fail(const std::string& message) {
    std::fprintf(stderr, "codelark-cli check: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runCheckCommand(int argc, char** argv) {
    if (argc != 1 || argv[0][0] == '-') {
        std::fputs("usage: codelark-cli check DIR\n", stderr);
        return 2;
    }
    ReadLibrary lib;
    if (const std::optional<std::string> problem = openLibraryToRead(argv[0], lib)) {
        return fail(*problem);
    }
    RecordStore& store = lib.store;
    const TreeModel& tree = lib.tree;
    int texts = 0;
    int damaged = 0;
    const RecordStore::ReadScope oneReadLock(store);
    for (int i = 1; i < tree.count(); ++i) {
        const int record = tree.value(i);
        for (const auto& [field, what] :
             {std::pair{kFieldCode, "code"}, {kFieldRemark, "remark"}}) {
            bool intact = true;
            store.readCheckedText(record, field, intact);
            ++texts;
            if (!intact) {
                ++damaged;
                std::printf("%d\t%s\t%s\n", i, what, text::toUtf8(tree.text(i)).c_str());
            }
        }
    }
    std::printf("%d of %d texts damaged\n", damaged, texts);
    return damaged > 0 ? kDamageFound : 0;
}

}  // namespace codelark::cli

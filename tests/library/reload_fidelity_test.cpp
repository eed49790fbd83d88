// Long random sequences of commands, then a reload: the tree must come back exactly as shown.
#include <gtest/gtest.h>

#include "library/code_library.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::dumpTree;
using testing::Library;
using testing::RandomEditor;
using testing::TempDir;

TEST(ReloadFidelity, RandomCommandsComeBackExactlyAfterAReload) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        TempDir dir;
        const auto edb = dir / "Codelark.edb";
        Library lib;
        ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        RandomEditor editor(lib.library, seed, 120);
        for (int step = 1; step <= 300; ++step) {
            editor.step();
            if (step % 60 != 0 && editor.pick(40) != 0) {
                continue;
            }
            const std::string shown = dumpTree(lib.library);
            // Another process looking at the files sees the same tree...
            Library viewer;
            ASSERT_TRUE(viewer.library.openReadOnly(edb));
            ASSERT_EQ(dumpTree(viewer.library), shown) << "seed " << seed << " step " << step;
            viewer.store.closeStore();
            // ...and so does the program after a restart, which purges and renumbers.
            ASSERT_TRUE(lib.library.openLibrary(edb));
            ASSERT_EQ(dumpTree(lib.library), shown) << "seed " << seed << " step " << step;
        }
    }
}

// Records whose items sit far from their record order, then a load by "上级" alone (as an older
// store without links would be read) after the parent-link pass: the same tree.
TEST(ReloadFidelity, ParentPositionsAloneGiveTheTreeWhenRecordsAreInDisplayOrder) {
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    Library lib;
    ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
    RandomEditor editor(lib.library, 99, 80);
    for (int step = 0; step < 150; ++step) {
        editor.step();
    }
    lib.library.syncParentLinks();
    const std::string shown = dumpTree(lib.library);
    // Rewrite the records in display order without links, as the records of an older program.
    TempDir copyDir;
    const auto copy = copyDir / "Codelark.edb";
    Library plain;
    ASSERT_TRUE(plain.library.createLibrary(copy));
    ASSERT_TRUE(plain.store.openStore(copy));
    for (int i = 1; i < lib.tree.count(); ++i) {
        std::vector<std::string> values;
        for (int field = kFieldName; field <= kFieldRemark; ++field) {
            values.push_back(lib.library.readItemField(i, field));
        }
        values[kFieldName - 1] = lib.tree.text(i);
        values[kFieldExpanded - 1] = std::string(text::fromBool(lib.tree.isExpanded(i)));
        plain.store.addRecord(values);
    }
    ASSERT_TRUE(plain.library.openLibrary(copy));
    std::string reloaded = dumpTree(plain.library);
    // Values differ by design (display order), so compare everything but the value rank.
    const auto withoutRanks = [](const std::string& dump) {
        std::string out;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string level, image, expanded, rank, rest;
            fields >> level >> image >> expanded >> rank;
            std::getline(fields, rest);
            out += level + " " + image + " " + expanded + rest + "\n";
        }
        return out;
    };
    EXPECT_EQ(withoutRanks(reloaded), withoutRanks(shown));
}

}  // namespace
}  // namespace codelark

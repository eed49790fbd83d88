// The start copies the store onto its start-up copies only once it has opened whole: a damaged
// store must never replace a good copy, and the start then offers to put that copy back.
#include <gtest/gtest.h>

#include <functional>

#include "library/startup_backup.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::dumpTree;
using testing::Library;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

struct StartedLibrary {
    TempDir dir;
    std::filesystem::path edb = dir / "Codelark.edb";
    std::filesystem::path edbCopy = dir / "Codelark.edb.bak";
    std::filesystem::path edtCopy = dir / "Codelark.edt.bak";
    std::string tree;

    // Two runs: the first creates the library, the second makes the copies of it.
    StartedLibrary() {
        {
            Library lib;
            EXPECT_TRUE(openLibraryAtStart(lib.library, edb).open);
            lib.library.addNode(0, "A", 0);
            lib.library.addNode(1, "a1", 2, "code a1");
            lib.library.addNode(0, "B", 1, "code B");
            lib.library.syncParentLinks();
        }
        Library lib;
        EXPECT_TRUE(openLibraryAtStart(lib.library, edb).open);
        tree = dumpTree(lib.library);
    }
};

TEST(StartupCheck, AStoreThatOpensIsCopiedAsItWas) {
    StartedLibrary started;
    EXPECT_EQ(readFile(started.edbCopy), readFile(started.edb));
    EXPECT_EQ(readFile(started.edtCopy), readFile(started.dir / "Codelark.edt"));
}

TEST(StartupCheck, ADamagedStoreKeepsTheGoodCopyAndOffersIt) {
    const std::string otherFile = "SQLite format 3" + std::string(5000, '\x7f');
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"truncated to a third", [](const std::string& s) { return s.substr(0, s.size() / 3); }},
        {"zeroed", [](const std::string& s) { return std::string(s.size(), '\0'); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"another file", [&otherFile](const std::string&) { return otherFile; }},
        {"header overwritten",
         [](const std::string& s) { return std::string(100, '\x5a') + s.substr(100); }},
        {"schema page overwritten",
         [](const std::string& s) {
             return s.substr(0, 100) + std::string(3000, '\x11') + s.substr(3100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartedLibrary started;
        const std::string goodEdb = readFile(started.edbCopy);
        const std::string goodEdt = readFile(started.edtCopy);
        writeFile(started.edb, c.damage(readFile(started.edb)));

        Library lib;
        const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
        EXPECT_EQ(readFile(started.edbCopy), goodEdb);
        EXPECT_EQ(readFile(started.edtCopy), goodEdt);
        EXPECT_TRUE(result.offerRestore);
        EXPECT_FALSE(result.warning.empty());
        // Taking the offer brings back the library of the last good start.
        EXPECT_EQ(restoreStartupCopies(lib.library, started.edb), RestoreOutcome::Restored);
        EXPECT_EQ(dumpTree(lib.library), started.tree);
    }
}

TEST(StartupCheck, NoOfferWithoutCopies) {
    TempDir dir;
    writeFile(dir / "Codelark.edb", "not a library");
    Library lib;
    const LibraryStartResult result = openLibraryAtStart(lib.library, dir / "Codelark.edb");
    EXPECT_TRUE(result.open);  // a new, empty one
    EXPECT_FALSE(result.offerRestore);
    EXPECT_FALSE(std::filesystem::exists(dir / "Codelark.edb.bak"));
}

}  // namespace
}  // namespace codelark

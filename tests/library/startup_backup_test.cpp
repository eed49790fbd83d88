/*
 * Tests the start-up copies of a library's two files, the record file ".edb" and the memo file
 * ".edt" beside it, each copied to a ".bak" next to it. makeStartupCopies writes both copies and
 * can report its progress through a callback; restoreStartupCopies puts the copies back over the
 * live files, reopens the library and returns a RestoreOutcome. The fixture builds a small open
 * library. Most tests close its store before copying, then compare the files byte for byte or
 * compare the tree that dumpTree prints.
 */
#include "library/startup_backup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::dumpTree;
using testing::Library;
using testing::TempDir;

using testing::readFile;
using testing::writeFile;

// Sorted so that comparisons with an expected list do not depend on the order the directory is
// iterated in.
std::vector<std::string> fileNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StartupBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.library.openOrCreateAtStart(edb).open);
        lib.library.addNode(0, "A", 0);
        lib.library.addNode(1, "a1", 2, "code a1");
        lib.library.addNode(1, "a2", 3, "code a2");
        lib.library.addNode(0, "B", 1, "code B");
        lib.tree.setExpanded(1, true);
    }

    TempDir dir;
    // Members are initialised in declaration order, so dir must stay above these two paths that
    // are built from it.
    std::filesystem::path edb = dir / "Codelark.edb";
    std::filesystem::path edt = dir / "Codelark.edt";
    Library lib;
};

TEST(StartupBackupPaths, NamesOfTheCopies) {
    const std::filesystem::path edb = std::filesystem::path("dir") / "Codelark.edb";
    EXPECT_EQ(edtPathFor(edb), std::filesystem::path("dir") / "Codelark.edt");
    EXPECT_EQ(edbBackupPathFor(edb), std::filesystem::path("dir") / "Codelark.edb.bak");
    EXPECT_EQ(edtBackupPathFor(edb), std::filesystem::path("dir") / "Codelark.edt.bak");
}

TEST(StartupBackupFirstStart, NoFilesNoCopies) {
    TempDir dir;
    // Neither live file exists, so there is nothing to copy and no ".bak" may appear.
    makeStartupCopies(dir / "Codelark.edb");
    EXPECT_TRUE(fileNames(dir.path()).empty());
}

TEST_F(StartupBackupTest, CopiesBothFilesWholeAndReplacesEarlierCopies) {
    // The store is closed first so that the files on disk hold every commit before they are
    // copied.
    lib.store.closeStore();
    // An earlier copy with other contents shows that the copy replaces the old file whole.
    writeFile(dir / "Codelark.edb.bak", "older copy");
    makeStartupCopies(edb);
    EXPECT_EQ(readFile(dir / "Codelark.edb.bak"), readFile(edb));
    EXPECT_EQ(readFile(dir / "Codelark.edt.bak"), readFile(edt));
    EXPECT_EQ(fileNames(dir.path()),
              (std::vector<std::string>{"Codelark.edb", "Codelark.edb.bak", "Codelark.edt",
                                        "Codelark.edt.bak"}));
    // A live file that is missing leaves its earlier copy alone.
    const std::string edtCopy = readFile(dir / "Codelark.edt.bak");
    // With the live ".edt" gone, the second call must leave the existing ".edt.bak" byte for byte
    // as it was.
    std::filesystem::remove(edt);
    makeStartupCopies(edb);
    EXPECT_EQ(readFile(dir / "Codelark.edt.bak"), edtCopy);
}

// The start of a large library shows how far its copy has come: one count of bytes over both
// files, never going back, from nothing to all.
TEST_F(StartupBackupTest, CopyReportsTheBytesDoneOfBothFilesTogether) {
    {
        // One command adds five nodes of 1,000,000 bytes of memo text each, so the copy takes long
        // enough to report several times.
        CodeLibrary::Command command(lib.library);
        for (int i = 0; i < 5; ++i) {
            lib.library.addNode(1, "n" + std::to_string(i), 2, std::string(1000000, 'a'));
        }
    }
    lib.store.closeStore();
    // Every report must carry this sum of both file sizes as its second value.
    const std::uintmax_t total = std::filesystem::file_size(edb) + std::filesystem::file_size(edt);
    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> reports;
    makeStartupCopies(edb, [&reports](std::uintmax_t done, std::uintmax_t all) {
        reports.emplace_back(done, all);
    });
    ASSERT_GT(reports.size(), 4U) << "a copy of megabytes reports more than its start and end";
    EXPECT_EQ(reports.front(), std::make_pair(std::uintmax_t{0}, total));
    EXPECT_EQ(reports.back(), std::make_pair(total, total));
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_LE(reports[i - 1].first, reports[i].first);
        EXPECT_EQ(reports[i].second, total);
    }
    EXPECT_EQ(readFile(dir / "Codelark.edb.bak"), readFile(edb));
    EXPECT_EQ(readFile(dir / "Codelark.edt.bak"), readFile(edt));
    // After a finished copy, the ".copying" file is not in the directory.
    EXPECT_FALSE(std::filesystem::exists(dir / "Codelark.edt.bak.copying"));
}

// A run killed in the middle of a command leaves the files half written with a journal beside
// them. The start-up copy must be the store as it was before that command.
TEST_F(StartupBackupTest, CopyAfterAKilledRunIsTheLastCommittedStore) {
    {
        CodeLibrary::Command command(lib.library);
        for (int i = 0; i < 40; ++i) {
            lib.library.addNode(1, "n" + std::to_string(i), 2, std::string(100000, 'a'));
        }
    }
    const std::string before = dumpTree(lib.library);
    // The memo file as of the last commit, kept so the check below can show that the open command
    // has already changed the file.
    const std::string committedEdt = readFile(edt);
    TempDir killed;
    {
        CodeLibrary::Command command(lib.library);
        // Enough memo text that SQLite spills changed pages into the file before the commit.
        for (int i = 1; i < lib.tree.count(); ++i) {
            lib.library.writeItemField(i, kFieldCode, std::string(100000, 'b'));
        }
        lib.library.writeItemField(2, kFieldName, "renamed");
        lib.library.addNode(0, "added", 2);
        // If the file still began with the committed bytes, the copy below would not stand for a
        // half-written store and the test would prove nothing.
        ASSERT_NE(readFile(edt).substr(0, committedEdt.size()), committedEdt)
            << "nothing reached the file before the commit";
        // What a killed process leaves: the files as they are at this moment.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            // The snapshot is taken while the command is still open, so it includes the journal
            // beside the files.
            std::filesystem::copy_file(entry.path(), killed / entry.path().filename().string());
        }
    }
    const auto killedEdb = killed / "Codelark.edb";
    EXPECT_TRUE(std::filesystem::exists(killed / "Codelark.edt-journal"));
    makeStartupCopies(killedEdb);

    TempDir restored;
    std::filesystem::copy_file(killed / "Codelark.edb.bak", restored / "Codelark.edb");
    std::filesystem::copy_file(killed / "Codelark.edt.bak", restored / "Codelark.edt");
    // Both the restored copies and the killed files themselves must open and show the tree as it
    // was before the uncommitted command.
    for (const auto& path : {restored / "Codelark.edb", killedEdb}) {
        Library copy;
        ASSERT_TRUE(copy.library.openLibrary(path)) << path;
        EXPECT_EQ(dumpTree(copy.library), before) << path;
    }
}

TEST_F(StartupBackupTest, RestoreBringsBackTheStateOfTheStart) {
    lib.store.closeStore();
    makeStartupCopies(edb);
    // The store is reopened after the copies were made; the changes below happen only in the live
    // files.
    ASSERT_TRUE(lib.library.openLibrary(edb));
    const std::string atStart = dumpTree(lib.library);
    {
        CodeLibrary::Command command(lib.library);
        for (int i = 1; i <= 3; ++i) {
            // Records 1 to 3 are marked deleted before node 1 is taken out of the tree, so the
            // store and the tree change together.
            lib.store.markDeleted(lib.tree.value(i));
        }
        lib.tree.remove(1);
        lib.library.addNode(0, "new", 2);
    }
    ASSERT_NE(dumpTree(lib.library), atStart);
    EXPECT_EQ(restoreStartupCopies(lib.library, edb), RestoreOutcome::Restored);
    EXPECT_EQ(dumpTree(lib.library), atStart);
    // The copies stay, so it can be done again.
    lib.library.addNode(0, "again", 2);
    // A second restore works because restoring keeps the ".bak" files in place.
    EXPECT_EQ(restoreStartupCopies(lib.library, edb), RestoreOutcome::Restored);
    EXPECT_EQ(dumpTree(lib.library), atStart);
}

TEST_F(StartupBackupTest, MissingCopiesLeaveTheLiveFilesAndTheStoreClosed) {
    const std::string edbLive = readFile(edb);
    // With no copies at all the restore fails, but it has already closed the store; the tree still
    // shows its five nodes.
    EXPECT_EQ(restoreStartupCopies(lib.library, edb), RestoreOutcome::CopyFailed);
    EXPECT_FALSE(lib.store.isOpen());
    EXPECT_EQ(lib.store.recordCount(), 0);
    EXPECT_EQ(lib.tree.count(), 5);  // the tree keeps showing the old nodes

    // Only the ".edt" copy is missing: the live pair still belongs together.
    writeFile(dir / "Codelark.edb.bak", "a copy");
    // A lone ".edb.bak" is not used: the live ".edb" keeps its bytes and no file is added or
    // removed.
    EXPECT_EQ(restoreStartupCopies(lib.library, edb), RestoreOutcome::CopyFailed);
    EXPECT_EQ(readFile(edb), edbLive);
    EXPECT_EQ(fileNames(dir.path()),
              (std::vector<std::string>{"Codelark.edb", "Codelark.edb.bak", "Codelark.edt"}));
    // The untouched live pair still opens, with the same five nodes.
    ASSERT_TRUE(lib.library.openLibrary(edb));
    EXPECT_EQ(lib.tree.count(), 5);
}

TEST_F(StartupBackupTest, ACopyThatDoesNotOpenIsReportedAsSuch) {
    writeFile(dir / "Codelark.edb.bak", "damaged copy");
    writeFile(dir / "Codelark.edt.bak", "damaged copy");
    // The copies do replace the live files, as the check on the ".edb" bytes shows, but they fail
    // to open, so the outcome is OpenFailed and the store stays closed.
    EXPECT_EQ(restoreStartupCopies(lib.library, edb), RestoreOutcome::OpenFailed);
    EXPECT_FALSE(lib.store.isOpen());
    EXPECT_EQ(readFile(edb), "damaged copy");
}

}  // namespace
}  // namespace codelark

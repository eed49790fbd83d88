// The start copies the store onto its start-up copies only once it has opened whole: a damaged
// store must never replace a good copy, and the start then offers to put that copy back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "library/sqlite_statement.h"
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

// The files a restore kept aside, the ".edb" one first.
std::vector<std::string> keptBeforeRestore(const std::filesystem::path& dir) {
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".before-restore-") != std::string::npos) {
            kept.push_back(name);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The bytes of one page of a database file overwritten with garbage: the page of an index, which
// opening the store and loading its tree never read.
void corruptIndexPage(const std::filesystem::path& edb) {
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        const sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadOnly);
        sqlite::Statement root(db.get(),
                               "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name = 'codelark_node_ids'");
        ASSERT_TRUE(root.step());
        page = root.columnInt(0);
        sqlite::Statement size(db.get(), "PRAGMA page_size");
        ASSERT_TRUE(size.step());
        pageSize = size.columnInt(0);
    }
    std::string bytes = readFile(edb);
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(page * pageSize));
    std::fill_n(bytes.begin() + (page - 1) * pageSize, pageSize, '\xa5');
    writeFile(edb, bytes);
}

// Every place where a text is stored in the file gets other bytes of the same length.
void changeBytesInFile(const std::filesystem::path& file, const std::string& from,
                       const std::string& to) {
    std::string bytes = readFile(file);
    std::size_t found = 0;
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
        bytes.replace(at, from.size(), to);
        ++found;
    }
    ASSERT_GT(found, 0U);
    writeFile(file, bytes);
}

void changeMemoThroughSql(const std::filesystem::path& edt) {
    const sqlite::Connection db = sqlite::open(edt, sqlite::OpenMode::ReadWrite);
    ASSERT_TRUE(sqlite::exec(db.get(),
                             "UPDATE memos SET f4 = CAST('changed through SQL' AS BLOB) "
                             "WHERE f4 = CAST('code a1' AS BLOB)"));
    ASSERT_EQ(sqlite3_changes(db.get()), 1);
}

TEST(StartupCheck, DamageThatOpensFineStillKeepsTheGoodCopy) {
    const struct {
        const char* what;
        std::function<void(StartedLibrary&)> damage;
    } cases[] = {
        {"a corrupt index page of the record file",
         [](StartedLibrary& s) { corruptIndexPage(s.edb); }},
        {"changed memo bytes",
         [](StartedLibrary& s) {
             changeBytesInFile(s.dir / "Codelark.edt", "code a1", "code Z9");
         }},
        {"a memo changed through SQL",
         [](StartedLibrary& s) { changeMemoThroughSql(s.dir / "Codelark.edt"); }},
        {"an older record file beside a newer memo file",
         [](StartedLibrary& s) {
             const std::string older = readFile(s.edb);
             {
                 Library lib;  // a later run adds two nodes
                 ASSERT_TRUE(openLibraryAtStart(lib.library, s.edb).open);
                 lib.library.addNode(0, "C", 2, "code C");
                 lib.library.addNode(0, "D", 2, "code D");
                 lib.library.syncParentLinks();
             }
             Library lib;  // and the start after it copies them
             ASSERT_TRUE(openLibraryAtStart(lib.library, s.edb).open);
             s.tree = dumpTree(lib.library);
             lib.store.closeStore();
             writeFile(s.edb, older);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartedLibrary started;
        c.damage(started);
        const std::string damagedEdb = readFile(started.edb);
        const std::string damagedEdt = readFile(started.dir / "Codelark.edt");
        const std::string goodEdb = readFile(started.edbCopy);
        const std::string goodEdt = readFile(started.edtCopy);

        Library lib;
        const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
        EXPECT_TRUE(result.open);
        EXPECT_TRUE(result.movedAsideEdb.empty()) << "it opened: only the check can tell";
        EXPECT_EQ(readFile(started.edbCopy), goodEdb);
        EXPECT_EQ(readFile(started.edtCopy), goodEdt);
        EXPECT_TRUE(result.offerRestore);
        EXPECT_FALSE(result.copyWhenDeclined);
        EXPECT_FALSE(result.warning.empty());
        EXPECT_TRUE(result.keepStoreAside);
        EXPECT_EQ(
            restoreStartupCopies(lib.library, started.edb, {.keepReplaced = result.keepStoreAside}),
            RestoreOutcome::Restored);
        EXPECT_EQ(dumpTree(lib.library), started.tree);
        // The store that was not trusted is kept, under another name, as it was.
        const std::vector<std::string> kept = keptBeforeRestore(started.dir.path());
        ASSERT_EQ(kept.size(), 2U);
        EXPECT_EQ(readFile(started.dir / kept[0]), damagedEdb);
        EXPECT_EQ(readFile(started.dir / kept[1]), damagedEdt);
    }
}

// A missing record file is not a first start when its copies are there: the new empty library
// must not be the end of it, and the next start must not copy it over the good copy.
TEST(StartupCheck, AMissingStoreBesideItsCopiesOffersThem) {
    for (const bool memoFileToo : {false, true}) {
        SCOPED_TRACE(memoFileToo ? "both files gone" : "the record file gone");
        StartedLibrary started;
        const std::string goodEdb = readFile(started.edbCopy);
        const std::string goodEdt = readFile(started.edtCopy);
        std::filesystem::remove(started.edb);
        if (memoFileToo) {
            std::filesystem::remove(started.dir / "Codelark.edt");
        }
        {
            Library lib;
            const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
            EXPECT_TRUE(result.open);
            EXPECT_TRUE(result.offerRestore);
            EXPECT_NE(result.warning.find(testing::gb("找不到数据库文件")), std::string::npos);
            EXPECT_EQ(lib.tree.count(), 1);  // declined: the new, empty library
        }
        Library next;
        const LibraryStartResult result = openLibraryAtStart(next.library, started.edb);
        EXPECT_EQ(readFile(started.edbCopy), goodEdb);
        EXPECT_EQ(readFile(started.edtCopy), goodEdt);
        EXPECT_TRUE(result.offerRestore);
        EXPECT_TRUE(result.copyWhenDeclined);
        EXPECT_EQ(restoreStartupCopies(next.library, started.edb), RestoreOutcome::Restored);
        EXPECT_EQ(dumpTree(next.library), started.tree);
    }
}

// Nodes deleted through the program in the run before are the user's own doing: the store has
// come from the copy through this program's commits alone, and is copied without a question.
TEST(StartupCheck, NodesDeletedInTheRunBeforeAreCopiedWithoutAQuestion) {
    StartedLibrary started;
    {
        Library lib;  // a run that deletes a node
        ASSERT_TRUE(openLibraryAtStart(lib.library, started.edb).open);
        lib.store.markDeleted(3);
        lib.store.purgeDeleted();
    }
    Library lib;
    const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
    EXPECT_FALSE(result.offerRestore);
    EXPECT_TRUE(result.warning.empty()) << testing::utf8(result.warning);
    EXPECT_EQ(readFile(started.edbCopy), readFile(started.edb));
}

// Fewer records that did not come about through the program's own commits since the copy (an
// older pair of files put back, a library made anew): the copy stays until the user keeps them.
TEST(StartupCheck, FewerRecordsThanTheCopyAreCopiedOnlyWhenTheUserKeepsThem) {
    StartedLibrary started;
    const std::filesystem::path edt = started.dir / "Codelark.edt";
    const std::string olderEdb = readFile(started.edb);
    const std::string olderEdt = readFile(edt);
    {
        Library lib;  // a run that adds a node: the next start copies four
        ASSERT_TRUE(openLibraryAtStart(lib.library, started.edb).open);
        lib.library.addNode(0, "C", 2, "code C");
    }
    {
        Library lib;
        ASSERT_TRUE(openLibraryAtStart(lib.library, started.edb).warning.empty());
    }
    writeFile(started.edb, olderEdb);  // the pair of three put back by hand
    writeFile(edt, olderEdt);
    const std::string copyBefore = readFile(started.edbCopy);
    Library lib;
    const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
    EXPECT_EQ(readFile(started.edbCopy), copyBefore);
    EXPECT_TRUE(result.offerRestore);
    EXPECT_TRUE(result.copyWhenDeclined);
    EXPECT_NE(result.warning.find(testing::gb("（3 个）")), std::string::npos);
    EXPECT_NE(result.warning.find(testing::gb("（4 个）")), std::string::npos);
    // Kept: the copy now is of the library as it stands.
    replaceStartupCopies(started.edb);
    EXPECT_EQ(readFile(started.edbCopy), readFile(started.edb));
    EXPECT_EQ(readFile(started.edtCopy), readFile(edt));
}

// An ordinary library through many starts: never a false alarm.
TEST(StartupCheck, AnUntouchedLibraryPassesEveryStart) {
    StartedLibrary started;
    for (int run = 0; run < 3; ++run) {
        Library lib;
        const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
        EXPECT_TRUE(result.open);
        EXPECT_FALSE(result.offerRestore);
        EXPECT_TRUE(result.warning.empty()) << testing::utf8(result.warning);
        lib.library.addNode(0, "run " + std::to_string(run), 2, "code");
        lib.store.writeText(1, kFieldRemark, "remark " + std::to_string(run));
        lib.store.writeBool(1, kFieldExpanded, run % 2 == 0);
    }
    Library lib;
    EXPECT_TRUE(openLibraryAtStart(lib.library, started.edb).warning.empty());
    EXPECT_EQ(readFile(started.edbCopy), readFile(started.edb));
}

// A pair made before the pairing stamps (neither file keeps one) is taken as paired and gets
// the stamps; the rows an older program reads stay as they were.
TEST(StartupCheck, APairFromBeforeTheStampsOpensAndIsCopied) {
    StartedLibrary started;
    {
        const sqlite::Connection db = sqlite::open(started.edb, sqlite::OpenMode::ReadWrite);
        ASSERT_TRUE(sqlite::Statement(db.get(), "ATTACH DATABASE ?1 AS memo")
                        .bindText(1, (started.dir / "Codelark.edt").string())
                        .run());
        std::string drop;
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            drop += std::string("DROP TRIGGER main.codelark_pairing_records_") + event +
                    "; DROP TRIGGER memo.codelark_pairing_memos_" + event + "; ";
        }
        ASSERT_TRUE(sqlite::exec(
            db.get(), (drop + "DROP TABLE main.codelark_pairing; DROP TABLE memo.codelark_pairing; "
                              "DELETE FROM main.codelark_migrations WHERE name = 'file-pairing'")
                          .c_str()));
    }
    for (int run = 0; run < 2; ++run) {
        Library lib;
        const LibraryStartResult result = openLibraryAtStart(lib.library, started.edb);
        EXPECT_TRUE(result.warning.empty()) << testing::utf8(result.warning);
        EXPECT_FALSE(result.offerRestore);
        EXPECT_EQ(dumpTree(lib.library), started.tree);
    }
    EXPECT_EQ(readFile(started.edbCopy), readFile(started.edb));
    const sqlite::Connection db = sqlite::open(started.edb, sqlite::OpenMode::ReadOnly);
    sqlite::Statement stamp(db.get(), "SELECT count(*) FROM codelark_pairing");
    ASSERT_TRUE(stamp.step());
    EXPECT_EQ(stamp.columnInt(0), 1);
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

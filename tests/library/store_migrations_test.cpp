// Node identifiers in stores made before them: added once, by a named step, without changing a
// byte of the records, and kept from then on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "library/code_library.h"
#include "library/node_identity.h"
#include "library/sqlite_statement.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// Every row of the store's tables as text, the way an older program sees them.
std::string dumpOldTables(const fs::path& edb) {
    sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadOnly);
    sqlite::Statement attach(db.get(), "ATTACH DATABASE ?1 AS memo");
    attach.bindText(1, RecordStore::memoPathFor(edb).string()).run();
    std::string dump;
    for (const char* sql :
         {"SELECT quote(format), version FROM codelark_store",
          "SELECT quote(format), version FROM memo.codelark_memo",
          "SELECT number, quote(name), type, length FROM fields",
          "SELECT id, deleted, quote(link_parent), quote(link_order), quote(f1), f2, f3, f5 "
          "FROM records ORDER BY id",
          "SELECT id, quote(f4), quote(f6) FROM memo.memos ORDER BY id"}) {
        sqlite::Statement query(db.get(), sql);
        while (query.step()) {
            for (int column = 0; column < 8; ++column) {
                dump += query.columnBlob(column) + "|";
            }
            dump += "\n";
        }
        dump += "--\n";
    }
    return dump;
}

// Appends a record the way a program without node identifiers does.
void addRecordAsOlderProgram(const fs::path& edb, const std::string& name) {
    sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadWrite);
    sqlite::Statement attach(db.get(), "ATTACH DATABASE ?1 AS memo");
    attach.bindText(1, RecordStore::memoPathFor(edb).string()).run();
    sqlite::Statement(db.get(),
                      "INSERT INTO records(deleted, f1, f2, f3, f5) VALUES(0, ?1, 0, 2, 0)")
        .bindBlob(1, name)
        .run();
    sqlite::Statement(db.get(), "INSERT INTO memo.memos(id, f4) VALUES(last_insert_rowid(), ?1)")
        .bindBlob(1, gb(".子程序 ") + name)
        .run();
}

std::vector<std::string> idsOf(RecordStore& store) {
    std::vector<std::string> ids;
    for (int k = 1; k <= store.recordCount(); ++k) {
        ids.push_back(store.nodeId(k));
    }
    return ids;
}

TEST(StoreMigrations, AnOlderStoreGetsIdentifiersAndKeepsEveryRecordByte) {
    TempDir dir;
    const fs::path edb = dir / "Codelark.edb";
    {
        RecordStore store;
        TreeModel tree;
        ASSERT_TRUE(CodeLibrary(store, tree).createLibrary(edb));
    }
    for (const char* name : {"甲", "乙", "丙"}) {
        addRecordAsOlderProgram(edb, gb(name));
    }
    const std::string before = dumpOldTables(edb);

    // Read-only: the store is not changed, and there are no identifiers to show yet.
    RecordStore store;
    ASSERT_TRUE(store.openStore(edb, true));
    EXPECT_EQ(idsOf(store), std::vector<std::string>(3));
    store.closeStore();

    ASSERT_TRUE(store.openStore(edb));
    const std::vector<std::string> ids = idsOf(store);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
    for (const std::string& id : ids) {
        EXPECT_TRUE(isNodeId(id)) << id;
        EXPECT_EQ(store.recordOfNodeId(id), &id - ids.data() + 1);
    }
    store.closeStore();
    EXPECT_EQ(dumpOldTables(edb), before);

    // An older program adds a record to the migrated store: it gets an identifier of its own,
    // the others keep theirs.
    addRecordAsOlderProgram(edb, gb("丁"));
    ASSERT_TRUE(store.openStore(edb));
    std::vector<std::string> after = idsOf(store);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(isNodeId(after[3]));
    after.pop_back();
    EXPECT_EQ(after, ids);

    // The step ran once and is recorded by name.
    sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadOnly);
    sqlite::Statement steps(db.get(), "SELECT name FROM codelark_migrations");
    std::vector<std::string> names;
    while (steps.step()) {
        names.push_back(steps.columnBlob(0));
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "node-identity"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "library-identity"), 1);
}

TEST(StoreMigrations, IdentifiersFollowTheirRecordsThroughPurgeAndStampMemoWrites) {
    TempDir dir;
    const fs::path edb = dir / "Codelark.edb";
    RecordStore store;
    TreeModel tree;
    CodeLibrary library(store, tree);
    ASSERT_TRUE(library.createLibrary(edb));
    ASSERT_TRUE(store.openStore(edb));
    for (const char* name : {"a", "b", "c"}) {
        store.addRecord({name});
    }
    const std::vector<std::string> ids = idsOf(store);
    const std::int64_t stamp = store.lastMemoStamp();

    store.writeText(2, kFieldName, "renamed");
    EXPECT_EQ(store.lastMemoStamp(), stamp) << "a name is no memo";
    store.writeText(2, kFieldCode, "code");
    EXPECT_GT(store.memoStamp(2), stamp);
    EXPECT_EQ(store.memoStamp(3), 0);

    store.markDeleted(1);
    store.purgeDeleted();
    EXPECT_EQ(idsOf(store), (std::vector<std::string>{ids[1], ids[2]}));
    EXPECT_EQ(store.recordOfNodeId(ids[0]), 0);

    // A node brought in from elsewhere keeps its identifier; one in use elsewhere is refused.
    const std::string foreign = newNodeId();
    EXPECT_TRUE(store.setNodeId(1, foreign));
    EXPECT_FALSE(store.setNodeId(2, foreign));
    EXPECT_FALSE(store.setNodeId(2, "not an identifier"));
    store.closeStore();
    ASSERT_TRUE(store.openStore(edb));
    EXPECT_EQ(idsOf(store), (std::vector<std::string>{foreign, ids[2]}));
    EXPECT_GT(store.memoStamp(1), stamp);
}

}  // namespace
}  // namespace codelark::testing

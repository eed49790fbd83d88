// A checksum per memo text: bytes changed inside the memo file after they were written are
// found when the text is read, while the text is still given back; texts written by a program
// that keeps no checksums, or before the store had them, are not taken for damage.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "library/code_library.h"
#include "library/sqlite_statement.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// intact starts as true; readCheckedText sets it through a reference.
struct Read {
    std::string text;
    bool intact = true;
};

// A single readCheckedText call fills in both the text and the flag.
Read readChecked(RecordStore& store, int record, int field) {
    Read read;
    read.text = store.readCheckedText(record, field, read.intact);
    return read;
}

// Overwrites the first occurrence of `marker` in a file with bytes of the same length, the way
// a bad sector or a stray write would: below SQLite, which notices nothing.
void patchFile(const fs::path& file, std::string_view marker, std::string_view replacement) {
    // The replacement must be the same length, so the file keeps its size and every later byte
    // keeps its offset.
    ASSERT_EQ(marker.size(), replacement.size());
    std::string bytes = readFile(file);
    // Only the first occurrence changes. Any earlier copy of the marker in the file would take the
    // patch instead.
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << "marker not in " << file;
    bytes.replace(at, marker.size(), replacement);
    writeFile(file, bytes);
}

// A connection to the store's two files, as another program has it.
sqlite::Connection openDirectly(const fs::path& edb) {
    // Opened read-write, with the memo file attached as "memo", so queries name its tables memo.*.
    // Reads and writes here go to the files without RecordStore.
    sqlite::Connection db = sqlite::open(edb, sqlite::OpenMode::ReadWrite);
    sqlite::Statement(db.get(), "ATTACH DATABASE ?1 AS memo")
        .bindText(1, RecordStore::memoPathFor(edb).string())
        .run();
    return db;
}

class MemoChecksums : public ::testing::Test {
protected:
    // Record 1 gets its code and remark through addRecord; record 2 gets its code through
    // writeText, so both write paths are covered. The markers are ASCII, so patchFile can find
    // them among the file's bytes. The store is destroyed at the end of SetUp, before any test
    // patches a file.
    void SetUp() override {
        RecordStore store;
        TreeModel tree;
        ASSERT_TRUE(CodeLibrary(store, tree).createLibrary(edb));
        ASSERT_TRUE(store.openStore(edb));
        store.addRecord({"first", "0", "2", gb(".子程序 甲\r\nMARKER-ONE 返回 (1)"), "0",
                         gb("备注 REMARK-ONE")});
        store.addRecord({"second", "0", "2"});
        store.writeText(2, kFieldCode, gb(".子程序 乙\r\nMARKER-TWO"));
    }

    // dir is declared before edb, so it is built first; the initializer of edb needs it.
    TempDir dir;
    fs::path edb = dir / "Codelark.edb";
};

TEST_F(MemoChecksums, BytesChangedInTheFileAreFoundAndStillShown) {
    // Each damage below the database, in the code or the remark of the first record.
    const struct {
        const char* marker;
        const char* replacement;
        int damagedField;
    } cases[] = {
        {"MARKER-ONE", "MARKER-0NE", kFieldCode},
        {"MARKER-ONE", "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", kFieldCode},
        {"REMARK-ONE", "REMARK-ONf", kFieldRemark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker + std::string(" -> ") + c.replacement);
        // The undamaged bytes are saved here and written back at the end of the loop, so every
        // case starts from a clean file.
        const std::string original = readFile(RecordStore::memoPathFor(edb));
        patchFile(RecordStore::memoPathFor(edb), c.marker, c.replacement);
        RecordStore store;
        ASSERT_TRUE(store.openStore(edb));
        for (const int field : {kFieldCode, kFieldRemark}) {
            const Read first = readChecked(store, 1, field);
            // Only the patched field is flagged; the other field of the same record stays intact.
            EXPECT_EQ(first.intact, field != c.damagedField) << "field " << field;
            EXPECT_EQ(first.text, store.readText(1, field)) << "the damaged text is still given";
        }
        // The returned text holds the replacement bytes themselves.
        EXPECT_NE(readChecked(store, 1, c.damagedField).text.find(c.replacement),
                  std::string::npos);
        // Record 2 shares the file but is unaffected.
        EXPECT_TRUE(readChecked(store, 2, kFieldCode).intact);

        // A read-only open finds it too.
        store.closeStore();
        ASSERT_TRUE(store.openStore(edb, true));
        EXPECT_FALSE(readChecked(store, 1, c.damagedField).intact);
        store.closeStore();
        writeFile(RecordStore::memoPathFor(edb), original);
    }
}

TEST_F(MemoChecksums, AWrittenTextIsIntactAgainAndPurgeTakesItsChecksumAlong) {
    // MARKER-TWO is the code that SetUp wrote through writeText.
    patchFile(RecordStore::memoPathFor(edb), "MARKER-TWO", "MARKER-2WO");
    RecordStore store;
    ASSERT_TRUE(store.openStore(edb));
    EXPECT_FALSE(readChecked(store, 2, kFieldCode).intact);
    // Writing the text again stores a new checksum, so the same field reads as intact.
    store.writeText(2, kFieldCode, "rewritten");
    EXPECT_TRUE(readChecked(store, 2, kFieldCode).intact);

    store.markDeleted(1);
    // Purging record 1 takes its code and remark checksums away. Record 2 has only a code, so
    // exactly one row should remain.
    store.purgeDeleted();
    store.closeStore();
    sqlite::Connection db = openDirectly(edb);
    sqlite::Statement left(db.get(), "SELECT record, field FROM memo.codelark_memo_sums");
    std::vector<std::int64_t> records;
    while (left.step()) {
        records.push_back(left.columnInt(0));
    }
    EXPECT_EQ(records, (std::vector<std::int64_t>{2})) << "only the survivor's code is summed";
}

TEST_F(MemoChecksums, AnOlderProgramsWriteIsUncheckedNotDamaged) {
    {
        sqlite::Connection db = openDirectly(edb);
        // The test reads this f4 value back as record 1's code.
        ASSERT_TRUE(sqlite::Statement(db.get(), "UPDATE memo.memos SET f4 = ?1 WHERE id = 1")
                        .bindBlob(1, "written elsewhere")
                        .run());
        // last_insert_rowid() gives the id of the record just inserted, 3 after records 1 and 2.
        // The memo row uses that id, and the test reads record 3 below.
        ASSERT_TRUE(sqlite::exec(db.get(),
                                 "INSERT INTO records(deleted, f1, f2, f3, f5) "
                                 "VALUES(0, 'third', 0, 2, 0); "
                                 "INSERT INTO memo.memos(id, f4) VALUES(last_insert_rowid(), "
                                 "'added elsewhere')"));
    }
    RecordStore store;
    ASSERT_TRUE(store.openStore(edb));
    const Read rewritten = readChecked(store, 1, kFieldCode);
    EXPECT_EQ(rewritten.text, "written elsewhere");
    EXPECT_TRUE(rewritten.intact);
    // The remark was not touched by the direct writes, so it keeps its checksum.
    EXPECT_TRUE(readChecked(store, 1, kFieldRemark).intact) << "the remark keeps its checksum";
    EXPECT_TRUE(readChecked(store, 3, kFieldCode).intact);
    store.closeStore();
    // A patch made afterwards is still caught, so checking goes on for texts that keep a checksum.
    patchFile(RecordStore::memoPathFor(edb), "REMARK-ONE", "REMARK-ON3");
    ASSERT_TRUE(store.openStore(edb));
    EXPECT_FALSE(readChecked(store, 1, kFieldRemark).intact);
}

TEST_F(MemoChecksums, AStoreFromBeforeChecksumsGetsThemOnceForEveryText) {
    {
        // The store as a program before checksums left it.
        sqlite::Connection db = openDirectly(edb);
        // Drops the checksum table, its four triggers and the 'memo-checksums' marker.
        ASSERT_TRUE(sqlite::exec(db.get(),
                                 "DROP TABLE memo.codelark_memo_sums; "
                                 "DROP TRIGGER memo.codelark_memo_sums_added; "
                                 "DROP TRIGGER memo.codelark_memo_sums_removed; "
                                 "DROP TRIGGER memo.codelark_memo_sums_f4; "
                                 "DROP TRIGGER memo.codelark_memo_sums_f6; "
                                 "DELETE FROM codelark_migrations WHERE name = 'memo-checksums'"));
    }
    RecordStore store;
    // A read-only open leaves the store as it is. With no checksums stored, every text reads as
    // intact.
    ASSERT_TRUE(store.openStore(edb, true));
    EXPECT_TRUE(readChecked(store, 1, kFieldCode).intact) << "nothing to compare yet";
    store.closeStore();
    // A writable open and close computes the checksums once, for every existing text.
    ASSERT_TRUE(store.openStore(edb));
    store.closeStore();
    patchFile(RecordStore::memoPathFor(edb), "MARKER-ONE", "MARKER-on3");
    ASSERT_TRUE(store.openStore(edb));
    // The patch made after that is now detected. The untouched remark and record 2's code still
    // read as intact.
    EXPECT_FALSE(readChecked(store, 1, kFieldCode).intact);
    EXPECT_TRUE(readChecked(store, 1, kFieldRemark).intact);
    EXPECT_TRUE(readChecked(store, 2, kFieldCode).intact);
}

}  // namespace
}  // namespace codelark::testing

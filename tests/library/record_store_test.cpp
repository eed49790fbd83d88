/*
 * Exercises RecordStore, which keeps fielded records in a pair of SQLite files: the .edb and a
 * memo .edt beside it. Records are numbered from 1 and addressed by record and field number, with
 * fields numbered from 1 in testFields order. Values are written and read as text and converted to
 * the field's type. The fixture creates and opens a fresh store for each test, and reopen closes
 * and opens it again so a test can check what reached the files. The tests cover conversions, text
 * cutting, deletion marks and the purge, links, nesting transactions, read-only opening, and
 * refusing files that are not a store.
 */
#include "library/record_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::gb;
using testing::TempDir;

// These are field numbers as the store takes them, one more than the index in testFields, so 0 and
// 6 are out of range.
enum : int { kName = 1, kNumber = 2, kFlag = 3, kMemo = 4, kNote = 5 };

// Only the Text field has a length, 10 bytes; every other length is 0. Some names go through gb,
// as the tests' other text does.
std::vector<FieldSpec> testFields() {
    return {{gb("名称"), FieldType::Text, 10},
            {"number", FieldType::Integer, 0},
            {"flag", FieldType::Boolean, 0},
            {gb("代码"), FieldType::Memo, 0},
            {"note", FieldType::Memo, 0}};
}

using testing::readFile;
using testing::writeFile;

// SQLite's file change counter (header bytes 24..27): it moves with every commit that wrote.
std::uint32_t changeCounter(const std::filesystem::path& path) {
    const std::string bytes = readFile(path);
    std::uint32_t value = 0;
    // Reads bytes 24..27 big-endian. A file shorter than 28 bytes yields only the bytes it has,
    // and 0 if it has none of them.
    for (std::size_t i = 24; i < 28 && i < bytes.size(); ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// Each test gets a store that was created with testFields in a fresh directory and opened for
// writing. edt is the memo file that createStore makes beside edb.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // createStore leaves the store closed, so the open is a separate step.
        ASSERT_TRUE(store.createStore(edb, testFields()));
        ASSERT_TRUE(store.openStore(edb));
    }
    // Closing first makes later reads come from the files, not from anything the open store still
    // holds.
    void reopen(bool readOnly = false) {
        store.closeStore();
        ASSERT_TRUE(store.openStore(edb, readOnly));
    }

    TempDir dir;
    std::filesystem::path edb = dir / "Codelark.edb";
    std::filesystem::path edt = dir / "Codelark.edt";
    RecordStore store;
};

// A store that was never opened: each read returns its empty value, addRecord returns 0 as its
// record number, and the writes and the transaction must return without failing.
TEST(RecordStoreClosed, EveryOperationDoesNothing) {
    RecordStore store;
    EXPECT_EQ(store.recordCount(), 0);
    EXPECT_EQ(store.addRecord({"x"}), 0);
    store.writeText(1, 1, "x");
    store.markDeleted(1);
    store.purgeDeleted();
    store.clearStore();
    EXPECT_EQ(store.readText(1, 1), "");
    EXPECT_EQ(store.readInteger(1, 2), 0);
    EXPECT_FALSE(store.readBool(1, 3));
    EXPECT_FALSE(store.readLink(1).has_value());
    EXPECT_FALSE(store.isOpen());
    RecordStore::Transaction transaction(store);
    store.writeLink(1, {0, 0});
}

// createStore makes both files and leaves the store closed. When either file of the pair already
// exists, it refuses and writes neither file. The new store opens with no records and with the
// given fields.
TEST(RecordStoreCreate, MakesBothFilesEmptyAndNeverOverwrites) {
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    RecordStore store;
    ASSERT_TRUE(store.createStore(edb, testFields()));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(std::filesystem::exists(dir / "Codelark.edt"));

    // The second create must leave the existing .edb byte for byte as it was.
    const std::string before = readFile(edb);
    EXPECT_FALSE(store.createStore(edb, testFields()));
    EXPECT_EQ(readFile(edb), before);

    // A lone ".edt" is not overwritten either.
    const auto other = dir / "Other.edb";
    // Only the memo half of the pair exists here, and that is enough to refuse; the .edb is not
    // made either.
    writeFile(dir / "Other.edt", "memo");
    EXPECT_FALSE(store.createStore(other, testFields()));
    EXPECT_EQ(readFile(dir / "Other.edt"), "memo");
    EXPECT_FALSE(std::filesystem::exists(other));

    ASSERT_TRUE(store.openStore(edb));
    EXPECT_EQ(store.recordCount(), 0);
    ASSERT_EQ(store.fields().size(), 5u);
    EXPECT_EQ(store.fields()[0].name, gb("名称"));
    EXPECT_EQ(store.fields()[0].textLength, 10);
    EXPECT_EQ(store.fields()[3].type, FieldType::Memo);
}

// A failed create makes no directories along the way.
TEST(RecordStoreCreate, FailsInAMissingDirectory) {
    TempDir dir;
    RecordStore store;
    EXPECT_FALSE(store.createStore(dir / "missing" / "Codelark.edb", testFields()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(RecordStoreTest, AddRecordFillsTheFirstFieldsAndDefaultsTheRest) {
    // Values fill fields in order, and addRecord returns the new record's number. Fields left out
    // take their type's default, which reads back as "0", the false text, or empty.
    EXPECT_EQ(store.addRecord({"a", "42", gb("真"), gb("代码文本")}), 1);
    EXPECT_EQ(store.addRecord({"b"}), 2);
    EXPECT_EQ(store.recordCount(), 2);

    EXPECT_EQ(store.readText(1, kName), "a");
    EXPECT_EQ(store.readText(1, kNumber), "42");
    EXPECT_EQ(store.readInteger(1, kNumber), 42);
    EXPECT_EQ(store.readText(1, kFlag), gb("真"));
    EXPECT_TRUE(store.readBool(1, kFlag));
    EXPECT_EQ(store.readText(1, kMemo), gb("代码文本"));
    EXPECT_EQ(store.readText(1, kNote), "");

    EXPECT_EQ(store.readText(2, kNumber), "0");
    EXPECT_EQ(store.readText(2, kFlag), gb("假"));
    EXPECT_EQ(store.readText(2, kMemo), "");

    reopen();
    EXPECT_EQ(store.readText(1, kMemo), gb("代码文本"));
    EXPECT_EQ(store.readInteger(1, kNumber), 42);
}

TEST_F(RecordStoreTest, ValuesConvertBetweenTextAndFieldTypes) {
    // An empty list adds a record holding only defaults.
    store.addRecord({});
    struct Case {
        int field;
        std::string written;
        std::string read;
    };
    // Integers are read past leading blanks and an optional sign, up to the first non-digit, then
    // clamped to the 32-bit range. A Boolean field stores true only for the exact true text;
    // anything else, even with a trailing blank, stores as false. Memo text keeps embedded zero
    // bytes.
    const Case cases[] = {
        {kNumber, "  -17.9abc", "-17"},
        {kNumber, "abc", "0"},
        {kNumber, "99999999999", "2147483647"},
        {kFlag, gb("真"), gb("真")},
        {kFlag, "true", gb("假")},
        {kFlag, gb("真 "), gb("假")},
        {kName, "", ""},
        {kMemo, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        store.writeText(1, c.field, c.written);
        EXPECT_EQ(store.readText(1, c.field), c.read) << c.written;
    }
    // An integer or Boolean written to a Text field is stored as its text form. Writing 5 to a
    // Boolean field reads back as 1, and an Integer field clamps -5000000000 to the smallest
    // 32-bit value.
    store.writeInteger(1, kName, 123);
    EXPECT_EQ(store.readText(1, kName), "123");
    EXPECT_EQ(store.readInteger(1, kName), 123);
    store.writeBool(1, kName, true);
    EXPECT_TRUE(store.readBool(1, kName));
    store.writeInteger(1, kFlag, 5);
    EXPECT_EQ(store.readInteger(1, kFlag), 1);
    store.writeInteger(1, kNumber, -5000000000LL);
    EXPECT_EQ(store.readInteger(1, kNumber), -2147483648LL);
}

TEST_F(RecordStoreTest, LongTextIsCutAtACharacterBoundary) {
    struct Case {
        std::string written;
        std::string kept;
    };
    // The Name field keeps 10 bytes, and each gb character here takes two bytes. "a" plus four
    // characters makes 9 bytes and fits; "abc" plus four would make 11, so the last character is
    // dropped whole rather than cut in half.
    const Case cases[] = {
        {"0123456789ABC", "0123456789"},
        {"a" + gb("中文字符"), "a" + gb("中文字符")},    // 9 bytes fit
        {"abc" + gb("中文字符"), "abc" + gb("中文字")},  // the fourth would be cut in half
        {"abcdefghi" + gb("中"), "abcdefghi"},
    };
    store.addRecord({});
    for (const Case& c : cases) {
        store.writeText(1, kName, c.written);
        EXPECT_EQ(store.readText(1, kName), c.kept);
        // addRecord cuts long text the same way writeText does, and each added record takes the
        // next number.
        const int added = store.addRecord({c.written});
        EXPECT_EQ(added, store.recordCount());
        EXPECT_EQ(store.readText(added, kName), c.kept);
    }
    reopen();
    // Record 4 was added for the third case (1 was the rewritten record, then 2, 3 and 4), so the
    // cut text reached the file.
    EXPECT_EQ(store.readText(4, kName), "abc" + gb("中文字"));
}

TEST_F(RecordStoreTest, NumberOutOfRangeReadsNothingAndTakesNoWrites) {
    store.addRecord({"a"});
    // Number 0, a negative number and numbers past recordCount all read as empty values, and
    // writes or deletion marks sent to them change nothing.
    for (const int number : {0, -1, 2, 1000}) {
        EXPECT_EQ(store.readInteger(number, kNumber), 0);
        EXPECT_FALSE(store.readBool(number, kFlag));
        EXPECT_EQ(store.readText(number, kName), "");
        store.writeText(number, kName, "changed");
        store.markDeleted(number);
    }
    EXPECT_EQ(store.readText(1, kName), "a");
    EXPECT_FALSE(store.isDeleted(1));
    // Field numbers 0 and 6 behave the same way: they read empty and take no write.
    EXPECT_EQ(store.readText(1, 0), "");
    EXPECT_EQ(store.readText(1, 6), "");
    store.writeText(1, 6, "x");
}

TEST_F(RecordStoreTest, MarkedRecordsKeepTheirNumbersUntilThePurge) {
    for (const char* name : {"a", "b", "c", "d"}) {
        store.addRecord({name, "", "", std::string("code ") + name});
    }
    // markDeleted only flags a record: the count, the number and the values stay, across a reopen
    // too.
    store.markDeleted(2);
    store.markDeleted(4);
    EXPECT_EQ(store.recordCount(), 4);
    EXPECT_TRUE(store.isDeleted(2));
    EXPECT_EQ(store.readText(2, kName), "b");

    reopen();
    EXPECT_TRUE(store.isDeleted(2));
    EXPECT_EQ(store.recordCount(), 4);
    // The purge removes flagged records and closes the gaps. Of a, b, c and d with 2 and 4
    // flagged, a stays 1 and c moves from 3 to 2 with its memo.
    store.purgeDeleted();
    ASSERT_EQ(store.recordCount(), 2);
    EXPECT_EQ(store.readText(1, kName), "a");
    EXPECT_EQ(store.readText(2, kName), "c");
    EXPECT_EQ(store.readText(2, kMemo), "code c");
    EXPECT_FALSE(store.isDeleted(2));

    reopen();
    ASSERT_EQ(store.recordCount(), 2);
    EXPECT_EQ(store.readText(1, kMemo), "code a");
    // New records follow the survivors; a purged record's memo does not come back with them.
    EXPECT_EQ(store.addRecord({"e"}), 3);
    EXPECT_EQ(store.readText(3, kMemo), "");
}

TEST_F(RecordStoreTest, ClearRemovesEverything) {
    store.addRecord({"a", "1", "", "memo"});
    store.addRecord({"b"});
    // clearStore empties the memo file too: the new record 1 below has no memo left over from the
    // old record 1.
    store.clearStore();
    EXPECT_EQ(store.recordCount(), 0);
    EXPECT_EQ(store.readText(1, kName), "");
    reopen();
    EXPECT_EQ(store.recordCount(), 0);
    EXPECT_EQ(store.addRecord({"c"}), 1);
    EXPECT_EQ(store.readText(1, kMemo), "");
}

TEST_F(RecordStoreTest, LinksFollowRecordsThroughThePurge) {
    for (int i = 0; i < 4; ++i) {
        store.addRecord({});
    }
    // A record that never had a link written reads as no value.
    EXPECT_FALSE(store.readLink(1).has_value());
    // The first member of a link is a record number, and the purge renumbers it. 0 is kept as it
    // is, a link to a removed record becomes -1, and a number beyond the records is stored as -1
    // at once. The second member is kept unchanged.
    store.writeLink(3, {4, 7});
    store.writeLink(4, {1, 2});
    store.writeLink(2, {0, 0});
    EXPECT_EQ(store.readLink(3), (RecordLink{4, 7}));
    store.markDeleted(1);
    EXPECT_EQ(store.readLink(4), (RecordLink{1, 2}));  // a marked parent still exists
    store.purgeDeleted();
    // Old 2, 3, 4 are now 1, 2, 3; the link to the purged record says so.
    EXPECT_EQ(store.readLink(1), (RecordLink{0, 0}));
    EXPECT_EQ(store.readLink(2), (RecordLink{3, 7}));
    EXPECT_EQ(store.readLink(3), (RecordLink{-1, 2}));
    reopen();
    EXPECT_EQ(store.readLink(2), (RecordLink{3, 7}));
    store.writeLink(2, {99, 1});
    EXPECT_EQ(store.readLink(2), (RecordLink{-1, 1}));
}

TEST_F(RecordStoreTest, WritingTheValueAFieldHasWritesNothing) {
    store.addRecord({"a", "1", gb("真"), "memo"});
    store.writeLink(1, {0, 3});
    // A write that leaves the stored value unchanged makes no commit. Below, only two writes
    // change anything: the cut name "a012345678" replacing "a", and the first markDeleted. Each of
    // them moves the counter by exactly one.
    const std::uint32_t edbCounter = changeCounter(edb);
    const std::uint32_t edtCounter = changeCounter(edt);
    store.writeText(1, kName, "a");
    store.writeText(1, kName, "a0123456789");  // cut down to what is stored: "a012345678"
    store.writeText(1, kName, "a012345678");
    const std::uint32_t afterCut = changeCounter(edb);
    EXPECT_EQ(afterCut, edbCounter + 1);
    store.writeInteger(1, kNumber, 1);
    // "1.5" converts to 1, which the field already holds.
    store.writeText(1, kNumber, "1.5");
    store.writeBool(1, kFlag, true);
    store.writeText(1, kMemo, "memo");
    store.writeLink(1, {0, 3});
    store.markDeleted(1);
    const std::uint32_t afterMark = changeCounter(edb);
    store.markDeleted(1);
    EXPECT_EQ(changeCounter(edb), afterMark);
    EXPECT_EQ(afterMark, afterCut + 1);
    // The two writes that changed something are two commits, each of which stamps both files
    // (library/file_pairing.h); the unchanged memo wrote nothing.
    EXPECT_EQ(changeCounter(edt), edtCounter + 2);
}

TEST_F(RecordStoreTest, TransactionCommitsOnceWhenTheOutermostEnds) {
    store.addRecord({"a", "", "", "old"});
    RecordStore observer;
    {
        // Transactions nest. Writes made inside any of them stay invisible to another open of the
        // files until the outermost one ends, while the writing store reads its own changes.
        RecordStore::Transaction outer(store);
        {
            RecordStore::Transaction inner(store);
            store.writeText(1, kName, "b");
            store.writeText(1, kMemo, "new");
            store.addRecord({"c", "", "", "third"});
        }
        // Still inside: another reader sees the files as they were.
        ASSERT_TRUE(observer.openStore(edb, true));
        EXPECT_EQ(observer.recordCount(), 1);
        EXPECT_EQ(observer.readText(1, kName), "a");
        EXPECT_EQ(observer.readText(1, kMemo), "old");
        observer.closeStore();
        EXPECT_EQ(store.readText(2, kMemo), "third");  // the writer sees its own writes
    }
    ASSERT_TRUE(observer.openStore(edb, true));
    EXPECT_EQ(observer.recordCount(), 2);
    EXPECT_EQ(observer.readText(1, kName), "b");
    EXPECT_EQ(observer.readText(1, kMemo), "new");
}

TEST_F(RecordStoreTest, ReadOnlyStoreWritesNothing) {
    store.addRecord({"a", "1", "", "memo"});
    store.markDeleted(1);
    store.addRecord({"b"});
    store.closeStore();
    const std::string edbBefore = readFile(edb);
    const std::string edtBefore = readFile(edt);
    // In a read-only open, every kind of change is refused, purge and clear included, and reads
    // still work. addRecord returns 0, no link is stored, and both files stay byte for byte the
    // same.
    ASSERT_TRUE(store.openStore(edb, true));
    EXPECT_TRUE(store.isReadOnly());
    store.purgeDeleted();
    EXPECT_EQ(store.recordCount(), 2);
    EXPECT_TRUE(store.isDeleted(1));
    store.writeText(2, kName, "changed");
    EXPECT_EQ(store.readText(2, kName), "b");
    EXPECT_EQ(store.addRecord({"c"}), 0);
    store.writeLink(2, {0, 1});
    EXPECT_FALSE(store.readLink(2).has_value());
    store.clearStore();
    EXPECT_EQ(store.recordCount(), 2);
    store.closeStore();
    EXPECT_EQ(readFile(edb), edbBefore);
    EXPECT_EQ(readFile(edt), edtBefore);
}

// Files that are not a store of ours: open fails and leaves every byte where it was.
TEST(RecordStoreOpen, RefusesWhatIsNotAStoreAndChangesNothing) {
    // Each case spoils a freshly created pair, then expects open to fail with the named error, for
    // writing and read-only alike. Both files must stay unchanged, and no extra file may appear in
    // the directory. The write-ahead-log case sets the header's version bytes so that the file
    // presents itself as a database in that mode.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& edb, const std::filesystem::path& edt)>
            spoil;
        StoreOpenError error = StoreOpenError::NotAStore;
    };
    const std::vector<Case> cases = {
        {"garbage", [](auto& edb, auto&) { writeFile(edb, "not a database at all, just text"); }},
        {"empty", [](auto& edb, auto&) { writeFile(edb, ""); }},
        {"zeroed", [](auto& edb, auto&) { writeFile(edb, std::string(8192, '\0')); }},
        {"truncated",
         [](auto& edb, auto&) {
             const std::string bytes = readFile(edb);
             writeFile(edb, bytes.substr(0, 100));
         }},
        {"memo missing", [](auto&, auto& edt) { std::filesystem::remove(edt); },
         StoreOpenError::MemoMissing},
        {"memo garbage", [](auto&, auto& edt) { writeFile(edt, std::string(4096, 'x')); }},
        {"swapped",
         [](auto& edb, auto& edt) {
             const std::string a = readFile(edb);
             writeFile(edb, readFile(edt));
             writeFile(edt, a);
         }},
        {"write-ahead log",
         [](auto& edb, auto&) {
             std::string bytes = readFile(edb);
             bytes[18] = 2;
             bytes[19] = 2;
             writeFile(edb, bytes);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto edb = dir / "Codelark.edb";
        const auto edt = dir / "Codelark.edt";
        RecordStore store;
        ASSERT_TRUE(store.createStore(edb, testFields()));
        c.spoil(edb, edt);
        const std::string edbBefore = readFile(edb);
        const std::string edtBefore = readFile(edt);
        // A failed open leaves the store closed with no records, whichever mode was asked for.
        for (const bool readOnly : {false, true}) {
            EXPECT_FALSE(store.openStore(edb, readOnly)) << c.name;
            EXPECT_EQ(store.lastOpenError(), c.error) << c.name;
            EXPECT_FALSE(store.isOpen());
            EXPECT_EQ(store.recordCount(), 0);
        }
        EXPECT_EQ(readFile(edb), edbBefore) << c.name;
        EXPECT_EQ(readFile(edt), edtBefore) << c.name;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        // At most the two files of the pair may remain: no journal, log or other leftover.
        EXPECT_LE(names.size(), 2u) << c.name << ": " << names.back();
    }
}

// Two mismatches. b.edb is a foreign SQLite database beside a valid memo file, and c.edb is a
// valid store whose memo file is that foreign database. Both give NotAStore and stay unchanged; a
// file that does not exist gives Missing.
TEST(RecordStoreOpen, AnotherSqliteDatabaseIsNotAStore) {
    TempDir dir;
    RecordStore store;
    ASSERT_TRUE(store.createStore(dir / "a.edb", testFields()));
    // A database of someone else's: same file format, other tables.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "b.edb").string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::filesystem::copy_file(dir / "a.edt", dir / "b.edt");
    std::filesystem::copy_file(dir / "b.edb", dir / "c.edt");
    std::filesystem::copy_file(dir / "a.edb", dir / "c.edb");
    for (const char* name : {"b.edb", "c.edb"}) {
        const std::string before = readFile(dir / name);
        EXPECT_FALSE(store.openStore(dir / name)) << name;
        EXPECT_EQ(store.lastOpenError(), StoreOpenError::NotAStore) << name;
        EXPECT_EQ(readFile(dir / name), before);
    }
    EXPECT_FALSE(store.openStore(dir / "missing.edb"));
    EXPECT_EQ(store.lastOpenError(), StoreOpenError::Missing);
    EXPECT_TRUE(store.openStore(dir / "a.edb"));
}

// The folder name holds a space, %20, #, ?, =, & and non-ASCII bytes, all of which mean something
// in a SQLite URI. Create, write and read-only open must still work and put nothing beside the two
// files or outside the folder.
TEST(RecordStoreOpen, PathsWithCharactersThatMeanSomethingInAUri) {
    TempDir dir;
    const std::filesystem::path folder = dir / "a b%20c#d?mode=ro&x=1 \xE4\xB8\xAD\xE6\x96\x87";
    std::filesystem::create_directory(folder);
    const auto edb = folder / "Codelark.edb";
    RecordStore store;
    ASSERT_TRUE(store.createStore(edb, testFields()));
    ASSERT_TRUE(store.openStore(edb));
    store.addRecord({"a", "1", "", "memo"});
    store.closeStore();
    ASSERT_TRUE(store.openStore(edb, true));
    EXPECT_EQ(store.readText(1, kMemo), "memo");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Codelark.edb", "Codelark.edt"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Opening a second store replaces the first. A failed open then leaves the store closed, not back
// on the earlier file.
TEST_F(RecordStoreTest, OpeningAnotherStoreClosesTheFirst) {
    store.addRecord({"a"});
    const auto second = dir / "Second.edb";
    ASSERT_TRUE(store.createStore(second, testFields()));
    ASSERT_TRUE(store.openStore(second));
    EXPECT_EQ(store.recordCount(), 0);
    EXPECT_EQ(store.path(), second);
    EXPECT_FALSE(store.openStore(dir / "nothing.edb"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.recordCount(), 0);
}

}  // namespace
}  // namespace codelark

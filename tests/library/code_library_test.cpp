/*
 * Tests CodeLibrary, which keeps a RecordStore (the .edb file and its .edt memo file) and a
 * TreeModel in step. Each item's value is its record number, and each record's six fields hold the
 * name, the parent position "上级", the image, the code, the expanded flag and the remark. A load
 * places items by the hidden links that loads and commands write, and by the "上级" positions in
 * stores written without them; the load also writes links for the records it places. A
 * CodeLibrary::Command brings the links in line with the tree when it ends, and syncParentLinks
 * and writePendingParentPositions rewrite "上级" to current item indexes, possibly in bounded
 * passes.
 */
#include "library/code_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "library/node_kind.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

using testing::gb;
using testing::Library;
using testing::TempDir;

using testing::readFile;
using testing::writeFile;

// (record number, level) of every item after the root, in display order.
using Shape = std::vector<std::pair<int, int>>;

// Skips the root (item 0). Top-level items are at level 2, as the deep-chain test shows with level
// kDepth + 1 for item kDepth.
Shape shapeOf(const TreeModel& tree) {
    Shape shape;
    for (int i = 1; i < tree.count(); ++i) {
        shape.emplace_back(tree.value(i), tree.level(i));
    }
    return shape;
}

class CodeLibraryTest : public ::testing::Test {
protected:
    // Records written straight into the store, as an older program left them: no hidden links.
    void writeRecords(const std::vector<std::vector<std::string>>& records) {
        RecordStore store;
        ASSERT_TRUE(store.openStore(edb));
        for (const auto& values : records) {
            store.addRecord(values);
        }
    }
    // A failed ASSERT here ends only this helper, not the calling test.
    void open() { ASSERT_TRUE(lib.library.openLibrary(edb)); }

    // dir must be declared before edb, whose initializer uses it, because members are built in
    // declaration order.
    TempDir dir;
    std::filesystem::path edb = dir / "Codelark.edb";
    Library lib;

    // Each test starts from a freshly created, empty library at edb. Tests that need the loaded
    // tree call open().
    void SetUp() override { ASSERT_TRUE(lib.library.createLibrary(edb)); }
};

TEST_F(CodeLibraryTest, CreatesTheSixFieldsInOrder) {
    open();
    const auto& fields = lib.store.fields();
    ASSERT_EQ(fields.size(), 6u);
    const std::pair<const char*, FieldType> expected[] = {
        {"名称", FieldType::Text}, {"上级", FieldType::Integer}, {"图标", FieldType::Integer},
        {"代码", FieldType::Memo}, {"展开", FieldType::Boolean}, {"备注", FieldType::Memo}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(fields[i].name, gb(expected[i].first));
        EXPECT_EQ(fields[i].type, expected[i].second);
    }
    // The name field holds at most 100 bytes. A second createLibrary on an existing store fails
    // rather than replacing it.
    EXPECT_EQ(fields[0].textLength, 100);
    EXPECT_FALSE(lib.library.createLibrary(edb));
}

TEST_F(CodeLibraryTest, AnEmptyLibraryShowsOnlyTheRoot) {
    open();
    ASSERT_EQ(lib.tree.count(), 1);
    // The root item has no record: its value is 0, its image is 0, and it starts expanded.
    EXPECT_EQ(lib.tree.text(0), rootItemText());
    EXPECT_EQ(lib.tree.text(0), gb("易语言代码"));
    EXPECT_EQ(lib.tree.image(0), 0);
    EXPECT_EQ(lib.tree.value(0), 0);
    EXPECT_TRUE(lib.tree.isExpanded(0));
}

TEST_F(CodeLibraryTest, OpenLibraryOnAMissingStoreLeavesTheTree) {
    open();
    lib.library.addNode(0, "kept", kFolder);
    // Neither a missing file nor a file that is not a store replaces the loaded tree, so the added
    // item stays.
    EXPECT_FALSE(lib.library.openLibrary(dir / "none.edb"));
    EXPECT_EQ(lib.tree.count(), 2);
    writeFile(dir / "bad.edb", "bad");
    EXPECT_FALSE(lib.library.openLibrary(dir / "bad.edb"));
    EXPECT_EQ(lib.tree.count(), 2);
    // A closed store loads as the root alone.
    EXPECT_FALSE(lib.store.isOpen());
    // A failed open leaves the store closed, and loading from a closed store gives the root alone.
    lib.library.loadTree();
    EXPECT_EQ(lib.tree.count(), 1);
}

// "上级" is read against the items loaded so far, in record order.
TEST_F(CodeLibraryTest, LoadTreeReadsParentPositionsAndHangsBadOnesUnderTheRoot) {
    struct Case {
        const char* name;
        std::vector<const char*> parents;
        Shape shape;
    };
    // A position counts only the items loaded so far, so a value below 0 or not below that count
    // goes under the root. In "negative and too far", record 2's "5" exceeds the two items then
    // loaded. Record 4's "3" names record 2, which record 3 has pushed to item 3. Huge, negative
    // and non-numeric values also fall back to the root.
    const std::vector<Case> cases = {
        {"in pre-order", {"0", "1", "2", "1", "0"}, {{1, 2}, {2, 3}, {3, 4}, {4, 3}, {5, 2}}},
        // Record 3 goes under record 1, so position 2 then names record 3, not record 2.
        {"shifted", {"0", "0", "1", "2"}, {{1, 2}, {3, 3}, {4, 4}, {2, 2}}},
        {"negative and too far", {"-1", "5", "1", "3"}, {{1, 2}, {3, 3}, {2, 2}, {4, 3}}},
        {"one past the last item", {"1", "2"}, {{1, 2}, {2, 2}}},
        {"extremes", {"2147483647", "-2147483648", "abc"}, {{1, 2}, {2, 2}, {3, 2}}},
        {"self", {"0", "2"}, {{1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own directory and library, so no records carry over from one case to
        // the next.
        TempDir caseDir;
        const auto path = caseDir / "Codelark.edb";
        Library library;
        ASSERT_TRUE(library.library.createLibrary(path));
        {
            RecordStore store;
            ASSERT_TRUE(store.openStore(path));
            for (const char* parent : c.parents) {
                store.addRecord({"n", parent, "0"});
            }
        }
        ASSERT_TRUE(library.library.openLibrary(path));
        EXPECT_EQ(shapeOf(library.tree), c.shape) << c.name;
    }
}

// Pastes of CR LF text once stored names with the CR; the record keeps it, the label does not.
TEST_F(CodeLibraryTest, ALineEndStoredInANameIsNotShown) {
    writeRecords({{gb("程序集1\r"), "0", "1"},
                  {gb("甲\r\n"), "1", "2"},
                  {"a\rb", "0", "2"},
                  {"plain", "0", "2"}});
    open();
    // The root and all four records are shown. "a\rb" shows as "a", so a label stops at its first
    // line-end character, not only at a trailing one.
    ASSERT_EQ(lib.tree.count(), 5);
    EXPECT_EQ(lib.tree.text(1), gb("程序集1"));
    EXPECT_EQ(lib.tree.text(2), gb("甲"));
    EXPECT_EQ(lib.tree.text(3), "a");
    EXPECT_EQ(lib.tree.text(4), "plain");
    EXPECT_EQ(lib.library.readItemField(1, kFieldName), gb("程序集1\r"));
}

TEST_F(CodeLibraryTest, LoadTreeExpandsTheRecordsMarkedExpandedEvenWhenLaterItemsComeFirst) {
    const std::string yes = gb("真");
    const std::string no = gb("假");
    writeRecords({{"a", "0", "0", "", no},
                  {"b", "0", "0", "", yes},  // position 2 when added, 3 once c is in
                  {"c", "1", "0", "", no},
                  {"d", "3", "2", "", no}});
    open();
    // The expanded flag follows the record, so item 3 (b) is open and item 2 (c) is not.
    ASSERT_EQ(shapeOf(lib.tree), (Shape{{1, 2}, {3, 3}, {2, 2}, {4, 3}}));
    EXPECT_TRUE(lib.tree.isExpanded(0));
    EXPECT_FALSE(lib.tree.isExpanded(1));
    EXPECT_FALSE(lib.tree.isExpanded(2));
    EXPECT_TRUE(lib.tree.isExpanded(3));
    EXPECT_EQ(lib.tree.text(4), "d");
    EXPECT_EQ(lib.tree.image(4), 2);
}

TEST_F(CodeLibraryTest, AfterALoadByParentPositionsTheLinksCarryTheTree) {
    writeRecords({{"a", "0", "0"}, {"b", "0", "0"}, {"c", "1", "2"}, {"d", "2", "2"}});
    open();
    const Shape shape = shapeOf(lib.tree);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_TRUE(lib.store.readLink(r).has_value());
    }
    // The store is closed so that a separate RecordStore can open the same file.
    lib.store.closeStore();
    {
        // Spoil every "上级": the links alone bring the tree back.
        RecordStore store;
        ASSERT_TRUE(store.openStore(edb));
        for (int r = 1; r <= 4; ++r) {
            // Records 1 to 4 get 3, 2, 1 and 0. Read as positions, these would leave d under the
            // root instead of under b.
            store.writeInteger(r, kFieldParent, 4 - r);
        }
    }
    open();
    EXPECT_EQ(shapeOf(lib.tree), shape);
}

TEST_F(CodeLibraryTest, LinksInACycleOrToAMissingParentEndUpUnderTheRoot) {
    // Nine records with a name only. Their links are set below as {parent record, order}.
    writeRecords({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}});
    {
        RecordStore store;
        ASSERT_TRUE(store.openStore(edb));
        store.writeLink(1, {2, 0});  // 1 and 2: a cycle
        store.writeLink(2, {1, 0});
        store.writeLink(3, {99, 4});  // no such record
        store.writeLink(4, {3, 5});
        store.writeLink(5, {3, 1});  // before 4 among 3's children
        store.writeLink(6, {6, 2});  // its own parent
        store.writeLink(7, {0, 3});
        store.writeLink(8, {7, 0});  // 7 is deleted below
        store.writeLink(9, {4, 0});  // below 4, below 3
        store.markDeleted(7);
    }
    open();
    // Purged: records 8 and 9 became 7 and 8. Root children by order, then record number.
    EXPECT_EQ(shapeOf(lib.tree),
              (Shape{{1, 2}, {2, 2}, {7, 2}, {6, 2}, {3, 2}, {5, 3}, {4, 3}, {8, 4}}));
    // Record 8 lost its parent to the purge. As the new record 7, it sits under the root with
    // order 0, next to records 1 and 2. The root and eight records remain.
    EXPECT_EQ(lib.tree.count(), 9);
}

TEST_F(CodeLibraryTest, ADeepChainOfFoldersLoadsBothWays) {
    // Each record's "上级" is the previous record's position, k - 1. This is also its item index,
    // since every folder holds just one child.
    constexpr int kDepth = 20000;
    {
        RecordStore store;
        ASSERT_TRUE(store.openStore(edb));
        RecordStore::Transaction transaction(store);
        for (int k = 1; k <= kDepth; ++k) {
            store.addRecord({"f", std::to_string(k - 1), "0"});
        }
    }
    for (int load = 0; load < 2; ++load) {  // by "上级", then by the links written meanwhile
        open();
        ASSERT_EQ(lib.tree.count(), kDepth + 1);
        // Item kDepth is the deepest record, at level kDepth + 1, and folder 1 holds every other
        // record below it.
        EXPECT_EQ(lib.tree.level(kDepth), kDepth + 1);
        EXPECT_EQ(lib.tree.value(kDepth), kDepth);
        EXPECT_EQ(lib.library.descendantCount(1), kDepth - 1);
    }
}

TEST_F(CodeLibraryTest, DescendantCount) {
    open();
    // root, A(folder){ a1, B(folder){ b1 }, a2 }, C, D(folder, empty)
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(1, "a1", kSubroutine);
    const int b = lib.tree.indexOf(lib.library.addNode(1, "B", kFolder));
    lib.library.addNode(b, "b1", kSubroutine);
    lib.library.addNode(1, "a2", kSubroutine);
    lib.library.addNode(0, "C", kSubroutine);
    lib.library.addNode(0, "D", kFolder);
    ASSERT_EQ(lib.tree.count(), 8);
    // The items are 0 root, 1 A, 2 a1, 3 B, 4 b1, 5 a2, 6 C, 7 D, because a2 goes after B's
    // subtree. Negative indexes give -1, and the index one past the end gives 0. A counts a1, B,
    // b1 and a2, and the root counts all seven.
    const std::pair<int, int> cases[] = {
        {-1, -1}, {0, 7}, {1, 4}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {-5, -1},
    };
    for (const auto& [index, count] : cases) {
        EXPECT_EQ(lib.library.descendantCount(index), count) << index;
    }
    lib.tree.clear();
    lib.tree.addRoot(rootItemText(), 0);
    EXPECT_EQ(lib.library.descendantCount(0), 0);
}

TEST_F(CodeLibraryTest, AddNodeWritesTheRecordAndNameIsCutOnlyInTheStore) {
    open();
    const std::string longName = gb("很长的名字") + std::string(95, 'x');  // 105 bytes
    const TreeNode* folder = lib.library.addNode(0, "F", kFolder);
    const TreeNode* node = lib.library.addNode(1, longName, kDllCommand, "code\r\n");
    ASSERT_NE(node, nullptr);
    // The new record is 2, after the folder's record 1. Its item index is also 2 because it is the
    // folder's first child.
    EXPECT_EQ(node->value, 2);
    EXPECT_EQ(node->parent, folder);
    EXPECT_EQ(node->text, longName);
    EXPECT_EQ(lib.library.recordOf(2), 2);
    EXPECT_EQ(lib.library.recordOf(0), 0);
    // The store cuts the name to the field's 100 bytes (ten bytes of Chinese and 90 x's), while
    // the item shows the whole name until the next load. The kind kDllCommand is stored as "3",
    // and a new item is stored collapsed.
    EXPECT_EQ(lib.library.readItemField(2, kFieldName), longName.substr(0, 100));
    EXPECT_EQ(lib.library.readItemField(2, kFieldParent), "1");
    EXPECT_EQ(lib.library.readItemField(2, kFieldKind), "3");
    EXPECT_EQ(lib.library.readItemField(2, kFieldCode), "code\r\n");
    EXPECT_EQ(lib.library.readItemField(2, kFieldExpanded), gb("假"));
    EXPECT_EQ(lib.library.readItemField(0, kFieldName), "");
    EXPECT_EQ(lib.library.addNode(99, "x", 0), nullptr);
    open();
    EXPECT_EQ(lib.tree.text(2), longName.substr(0, 100));
}

TEST_F(CodeLibraryTest, ExpandingAndCollapsingIsStoredAtOnce) {
    open();
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(1, "a", kFolder);
    lib.tree.setExpanded(2, true);
    lib.tree.setExpanded(1, true);
    lib.tree.setExpanded(1, false);
    lib.tree.setExpanded(0, false);  // the root's state is not stored
    EXPECT_EQ(lib.library.readItemField(1, kFieldExpanded), gb("假"));
    EXPECT_EQ(lib.library.readItemField(2, kFieldExpanded), gb("真"));
    open();
    EXPECT_FALSE(lib.tree.isExpanded(1));
    EXPECT_TRUE(lib.tree.isExpanded(2));
    // The root comes back expanded although it was collapsed, since its state has no record.
    EXPECT_TRUE(lib.tree.isExpanded(0));
    // Selecting an item inside a collapsed folder opens the folder, and that is stored too.
    lib.tree.select(2);
    EXPECT_EQ(lib.library.readItemField(1, kFieldExpanded), gb("真"));
}

TEST_F(CodeLibraryTest, SyncParentLinksWritesEachParentsItemIndex) {
    open();
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(0, "B", kFolder);
    lib.library.addNode(2, "b", kSubroutine);  // record 3 under B
    lib.library.addNode(1, "a", kSubroutine);  // record 4 under A: B and b move down
    // Before the pass "上级" holds the positions of the moment each node was made.
    EXPECT_EQ(lib.library.readItemField(4, kFieldParent), "2");
    lib.library.syncParentLinks();
    // Item 2 is a (record 4) under A. Item 4 is b (record 3) under B, which is now item 3. The
    // sync writes these current parent indexes.
    const std::pair<int, const char*> expected[] = {{1, "0"}, {2, "1"}, {3, "0"}, {4, "3"}};
    for (const auto& [index, parent] : expected) {
        EXPECT_EQ(lib.library.readItemField(index, kFieldParent), parent) << index;
    }
}

TEST_F(CodeLibraryTest, ABoundedPassLeavesTheRestOfTheParentPositionsForLater) {
    open();
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(1, "a", kSubroutine);
    // After the loop the items are A 1, a 2, then F0 to F3 at 3, 5, 7 and 9, each followed by its
    // f.
    for (int i = 0; i < 4; ++i) {
        lib.library.addNode(0, "F" + std::to_string(i), kFolder);
        lib.library.addNode(3 + 2 * i, "f", kSubroutine);
    }
    lib.library.syncParentLinks();
    EXPECT_FALSE(lib.library.parentPositionsPending());
    {
        // "a" leaves A for the end of the root: the four folders' children all shift up by one.
        CodeLibrary::Command command(lib.library);
        lib.tree.remove(2);
        lib.tree.appendChild(lib.tree.root(), "a", kSubroutine, 2);
        lib.library.syncParentLinks(2);
    }
    EXPECT_TRUE(lib.library.parentPositionsPending());
    const auto stale = [this] {
        int count = 0;
        for (int i = 1; i < lib.tree.count(); ++i) {
            count +=
                lib.library.readItemField(i, kFieldParent) != std::to_string(lib.tree.parentOf(i));
        }
        return count;
    };
    EXPECT_EQ(stale(), 3);  // five changed, two written

    // A run killed now still comes back exactly: the tree loads from the hidden links.
    const Shape shown = shapeOf(lib.tree);
    {
        Library other;
        // A second library is opened read-only while the first still holds the store. It places
        // items by their links, so the stale "上级" values do not change what it shows.
        ASSERT_TRUE(other.library.openReadOnly(edb));
        EXPECT_EQ(shapeOf(other.tree), shown);
    }

    // Each call writes another part and returns true while any part remains.
    while (lib.library.writePendingParentPositions()) {
    }
    EXPECT_EQ(stale(), 0);
    EXPECT_FALSE(lib.library.parentPositionsPending());
    // After a load the values are checked once more, and found in line.
    open();
    // A fresh load marks all positions pending. The next pass finds them in line, writes nothing
    // and returns false.
    EXPECT_TRUE(lib.library.parentPositionsPending());
    EXPECT_FALSE(lib.library.writePendingParentPositions());
    EXPECT_EQ(shapeOf(lib.tree), shown);
}

TEST_F(CodeLibraryTest, ACommandBringsTheLinksInLineWithTheTree) {
    open();
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(0, "B", kFolder);
    lib.library.addNode(1, "a", kSubroutine);
    {
        // Move "a" from A to the end of B, as the program's moves do: remove, then add again.
        CodeLibrary::Command command(lib.library);
        // After item 2 is removed, the folders are A 1 and B 2, so node(2) is B. The command's end
        // writes record 3's link as parent record 2, order 0.
        lib.tree.remove(2);
        lib.tree.appendChild(lib.tree.node(2), "a", kSubroutine, 3);
    }
    EXPECT_EQ(lib.store.readLink(3), (RecordLink{2, 0}));
    open();
    EXPECT_EQ(shapeOf(lib.tree), (Shape{{1, 2}, {2, 2}, {3, 3}}));
}

TEST_F(CodeLibraryTest, SwappingItemContentsIsAChangeOfOrderToo) {
    open();
    lib.library.addNode(0, "A", kSubroutine);
    lib.library.addNode(0, "B", kSubroutine);
    {
        CodeLibrary::Command command(lib.library);
        // Items 1 and 2 trade names and records within the command. After the command ends, the
        // links put record 2 first.
        lib.tree.setText(1, "B");
        lib.tree.setValue(1, 2);
        lib.tree.setText(2, "A");
        lib.tree.setValue(2, 1);
    }
    open();
    EXPECT_EQ(shapeOf(lib.tree), (Shape{{2, 2}, {1, 2}}));
    EXPECT_EQ(lib.tree.text(1), "B");
}

TEST_F(CodeLibraryTest, ItemsAddedOutsideACommandKeepTheirPlace) {
    open();
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(1, "x", kSubroutine);
    lib.library.addNode(1, "y", kSubroutine);
    lib.library.addNode(1, "z", kSubroutine);
    // Without a command: take out x and y, then add a record and its item by hand.
    lib.tree.remove(2);
    lib.tree.remove(2);
    lib.store.markDeleted(2);
    lib.store.markDeleted(3);
    const int record = lib.store.addRecord({"w", "1", "2"});
    lib.tree.appendChild(lib.tree.node(1), "w", kSubroutine, record);
    lib.library.addNode(1, "v", kSubroutine);
    open();
    // The tree is the root, A, then z, w and v under A. z keeps its place before the items added
    // after it, whether by hand or by addNode.
    ASSERT_EQ(lib.tree.count(), 5);
    EXPECT_EQ(lib.tree.text(2), "z");
    EXPECT_EQ(lib.tree.text(3), "w");
    EXPECT_EQ(lib.tree.text(4), "v");
}

TEST_F(CodeLibraryTest, ReadOnlyOpenShowsTheLibraryWithoutWritingAByte) {
    open();
    lib.library.addNode(0, "A", kFolder);
    lib.library.addNode(1, "gone", kSubroutine);
    lib.library.addNode(1, "kept", kSubroutine, "code");
    lib.store.markDeleted(2);
    // The store is closed so that the bytes compared below are what the writer left.
    lib.store.closeStore();
    const std::string edbBefore = readFile(edb);
    const std::string edtBefore = readFile(dir / "Codelark.edt");

    Library reader;
    ASSERT_TRUE(reader.library.openReadOnly(edb));
    // The reader keeps record 2's deletion mark without purging it and shows only A and kept.
    // Neither setExpanded nor syncParentLinks changes either file.
    EXPECT_EQ(reader.store.recordCount(), 3);  // not purged
    ASSERT_EQ(reader.tree.count(), 3);         // the marked record is not shown
    EXPECT_EQ(reader.tree.text(2), "kept");
    EXPECT_EQ(reader.library.readItemField(2, kFieldCode), "code");
    reader.tree.setExpanded(1, true);
    reader.library.syncParentLinks();
    reader.store.closeStore();
    EXPECT_EQ(readFile(edb), edbBefore);
    EXPECT_EQ(readFile(dir / "Codelark.edt"), edtBefore);
    // Opening a missing file read-only fails instead of creating one.
    EXPECT_FALSE(reader.library.openReadOnly(dir / "none.edb"));
}

// --- Opening at start ------------------------------------------------------------------------

TEST(CodeLibraryStart, FirstStartCreatesAnEmptyLibrary) {
    TempDir dir;
    Library lib;
    const LibraryStartResult result = lib.library.openOrCreateAtStart(dir / "Codelark.edb");
    // A first start at a missing path creates the store and its .edt memo file with no warning,
    // and loads the root alone.
    EXPECT_TRUE(result.open);
    EXPECT_EQ(result.warning, "");
    EXPECT_TRUE(result.movedAsideEdb.empty());
    EXPECT_EQ(lib.tree.count(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "Codelark.edt"));
    // The next start opens what the first one made.
    lib.library.addNode(0, "A", kFolder);
    lib.store.closeStore();  // one program at a time writes a store
    Library next;
    EXPECT_TRUE(next.library.openOrCreateAtStart(dir / "Codelark.edb").open);
    EXPECT_EQ(next.tree.count(), 2);
}

TEST(CodeLibraryStart, AnUnreadableStoreIsMovedAsideNeverOverwritten) {
    TempDir dir;
    const auto edb = dir / "Codelark.edb";
    writeFile(edb, "scrambled library");
    writeFile(dir / "Codelark.edt", "scrambled memos");
    Library lib;
    const LibraryStartResult result = lib.library.openOrCreateAtStart(edb);
    ASSERT_TRUE(result.open);
    EXPECT_EQ(lib.tree.count(), 1);
    ASSERT_FALSE(result.movedAsideEdb.empty());
    EXPECT_EQ(readFile(result.movedAsideEdb), "scrambled library");
    const std::string name = result.movedAsideEdb.filename().string();
    EXPECT_EQ(name.rfind("Codelark.edb.unreadable-", 0), 0u) << name;
    // "Codelark.edb" has 12 characters, so substr(12) keeps the ".unreadable-..." suffix. The memo
    // file is moved aside under the same suffix.
    std::filesystem::path movedEdt = dir / ("Codelark.edt" + name.substr(12));
    EXPECT_EQ(readFile(movedEdt), "scrambled memos");
    // The warning names both moved files, as converted by gb().
    EXPECT_NE(result.warning.find(gb(result.movedAsideEdb.string())), std::string::npos);
    EXPECT_NE(result.warning.find(gb(movedEdt.string())), std::string::npos);

    // Again on the same second: the earlier copies stay, the new ones get another name.
    lib.store.closeStore();
    writeFile(edb, "scrambled again");
    Library second;
    const LibraryStartResult again = second.library.openOrCreateAtStart(edb);
    ASSERT_TRUE(again.open);
    EXPECT_NE(again.movedAsideEdb, result.movedAsideEdb);
    EXPECT_EQ(readFile(again.movedAsideEdb), "scrambled again");
    EXPECT_EQ(readFile(result.movedAsideEdb), "scrambled library");
}

TEST(CodeLibraryStart, ALoneMemoFileDoesNotBlockANewLibrary) {
    TempDir dir;
    writeFile(dir / "Codelark.edt", "left over");
    Library lib;
    const LibraryStartResult result = lib.library.openOrCreateAtStart(dir / "Codelark.edb");
    EXPECT_TRUE(result.open);
    EXPECT_TRUE(result.movedAsideEdb.empty());
    EXPECT_NE(result.warning, "");
    // The old memo text is neither deleted nor overwritten: exactly one file in the folder still
    // holds it.
    int leftOvers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        leftOvers += readFile(entry.path()) == "left over" ? 1 : 0;
    }
    EXPECT_EQ(leftOvers, 1);
}

TEST(CodeLibraryStart, CreationFailureGivesItsMessageAndNoTree) {
    TempDir dir;
    Library lib;
    const LibraryStartResult result =
        lib.library.openOrCreateAtStart(dir / "no such folder" / "Codelark.edb");
    // The parent folder does not exist, so creation fails. The result carries the fixed message,
    // the tree stays empty without even a root, and addNode refuses.
    EXPECT_FALSE(result.open);
    EXPECT_EQ(result.warning, gb("数据库创建失败，请检查磁盘是否可用，或您是否有写出权限！"));
    EXPECT_EQ(lib.tree.count(), 0);
    EXPECT_EQ(lib.store.recordCount(), 0);
    EXPECT_EQ(lib.library.addNode(0, "x", 0), nullptr);
}

}  // namespace
}  // namespace codelark

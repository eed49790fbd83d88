/*
 * Tests the node display against a fake user interface: the fixture builds a small library, a
 * status bar over the fake and a display that listens to the tree, so each tree.select call drives
 * what is shown. The tests check what the root, a node and no selection show. They check how a
 * pending edit is written back to the record that was shown, even after items moved or the tree
 * was reloaded, and that the about text never reaches a record. A last test checks the status
 * width rule.
 */
#include "app/core/node_display.h"

#include <gtest/gtest.h>

#include "library/code_library.h"
#include "library/settings_keys.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

using testing::gb;

// The about text that the root shows; no test may find it in any record.
const std::string kAbout = "ABOUT\r\nTEXT";

// root
//   Folder (record 1)
//     Inner (record 2)
//   Leaf B (record 3)
//   Leaf C (record 4)
class NodeDisplayTest : public ::testing::Test {
protected:
    // Members are built in declaration order, which this list follows: the library needs the store
    // and tree, the status bar needs the fake interface, and the display needs all of them.
    NodeDisplayTest()
        : library(store, tree),
          status(ui),
          settings(dir / "Codelark.ini"),
          display(library, ui, status, shown, settings, kAbout) {
        // Records 1 to 4 are numbered in the order of the addNode calls below; the folder's
        // ItemIndex is kept so tests can select it.
        EXPECT_TRUE(library.openOrCreateAtStart(dir / "Codelark.edb").open);
        folder = tree.indexOf(library.addNode(0, gb("父夹甲"), 0));
        library.addNode(folder, gb("内层"), 2, "inner code");
        library.addNode(0, "B", 2, "code of B\r\nline 2");
        library.addNode(0, "C", 6, "code of C");
        // The remark goes into B, record 3, by moving the store to that record first.
        store.goTo(3);
        store.writeText(kFieldRemark, gb("B的备注"));
        // From here on each select on the tree notifies the display; the destructor removes it so
        // the tree keeps no pointer to a destroyed display.
        tree.addListener(&display);
    }
    ~NodeDisplayTest() override { tree.removeListener(&display); }

    // Scans from ItemIndex 1 upward, skipping the root, and returns -1 when no item holds the
    // record.
    int itemOf(int record) const {
        for (int i = 1; i < tree.count(); ++i) {
            if (tree.value(i) == record) {
                return i;
            }
        }
        return -1;
    }
    // Moves the store's current record as a side effect.
    std::string codeOf(int record) {
        store.goTo(record);
        return store.readText(kFieldCode);
    }
    std::string savedSelection() const {
        return settings.readSetting(keys::treeSection(), keys::currentItem(), "missing");
    }

    testing::TempDir dir;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library;
    testing::FakeUserInterface ui;
    StatusBar status;
    DisplayState shown;
    SettingsFile settings;
    NodeDisplay display;
    int folder = -1;
};

// The root's count covers every node below it: the folder, its child, B and C give 4.
TEST_F(NodeDisplayTest, RootShowsTheAboutTextAndTheNumberOfAllNodes) {
    tree.select(0);
    EXPECT_EQ(ui.code, kAbout);
    EXPECT_EQ(shown.shownRecord, 0);
    EXPECT_FALSE(ui.labelEditingEnabled);
    EXPECT_EQ(ui.statusIcon, 0);
    EXPECT_EQ(ui.statusTexts[0], gb("易语言代码"));
    EXPECT_EQ(ui.statusTexts[1], gb("这是一个顶级父节点，其他所有节点均建立在其下。"));
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：4"));
    // Each wide character counts two units and each digit one, at 6 pixels a unit plus 30: the
    // 23-character remark gives 46×6+30 = 306.
    EXPECT_EQ(ui.statusWidths, (std::array<int, 3>{90, 306, 108}));
    EXPECT_EQ(savedSelection(), "0");
    EXPECT_EQ(ui.focusCalls, 1);
}

TEST_F(NodeDisplayTest, NodeShowsItsCodeRemarkIconAndDescendants) {
    tree.select(itemOf(3));
    EXPECT_EQ(ui.code, "code of B\r\nline 2");
    EXPECT_EQ(shown.shownRecord, 3);
    EXPECT_TRUE(ui.labelEditingEnabled);
    // The icon is the value B was added with.
    EXPECT_EQ(ui.statusIcon, 2);
    EXPECT_EQ(ui.statusTexts[0], "B");
    EXPECT_EQ(ui.statusTexts[1], gb("B的备注"));
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：0"));
    // The saved selection is the ItemIndex, not the record number.
    EXPECT_EQ(savedSelection(), std::to_string(itemOf(3)));

    // The folder counts its one child, and a node without a remark shows an empty remark.
    tree.select(folder);
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：1"));
    EXPECT_EQ(ui.statusTexts[1], "");
}

TEST_F(NodeDisplayTest, EditIsWrittenBackWhenTheSelectionMoves) {
    tree.select(itemOf(3));
    ui.code = "edited B";
    // Moving to C writes B's edit only; C keeps its code, and going on to the root writes nothing
    // into C.
    tree.select(itemOf(4));
    EXPECT_EQ(codeOf(3), "edited B");
    EXPECT_EQ(codeOf(4), "code of C");
    tree.select(0);
    EXPECT_EQ(codeOf(4), "code of C");
    tree.select(itemOf(3));
    EXPECT_EQ(ui.code, "edited B");
}

TEST_F(NodeDisplayTest, WriteBackFollowsTheRecordWhenTheShownNodeMoved) {
    // C starts at ItemIndex 4; removing Inner (record 2) moves it to 3, and D, record 5, then
    // takes ItemIndex 4.
    tree.select(itemOf(4));  // C, ItemIndex 4
    const int oldIndex = tree.selected();
    ui.code = "edited C";
    // A node before C goes away: C's ItemIndex drops by one.
    store.goTo(2);
    store.markDeleted();
    tree.remove(itemOf(2));
    ASSERT_EQ(itemOf(4), oldIndex - 1);
    // A node appended after it takes C's old ItemIndex.
    library.addNode(0, "D", 2, "code of D");
    ASSERT_EQ(tree.value(oldIndex), 5);

    // The write-back goes to record 4, where C lives, not to record 5 that now stands at C's old
    // ItemIndex.
    tree.select(itemOf(3));
    EXPECT_EQ(codeOf(4), "edited C");
    EXPECT_EQ(codeOf(5), "code of D");
    EXPECT_EQ(codeOf(3), "code of B\r\nline 2");
}

TEST_F(NodeDisplayTest, SuppressedWriteBackWritesNothingOnceAndIsCleared) {
    tree.select(itemOf(3));
    ui.code = "lost edit";
    // The flag drops exactly one write-back and is cleared, so the next selection change writes
    // again.
    shown.suppressWriteBack = true;
    tree.select(itemOf(4));
    EXPECT_EQ(codeOf(3), "code of B\r\nline 2");
    EXPECT_FALSE(shown.suppressWriteBack);
    ui.code = "kept edit";
    tree.select(itemOf(3));
    EXPECT_EQ(codeOf(4), "kept edit");
}

TEST_F(NodeDisplayTest, NoSelectionStoresThePendingEditThenNothing) {
    tree.select(itemOf(3));
    ui.code = "pending";
    // Selecting -1 still stores the pending edit, then clears the editor, shows record 0 and saves
    // -1.
    tree.select(-1);
    EXPECT_EQ(codeOf(3), "pending");
    EXPECT_EQ(shown.shownRecord, 0);
    EXPECT_EQ(ui.code, "");
    EXPECT_EQ(ui.statusTexts[0], "");
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：-1"));
    EXPECT_EQ(savedSelection(), "-1");
    EXPECT_TRUE(ui.labelEditingEnabled);

    // Text typed while nothing is shown is stored nowhere when the next node is selected.
    ui.code = "typed while nothing was selected";
    tree.select(itemOf(4));
    EXPECT_EQ(codeOf(3), "pending");
    EXPECT_EQ(codeOf(4), "code of C");
    EXPECT_EQ(ui.code, "code of C");
}

TEST_F(NodeDisplayTest, ReloadedTreeForgetsTheShownNode) {
    tree.select(itemOf(3));
    ui.code = "edit of the old B";
    // Clearing and reloading resets the shown record to 0 before new nodes reuse the numbers 1 to
    // 3.
    store.clearStore();
    library.loadTree();
    EXPECT_EQ(shown.shownRecord, 0);
    // A new record takes B's old number; the old edit must not land in it.
    for (int i = 0; i < 3; ++i) {
        library.addNode(0, "N" + std::to_string(i), 2, "new " + std::to_string(i));
    }
    tree.select(1);
    // Record 3 is now N2 with "new 2"; the edit of the old B was dropped.
    EXPECT_EQ(codeOf(3), "new 2");
}

TEST_F(NodeDisplayTest, RootSelectedAgainAfterANodeStoresTheNode) {
    tree.select(folder);
    ui.code = "folder code";
    tree.select(0);
    // Going to the root writes the folder's edit to record 1 and shows the about text; edits of
    // that text reach no record.
    EXPECT_EQ(codeOf(1), "folder code");
    EXPECT_EQ(ui.code, kAbout);
    ui.code = "about text edited";
    tree.select(folder);
    EXPECT_EQ(ui.code, "folder code");
    for (int r = 1; r <= 4; ++r) {
        EXPECT_NE(codeOf(r), "about text edited");
    }
}

TEST(StatusWidths, TenChineseCharactersGiveOneHundredFiftyPixels) {
    // Ten wide characters give 20 units: 20×6+30 = 150.
    EXPECT_EQ(StatusBar::widthFor(gb("一二三四五六七八九十")), 150);
}

}  // namespace
}  // namespace codelark::app

/*
 * Tests the node display, which follows the tree's selection. On each selection change it writes
 * the text view back into the record that was shown, shows the new node's code and status texts in
 * the fake interface, and reports the selected ItemIndex to a handler. It also publishes a page
 * file of whatever the view holds. The fixture builds a library on disk with four records and
 * makes the display a tree listener only after building it, so the display first reacts to each
 * test's own selections. Later tests cover deferred pages, typing that is stored on a pause, and
 * code replaced in place.
 */
#include "display/node_display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "library/code_library.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::display {
namespace {

using testing::gb;

// The CR-LF pair lets the root test show that the about text reaches the view unchanged, line
// break included.
const std::string kAbout = "ABOUT\r\nTEXT";

// The page maker handed to the publisher. Tests compare the page file with pageOf of the text they
// expect to be shown.
std::string pageOf(std::string_view source) {
    return "<page>" + std::string(source);
}

// root
//   Folder (record 1)
//     Inner (record 2)
//   Leaf B (record 3)
//   Leaf C (record 4)
class NodeDisplayTest : public ::testing::Test {
protected:
    // Members are built in declaration order: dir, store, tree, library, ui, status, display. The
    // publisher's path under dir therefore exists, and library, ui and status are ready before the
    // display takes them.
    NodeDisplayTest()
        : library(store, tree),
          status(ui),
          display(library, ui, status, kAbout,
                  std::make_unique<PagePublisher>(&pageOf, dir / "$ide.Html")) {
        // The display reports the selected ItemIndex here as text. The initial "missing" lets a
        // test tell that the handler never ran.
        display.setSelectionShownHandler(
            [this](int selected) { savedSelection_ = std::to_string(selected); });
        // The library file must be open before any node is added; a failure here makes every later
        // check meaningless.
        EXPECT_TRUE(library.openOrCreateAtStart(dir / "Codelark.edb").open);
        // Records are numbered in the order of these calls: Folder 1, Inner 2, B 3, C 4. The first
        // argument is the parent's ItemIndex, so Inner goes under the folder item.
        folder = tree.indexOf(library.addNode(0, gb("父夹甲"), 0));
        library.addNode(folder, gb("内层"), 2, "inner code");
        library.addNode(0, "B", 2, "code of B\r\nline 2");
        library.addNode(0, "C", 6, "code of C");
        // Only B gets a remark, so the folder's remark text is expected empty.
        store.writeText(3, kFieldRemark, gb("B的备注"));
        // Registered last, so none of the setup's changes reach the display.
        tree.addListener(&display);
    }
    // This runs before any member is destroyed. The display is destroyed before the tree (reverse
    // declaration order), so without it the tree would keep a pointer to a dead listener.
    ~NodeDisplayTest() override { tree.removeListener(&display); }

    // Maps a record number to its current ItemIndex, skipping the root. Tests look items up anew
    // because removals shift ItemIndexes.
    int itemOf(int record) const {
        for (int i = 1; i < tree.count(); ++i) {
            if (tree.value(i) == record) {
                return i;
            }
        }
        return -1;
    }
    std::string codeOf(int record) { return store.readText(record, kFieldCode); }
    // A missing file gives an empty string, because a failed stream yields an empty iterator
    // range.
    std::string pageFile() const {
        std::ifstream in(dir / "$ide.Html", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// The selection the window is told to keep, as it goes into the settings file.
    const std::string& savedSelection() const { return savedSelection_; }

    testing::TempDir dir;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library;
    testing::FakeUserInterface ui;
    StatusBar status;
    NodeDisplay display;
    std::string savedSelection_ = "missing";
    int folder = -1;
};

// The count of 4 includes Inner under the folder, so it counts every node below the root, not only
// its children. The root has no record (shownRecord 0) and its label cannot be edited.
TEST_F(NodeDisplayTest, RootShowsTheAboutTextAndTheNumberOfAllNodes) {
    tree.select(0);
    EXPECT_EQ(ui.code, kAbout);
    EXPECT_EQ(display.shownRecord(), 0);
    EXPECT_FALSE(ui.labelEditingEnabled);
    EXPECT_EQ(ui.statusIcon, 0);
    EXPECT_EQ(ui.statusTexts[0], gb("易语言代码"));
    EXPECT_EQ(ui.statusTexts[1], gb("这是一个顶级父节点，其他所有节点均建立在其下。"));
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：4"));
    EXPECT_EQ(ui.statusWidths, (std::array<int, 3>{90, 306, 108}));
    EXPECT_EQ(savedSelection(), "0");
    EXPECT_EQ(ui.focusCalls, 1);
}

// The status icon is the kind passed to addNode (2 for B). The saved selection is the ItemIndex,
// not the record number.
TEST_F(NodeDisplayTest, NodeShowsItsCodeRemarkIconAndDescendants) {
    tree.select(itemOf(3));
    EXPECT_EQ(ui.code, "code of B\r\nline 2");
    EXPECT_EQ(display.shownRecord(), 3);
    EXPECT_TRUE(ui.labelEditingEnabled);
    EXPECT_EQ(ui.statusIcon, 2);
    EXPECT_EQ(ui.statusTexts[0], "B");
    EXPECT_EQ(ui.statusTexts[1], gb("B的备注"));
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：0"));
    EXPECT_EQ(savedSelection(), std::to_string(itemOf(3)));

    // The folder's count of 1 is its single child, and its missing remark shows as an empty text.
    tree.select(folder);
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：1"));
    EXPECT_EQ(ui.statusTexts[1], "");
}

// Leaving B stores the edit, and leaving C stores its unchanged code. Leaving the root writes
// nothing, and returning to B shows the stored edit.
TEST_F(NodeDisplayTest, EditIsWrittenBackWhenTheSelectionMoves) {
    tree.select(itemOf(3));
    ui.code = "edited B";
    tree.select(itemOf(4));
    EXPECT_EQ(codeOf(3), "edited B");
    EXPECT_EQ(codeOf(4), "code of C");
    tree.select(0);
    EXPECT_EQ(codeOf(4), "code of C");
    tree.select(itemOf(3));
    EXPECT_EQ(ui.code, "edited B");
}

// Write-back must follow the record, not the ItemIndex. Items start as root 0, Folder 1, Inner 2,
// B 3, C 4. Removing Inner moves C to 3, and appending D (record 5) puts D at index 4. A display
// keyed by index would write "edited C" into D.
TEST_F(NodeDisplayTest, WriteBackFollowsTheRecordWhenTheShownNodeMoved) {
    tree.select(itemOf(4));  // C, ItemIndex 4
    const int oldIndex = tree.selected();
    ui.code = "edited C";
    // A node before C goes away: C's ItemIndex drops by one.
    store.markDeleted(2);
    tree.remove(itemOf(2));
    ASSERT_EQ(itemOf(4), oldIndex - 1);
    // A node appended after it takes C's old ItemIndex.
    library.addNode(0, "D", 2, "code of D");
    ASSERT_EQ(tree.value(oldIndex), 5);

    tree.select(itemOf(3));
    EXPECT_EQ(codeOf(4), "edited C");
    EXPECT_EQ(codeOf(5), "code of D");
    EXPECT_EQ(codeOf(3), "code of B\r\nline 2");
}

// The skip drops exactly one write-back and then clears itself, so the following move writes C's
// edit normally.
TEST_F(NodeDisplayTest, SuppressedWriteBackWritesNothingOnceAndIsCleared) {
    tree.select(itemOf(3));
    ui.code = "lost edit";
    display.skipNextWriteBack();
    tree.select(itemOf(4));
    EXPECT_EQ(codeOf(3), "code of B\r\nline 2");
    EXPECT_FALSE(display.skipsNextWriteBack());
    ui.code = "kept edit";
    tree.select(itemOf(3));
    EXPECT_EQ(codeOf(4), "kept edit");
}

// Deselecting still stores B's pending edit, then shows an empty view with a descendant count of
// -1 and saves "-1". Text typed while nothing is shown belongs to no record and is dropped on the
// next selection.
TEST_F(NodeDisplayTest, NoSelectionStoresThePendingEditThenNothing) {
    tree.select(itemOf(3));
    ui.code = "pending";
    tree.select(-1);
    EXPECT_EQ(codeOf(3), "pending");
    EXPECT_EQ(display.shownRecord(), 0);
    EXPECT_EQ(ui.code, "");
    EXPECT_EQ(ui.statusTexts[0], "");
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：-1"));
    EXPECT_EQ(savedSelection(), "-1");
    EXPECT_TRUE(ui.labelEditingEnabled);

    ui.code = "typed while nothing was selected";
    tree.select(itemOf(4));
    EXPECT_EQ(codeOf(3), "pending");
    EXPECT_EQ(codeOf(4), "code of C");
    EXPECT_EQ(ui.code, "code of C");
}

// Reloading the tree must make the display forget record 3. The three new nodes take records 1 to
// 3, so N2 is record 3. Selecting item 1 triggers a write-back that would otherwise put the old
// edit into N2.
TEST_F(NodeDisplayTest, ReloadedTreeForgetsTheShownNode) {
    tree.select(itemOf(3));
    ui.code = "edit of the old B";
    store.clearStore();
    library.loadTree();
    EXPECT_EQ(display.shownRecord(), 0);
    // A new record takes B's old number; the old edit must not land in it.
    for (int i = 0; i < 3; ++i) {
        library.addNode(0, "N" + std::to_string(i), 2, "new " + std::to_string(i));
    }
    tree.select(1);
    EXPECT_EQ(codeOf(3), "new 2");
}

// The folder's edit is stored when the root is selected. Text typed over the about text has no
// record, so selecting the folder again writes it nowhere.
TEST_F(NodeDisplayTest, RootSelectedAgainAfterANodeStoresTheNode) {
    tree.select(folder);
    ui.code = "folder code";
    tree.select(0);
    EXPECT_EQ(codeOf(1), "folder code");
    EXPECT_EQ(ui.code, kAbout);
    ui.code = "about text edited";
    tree.select(folder);
    EXPECT_EQ(ui.code, "folder code");
    for (int r = 1; r <= 4; ++r) {
        EXPECT_NE(codeOf(r), "about text edited");
    }
}

// The page follows both selection changes and typing reported through userTyped. The root gives
// the about text and no selection gives an empty page.
TEST_F(NodeDisplayTest, ThePageFollowsWhatIsShownAndWhatIsTyped) {
    tree.select(itemOf(3));
    EXPECT_EQ(pageFile(), pageOf("code of B\r\nline 2"));
    ui.code = "code of B typed";
    display.userTyped();
    EXPECT_EQ(pageFile(), pageOf("code of B typed"));
    tree.select(0);
    EXPECT_EQ(pageFile(), pageOf(kAbout));
    tree.select(-1);
    EXPECT_EQ(pageFile(), pageOf(""));
}

// A long node's page waits until the window has painted it; typing before that makes the page
// at once, and the waiting one is dropped.
TEST_F(NodeDisplayTest, ALongNodesPageWaitsForThePaint) {
    // The waiter queues work instead of running it, standing in for the window's paint.
    std::vector<std::function<void()>> afterPaint;
    display.setPaintWaiter([&](std::function<void()> work) { afterPaint.push_back(work); });
    // One byte over the background threshold makes this a long node.
    const std::string longCode(PagePublisher::kBackgroundBytes + 1, 'x');
    library.addNode(0, "long", 2, longCode);
    tree.select(tree.count() - 1);
    // Nothing was selected before in this test, so no page file exists yet.
    EXPECT_EQ(pageFile(), "");
    ASSERT_EQ(afterPaint.size(), 1u);
    afterPaint[0]();
    EXPECT_EQ(pageFile(), pageOf(longCode));

    // Moving away and back queues a second waiting page, which afterPaint.back() later runs. The
    // typed page written meanwhile must survive it.
    tree.select(tree.count() - 1 - 1);
    tree.select(tree.count() - 1);
    ui.code = "typed";
    display.userTyped();
    EXPECT_EQ(pageFile(), pageOf("typed"));
    afterPaint.back()();
    EXPECT_EQ(pageFile(), pageOf("typed"));
}

// The window stores typing once it pauses; a pause after a node was only shown writes nothing.
TEST_F(NodeDisplayTest, StoredTypingIsTheTypingSinceTheNodeWasShown) {
    // Text set without userTyped counts as shown, not typed, so storeTyping leaves the record
    // alone.
    tree.select(itemOf(3));
    ui.code = "filled in by the program";  // no typing reported
    display.storeTyping();
    EXPECT_EQ(codeOf(3), "code of B\r\nline 2");
    ui.code = "typed";
    display.userTyped();
    display.storeTyping();
    EXPECT_EQ(codeOf(3), "typed");
    EXPECT_FALSE(display.isWritingBack());

    ui.code = "typed, then the node was deleted";
    display.userTyped();
    // A pending skip also blocks storeTyping. keepNextWriteBack cancels the skip, and the same
    // typing is then stored.
    display.skipNextWriteBack();
    display.storeTyping();
    EXPECT_EQ(codeOf(3), "typed");
    display.keepNextWriteBack();
    display.storeTyping();
    EXPECT_EQ(codeOf(3), "typed, then the node was deleted");
}

TEST_F(NodeDisplayTest, ReplacedCodeGoesIntoTheRecordAfterThePendingTyping) {
    // Logs each code write with whether the display called it a write-back at that moment.
    struct Writes final : RecordObserver {
        NodeDisplay* display = nullptr;
        std::vector<std::pair<int, bool>> codeWrites;  // record, written back
        void fieldAboutToChange(int record, int field) override {
            if (field == kFieldCode) {
                codeWrites.emplace_back(record, display->isWritingBack());
            }
        }
    } writes;
    writes.display = &display;
    tree.select(itemOf(4));
    ui.code = "typed into C";
    display.userTyped();
    // The observer is attached only around the call, so earlier writes are not logged.
    store.addObserver(&writes);
    display.replaceShownCode("pasted");
    store.removeObserver(&writes);
    // The pending typing goes in first as a write-back {4,true}, then the replacement as a plain
    // write {4,false}.
    EXPECT_EQ(writes.codeWrites, (std::vector<std::pair<int, bool>>{{4, true}, {4, false}}));
    EXPECT_EQ(codeOf(4), "pasted");
    EXPECT_EQ(ui.code, "pasted");
    EXPECT_EQ(pageFile(), pageOf("pasted"));

    // With no node shown, only the view and the page take it.
    tree.select(0);
    display.replaceShownCode("pasted on the root");
    EXPECT_EQ(ui.code, "pasted on the root");
    EXPECT_EQ(pageFile(), pageOf("pasted on the root"));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_NE(codeOf(r), "pasted on the root");
    }
}

// Ten characters giving 150 means 15 pixels each.
TEST(StatusWidths, TenChineseCharactersGiveOneHundredFiftyPixels) {
    EXPECT_EQ(StatusBar::widthFor(gb("一二三四五六七八九十")), 150);
}

}  // namespace
}  // namespace codelark::display

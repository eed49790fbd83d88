/*
 * Tests the clip area commands against a LibraryFixture. addToClipArea and addNodeToClipArea copy
 * tree nodes into a ClipArea as entries holding the node text and record number. copyClipArea
 * joins the current codes of the selected entries into the clipboard, while clearClipArea,
 * removeClipEntries and selectClipEntries edit only the list. Questions are answered from
 * f.ui.answers in order and logged in f.ui.questions; tab switches, clipboard writes and status
 * texts are read from the same fake UI. Within one test the ClipArea persists, so rows build up as
 * selectAndAdd runs.
 */
#include "clipboard/clip_area_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/node_kind.h"
#include "tests/support/library_fixture.h"

namespace codelark::clipboard {
namespace {

using testing::gb;
using testing::utf8;

// Entry texts in row order, converted to UTF-8.
std::vector<std::string> texts(const ClipArea& clips) {
    std::vector<std::string> result;
    for (int row = 0; row < clips.size(); ++row) {
        result.push_back(utf8(clips.entry(row).text));
    }
    return result;
}

class ClipAreaCommandsTest : public ::testing::Test {
protected:
    // 易语言代码
    //   库            folder
    //     甲          subroutine  "A"
    //     子夹        folder
    //       乙        subroutine  "B"
    //       空夹      folder (empty)
    //     丙          DLL command "C"
    //   外            subroutine  "D"
    void SetUp() override {
        // The seven additions are made while a CodeLibrary::Command on f.library is alive.
        CodeLibrary::Command command(f.library);
        folder = f.add(0, "库", kFolder);
        a = f.add(folder, "甲", kSubroutine, "A");
        subFolder = f.add(folder, "子夹", kFolder);
        b = f.add(subFolder, "乙", kSubroutine, "B");
        emptyFolder = f.add(subFolder, "空夹", kFolder);
        c = f.add(folder, "丙", kDllCommand, "C");
        outside = f.add(0, "外", kSubroutine, "D");
    }

    void selectAndAdd(int itemIndex) {
        f.tree.select(itemIndex);
        addToClipArea(f.ws, clips);
    }

    testing::LibraryFixture f;
    ClipArea clips;
    // Item indices from f.add; with the root as item 0 the tree counts 8 items.
    int folder = 0, a = 0, subFolder = 0, b = 0, emptyFolder = 0, c = 0, outside = 0;
};

TEST_F(ClipAreaCommandsTest, FolderWithChildrenAsksAndAddsAsAnswered) {
    struct Case {
        Answer answer;
        std::vector<std::string> entries;
        int tab;
    };
    // Yes adds every descendant depth-first without the folder itself; No adds the folder alone;
    // Cancel adds nothing and leaves the tab at 0, since tab 2 is chosen only when something was
    // added.
    const std::vector<Case> cases = {
        {Answer::Yes, {"甲", "子夹", "乙", "空夹", "丙"}, 2},
        {Answer::No, {"库"}, 2},
        {Answer::Cancel, {}, 0},
    };
    for (const Case& one : cases) {
        // Each case resets the list, tab and question log and queues exactly one answer, since
        // exactly one question is expected.
        clips.clear();
        f.ui.currentTab = 0;
        f.ui.questions.clear();
        f.ui.answers = {one.answer};
        selectAndAdd(folder);
        EXPECT_EQ(texts(clips), one.entries);
        EXPECT_EQ(f.ui.currentTab, one.tab);
        ASSERT_EQ(f.ui.questions.size(), 1u);
        EXPECT_EQ(
            f.ui.questions[0].text,
            gb("您确定要将该父节点下的全部子节点添加到剪辑区吗？\r\n点【是】则将其下全部子节点"
               "加入到剪辑区，点【否】则仅加入该父节点，点【取消】放弃操作"));
        EXPECT_EQ(f.ui.questions[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(f.ui.questions[0].icon, MessageIcon::Question);
    }
}

TEST_F(ClipAreaCommandsTest, DescendantEntriesCarryRecordNumbers) {
    f.ui.answers = {Answer::Yes};
    // With Yes, 子夹 adds 乙 and 空夹; each entry's record number equals its tree item's value, which
    // is above 0 for a stored node.
    selectAndAdd(subFolder);
    ASSERT_EQ(clips.size(), 2);
    EXPECT_EQ(clips.entry(0).recordNumber, f.tree.value(b));
    EXPECT_EQ(clips.entry(1).recordNumber, f.tree.value(emptyFolder));
    EXPECT_GT(clips.entry(0).recordNumber, 0);
}

TEST_F(ClipAreaCommandsTest, LeafOrEmptyFolderIsAddedWithoutAsking) {
    // The same leaf twice gives two entries; nodes without children never raise a question.
    for (int item : {a, emptyFolder, a}) {
        selectAndAdd(item);
    }
    EXPECT_EQ(texts(clips), (std::vector<std::string>{"甲", "空夹", "甲"}));
    EXPECT_TRUE(f.ui.questions.empty());
    EXPECT_EQ(f.ui.currentTab, 2);
}

TEST_F(ClipAreaCommandsTest, NothingSelectedAddsNothing) {
    // -1 selects nothing; both add commands then add nothing and leave the tab alone.
    f.tree.select(-1);
    addToClipArea(f.ws, clips);
    addNodeToClipArea(f.ws, clips);
    EXPECT_TRUE(clips.isEmpty());
    EXPECT_EQ(f.ui.currentTab, 0);
}

TEST_F(ClipAreaCommandsTest, RootCountsAsAFolderAndItsEntryHasNoRecord) {
    f.ui.answers = {Answer::No};
    // The root counts as a folder with children and is asked about; No gives one entry with the
    // root item's text and record 0, as the root has no record.
    selectAndAdd(0);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips.entry(0).text, rootItemText());
    EXPECT_EQ(clips.entry(0).recordNumber, 0);
    EXPECT_EQ(f.ui.questions.size(), 1u);

    f.ui.answers = {Answer::Yes};
    selectAndAdd(0);
    // Yes adds all seven nodes under the root after the earlier root entry: 1 + 7 = 8.
    EXPECT_EQ(clips.size(), 1 + 7);  // every node of the library
}

// A fresh fixture has nothing under the root, so the root is added like an empty folder, without a
// question.
TEST(ClipAreaEmptyLibraryTest, RootOfAnEmptyLibraryIsAddedWithoutAsking) {
    testing::LibraryFixture f;
    ClipArea clips;
    f.tree.select(0);
    addToClipArea(f.ws, clips);
    EXPECT_EQ(clips.size(), 1);
    EXPECT_TRUE(f.ui.questions.empty());
}

TEST_F(ClipAreaCommandsTest, DoubleClickSkipsFoldersWithChildren) {
    struct Case {
        int item;
        int entries;
    };
    // addNodeToClipArea never asks: a folder with children and the populated root add nothing and
    // leave tab 0, while a leaf or empty folder adds one entry and switches to tab 2.
    for (const Case& one : std::vector<Case>{{folder, 0}, {0, 0}, {a, 1}, {emptyFolder, 1}}) {
        clips.clear();
        f.ui.currentTab = 0;
        f.tree.select(one.item);
        addNodeToClipArea(f.ws, clips);
        EXPECT_EQ(clips.size(), one.entries) << one.item;
        EXPECT_EQ(f.ui.currentTab, one.entries > 0 ? 2 : 0);
    }
    EXPECT_TRUE(f.ui.questions.empty());
}

TEST_F(ClipAreaCommandsTest, CopyJoinsSelectedCodesWithAnEmptyLine) {
    // Entries: 甲 "A", 空夹 "", 丙 "C", 甲 "A", 外 "D".
    for (int item : {a, emptyFolder, c, a, outside}) {
        selectAndAdd(item);
    }
    struct Case {
        std::vector<int> selected;
        std::string clipboard;
    };
    // A code gets \r\n\r\n before it only once the output is not empty: rows 0, 1, 2 give 'A',
    // then separator plus '', then separator plus 'C'; rows 1, 2 leave the output empty after the
    // blank code, so 'C' has no separator.
    const std::vector<Case> cases = {
        {{0, 1, 2}, "A\r\n\r\n\r\n\r\nC"},  // an empty code still adds its empty line
        {{1, 2}, "C"},                      // nothing before it: no empty line
        {{0, 3}, "A\r\n\r\nA"},             // the same node twice
        {{2, 4}, "C\r\n\r\nD"},             // list order, not selection order
    };
    for (const Case& one : cases) {
        // Clears the earlier selection before marking this case's rows.
        clips.select(ClipSelection::None);
        for (int row : one.selected) {
            clips.setSelected(row, true);
        }
        f.ui.statusTexts[2].clear();
        copyClipArea(f.ws, clips);
        EXPECT_EQ(f.ui.clipboard, one.clipboard);
        EXPECT_EQ(f.ui.statusTexts[2], gb("已复制。"));
        // '已复制。' is 8 GB bytes, so slot 2 is 8 * 6 + 30 = 78 wide.
        EXPECT_EQ(f.ui.statusWidths[2], 8 * 6 + 30);
    }
    // Exactly one clipboard write per copy.
    EXPECT_EQ(f.ui.clipboardWrites.size(), cases.size());
}

// Ctrl+C in the tree and the tool bar's copy button, which run this command: with entries
// selected they copy those; with none they copy the code the user is looking at. Whatever
// happens, the user's clipboard is never emptied behind a report of success.
TEST_F(ClipAreaCommandsTest, CopyWithoutCodeToCopyLeavesTheClipboardAndSaysWhy) {
    // With the display listening, selecting a node puts its code into f.ui.code, which is what the
    // no-selection cases copy.
    f.tree.addListener(&f.display);
    for (int item : {a, emptyFolder}) {
        selectAndAdd(item);
    }
    struct Case {
        const char* what;
        int shown;                  // the selected (shown) item
        const char* typed;          // the text view after the display showed it; null: as shown
        std::vector<int> selected;  // clip-area rows
        const char* clipboard;      // afterwards
        const char* status;
    };
    // The clipboard starts as 之前 in every case: selected entries copy their codes even if only one
    // has any; with none selected the shown node's view text is copied, unsaved typing included;
    // with no code, the root shown or nothing selected, 之前 stays and the status names the reason.
    const std::vector<Case> cases = {
        {"entries selected", outside, nullptr, {0, 1}, "A\r\n\r\n", "已复制。"},
        {"none selected: the shown node's code",
         outside,
         nullptr,
         {},
         "D",
         "剪辑区没有选中的条目，已复制节点“外”的代码。"},
        {"none selected: the typing not yet stored",
         a,
         "A 改过",
         {},
         "A 改过",
         "剪辑区没有选中的条目，已复制节点“甲”的代码。"},
        {"only entries without code selected",
         a,
         nullptr,
         {1},
         "之前",
         "选中的剪辑区条目没有代码，剪辑板未改变。"},
        {"none selected, a node without code",
         emptyFolder,
         nullptr,
         {},
         "之前",
         "节点“空夹”没有代码，剪辑板未改变。"},
        {"none selected, the root shown",
         0,
         nullptr,
         {},
         "之前",
         "剪辑区没有选中的条目，也没有显示中的节点，剪辑板未改变。"},
        {"none selected, nothing shown",
         -1,
         nullptr,
         {},
         "之前",
         "剪辑区没有选中的条目，也没有显示中的节点，剪辑板未改变。"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        f.tree.select(one.shown);
        if (one.typed != nullptr) {
            // Set after select, so it overwrites what the display just showed, as typing not yet
            // stored would.
            f.ui.code = gb(one.typed);
        }
        clips.select(ClipSelection::None);
        for (int row : one.selected) {
            clips.setSelected(row, true);
        }
        f.ui.clipboard = gb("之前");
        f.ui.statusTexts[2].clear();
        copyClipArea(f.ws, clips);
        EXPECT_EQ(utf8(f.ui.clipboard), one.clipboard);
        EXPECT_EQ(utf8(f.ui.statusTexts[2]), one.status);
        EXPECT_FALSE(f.ui.clipboard.empty());
    }
    f.tree.removeListener(&f.display);
}

TEST_F(ClipAreaCommandsTest, RenamedNodeKeepsItsOldTextButCopiesItsCurrentCode) {
    selectAndAdd(a);
    // Item text and record are renamed after the entry was made; the entry keeps 甲, but copying
    // reads the record's code as it is now.
    f.tree.setText(a, gb("新名"));
    f.library.writeItemField(a, kFieldName, gb("新名"));
    f.library.writeItemField(a, kFieldCode, gb("新代码"));
    clips.select(ClipSelection::All);
    copyClipArea(f.ws, clips);
    EXPECT_EQ(texts(clips), (std::vector<std::string>{"甲"}));
    EXPECT_EQ(utf8(f.ui.clipboard), "新代码");
}

TEST_F(ClipAreaCommandsTest, RootAndDeletedNodesCopyAsEmptyCode) {
    selectAndAdd(outside);
    f.ui.answers = {Answer::No};
    // No adds the root entry alone, whose code copies as empty.
    selectAndAdd(0);
    selectAndAdd(c);
    // Delete 丙 as the delete command leaves it: record marked, item gone.
    f.store.markDeleted(f.tree.value(c));
    f.tree.remove(c);

    clips.select(ClipSelection::All);
    copyClipArea(f.ws, clips);
    // Entries 外, root, 丙: 'D', then separator plus '' twice, gives D\r\n\r\n\r\n\r\n.
    EXPECT_EQ(f.ui.clipboard, "D\r\n\r\n\r\n\r\n");
    EXPECT_EQ(clips.size(), 3);  // the entries themselves stay
}

TEST_F(ClipAreaCommandsTest, ClearAsksFirst) {
    selectAndAdd(a);
    selectAndAdd(b);
    f.ui.answers = {Answer::Cancel};
    // Cancel keeps both entries.
    clearClipArea(f.ui, clips);
    EXPECT_EQ(clips.size(), 2);
    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.ui.questions[0].text, gb("您确定要清空列表吗？（清空列表不会导致对应记录被删除）"));
    EXPECT_EQ(f.ui.questions[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(f.ui.questions[0].icon, MessageIcon::Question);

    f.ui.answers = {Answer::Ok};
    clearClipArea(f.ui, clips);
    EXPECT_TRUE(clips.isEmpty());
    // 8 is the root plus the seven nodes.
    EXPECT_EQ(f.tree.count(), 8);  // the library is untouched
}

TEST_F(ClipAreaCommandsTest, RemoveAndSelectLeaveTheLibraryAlone) {
    for (int item : {a, b, c}) {
        selectAndAdd(item);
    }
    // Row 0 selected, then inverted, selects 乙 and 丙, which the remove drops.
    clips.setSelected(0, true);
    selectClipEntries(clips, ClipSelection::Invert);
    removeClipEntries(clips);
    EXPECT_EQ(texts(clips), (std::vector<std::string>{"甲"}));
    EXPECT_EQ(f.tree.count(), 8);
    // Seven records: the root has none.
    EXPECT_EQ(f.store.recordCount(), 7);
}

}  // namespace
}  // namespace codelark::clipboard

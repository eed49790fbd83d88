// The undo history's own rules: what the user sees around an undo (captions, status text, the
// text view), what a step holds, its limits, and when the history ends.

#include "editing/undo_history.h"
#include "clipboard/code_exchange.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/node_commands.h"
#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

using editing::UndoHistory;

class UndoHistoryTest : public EditingFixture {
protected:
    UndoHistory history{ws};

    void run(UndoHistory& h, const char* name, const std::function<void()>& command) {
        const UndoHistory::Step step(h, gb(name));
        command();
    }
};

TEST_F(UndoHistoryTest, CaptionsAndStatusTextsNameTheStep) {
    build("F+(a,b),x");
    EXPECT_EQ(utf8(history.undoCaption()), "撤销");
    EXPECT_EQ(utf8(history.redoCaption()), "重做");
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(utf8(ui.statusTexts[2]), "没有可撤销的操作。");
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(utf8(ui.statusTexts[2]), "没有可重做的操作。");

    select("F");
    ui.answers = {Answer::Yes};
    run(history, "删除节点", [&] { editing::deleteNode(ws); });
    EXPECT_EQ(utf8(history.undoCaption()), "撤销 删除节点");
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(utf8(ui.statusTexts[2]), "已撤销 删除节点");
    EXPECT_EQ(utf8(history.undoCaption()), "撤销");
    EXPECT_EQ(utf8(history.redoCaption()), "重做 删除节点");
    EXPECT_EQ(outline(tree, true), "F+(a,b),x");
    EXPECT_EQ(selectedName(), "F");
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(utf8(ui.statusTexts[2]), "已重做 删除节点");
    EXPECT_EQ(outline(tree), "x");
}

TEST_F(UndoHistoryTest, PendingTypingIsWrittenBackAndTheTextViewShowsTheStoredCode) {
    build("a,b");
    select("a");
    ui.clipboard = gb("pasted");
    run(history, "粘贴代码", [&] { clipboard::pasteCode(ws); });
    EXPECT_EQ(itemField("a", kFieldCode), gb("pasted"));
    ui.code = gb("typed after the paste");
    // The paste is taken back, the typing on top of it with it; the text view shows what is
    // stored. Redo makes the paste again, exactly.
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(itemField("a", kFieldCode), gb("a code"));
    EXPECT_EQ(ui.code, gb("a code"));
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(itemField("a", kFieldCode), gb("pasted"));
    EXPECT_EQ(ui.code, gb("pasted"));

    // Typing written back inside a command is no part of its step either.
    ui.code = gb("typed");
    select("b");
    run(history, "转为类型", [&] { editing::convertNode(ws, kDataType); });
    EXPECT_EQ(itemField("a", kFieldCode), gb("typed"));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(itemField("a", kFieldCode), gb("typed"));
    EXPECT_EQ(tree.image(find("b")), kSubroutine);
}

TEST_F(UndoHistoryTest, ADeleteHoldsNoTextThatIsStillInTheStore) {
    build("F(a,b,G(c,d)),x");
    for (const char* name : {"a", "b", "c", "d"}) {
        ws.library.writeItemField(find(name), kFieldCode, std::string(100000, 'c'));
        ws.library.writeItemField(find(name), kFieldRemark, std::string(1000, 'r'));
    }
    select("F");
    ui.answers = {Answer::Yes};
    run(history, "删除节点", [&] { editing::deleteNode(ws); });
    EXPECT_EQ(history.savedBytes(), 0u);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.savedBytes(), 0u);
    EXPECT_EQ(itemField("c", kFieldCode), std::string(100000, 'c'));
    EXPECT_EQ(reloaded(), current());
}

TEST_F(UndoHistoryTest, TheOldestStepsGoFirstAndTheNewestStays) {
    build("a");
    struct Case {
        int maxSteps;
        std::size_t maxBytes;
        int remarks;
        std::size_t remarkBytes;
        int kept;
    };
    const Case cases[] = {
        {100, UndoHistory::kDefaultMaxSavedBytes, 120, 10, 100},  // the count
        {1000, 3000, 10, 1000, 3},                                // the bytes held
        {1000, 3000, 3, 10000, 1},                                // the newest stays, too big
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxSteps);
        UndoHistory limited(ws, c.maxSteps, c.maxBytes);
        const RecordStore::Transaction oneCommit(store);  // a hundred commits take seconds
        for (int i = 0; i < c.remarks; ++i) {
            run(limited, "备注", [&] {
                ws.library.writeItemField(
                    find("a"), kFieldRemark,
                    std::string(c.remarkBytes, static_cast<char>('a' + i % 2)));
            });
        }
        EXPECT_EQ(limited.undoCount(), c.kept);
        while (limited.undo()) {
        }
        // Back to the oldest step kept: its remark was written over the one before it.
        const char before = static_cast<char>('a' + (c.remarks - c.kept - 1 + 2) % 2);
        EXPECT_EQ(itemField("a", kFieldRemark),
                  c.kept == c.remarks ? "" : std::string(c.remarkBytes, before));
    }
}

TEST_F(UndoHistoryTest, AChangeOfShapeOutsideAStepOrAReloadEndsTheHistory) {
    build("a,b");
    select("b");
    run(history, "上移节点", [&] { editing::moveNode(ws, editing::SiblingDirection::Previous); });
    EXPECT_TRUE(history.canUndo());
    // Folders opened or closed by the user change no item's place.
    tree.setExpanded(0, false);
    EXPECT_TRUE(history.canUndo());
    library.addNode(0, "c", 2);
    EXPECT_FALSE(history.canUndo());

    select("c");
    run(history, "上移节点", [&] { editing::moveNode(ws, editing::SiblingDirection::Previous); });
    EXPECT_TRUE(history.canUndo());
    library.loadTree();
    EXPECT_FALSE(history.canUndo());
}

TEST_F(UndoHistoryTest, EmptyingTheLibraryIsTakenBackWithEveryRecord) {
    build("F+(a,G(b)),x");
    select("root");
    ui.answers = {Answer::Ok};
    const std::vector<std::string> before = current();
    run(history, "删除节点", [&] { editing::deleteNode(ws); });
    EXPECT_EQ(tree.count(), 1);
    EXPECT_EQ(tree.selected(), -1);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(current(), before);
    EXPECT_EQ(selectedName(), "root");
    EXPECT_EQ(reloaded(), current());
}

}  // namespace
}  // namespace codelark::testing

/*
 * Tests the commands that delete nodes, on libraries built from outlines. Leaves and empty folders
 * go without a question. A folder with children asks Yes/No, and the root asks Ok/Cancel and then
 * marks every record deleted. After a delete the selection moves to the next sibling, else the
 * previous one, else the parent. The edit of a deleted node is never stored. Most cases also
 * compare the live tree with what a second program reloads from the committed files.
 */
#include "editing/delete_commands.h"

#include "editing/node_commands.h"
#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

using editing::createNode;
using editing::deleteNode;
using editing::deleteSubtree;

const std::string& rootQuestion() {
    static const std::string text =
        gb("这是一个顶级父节点，是不允许删除的，如果继续删除操作则将清空全部子节点，您确定要这样做"
           "吗？");
    return text;
}
const std::string& childrenQuestion() {
    static const std::string text = gb("该节点下存在子节点，确定要删除吗？");
    return text;
}

// Names come from records marked deleted, which stay in the store, so the order is creation order.
class DeleteCommands : public EditingFixture {
protected:
    /// Names of the records marked deleted, in record order.
    std::vector<std::string> deletedNames() {
        std::vector<std::string> names;
        for (int r = 1; r <= store.recordCount(); ++r) {
            if (store.isDeleted(r)) {
                names.push_back(utf8(recordField(r, kFieldName)));
            }
        }
        return names;
    }
};

// Outline to build, item to delete, outline afterwards, records expected deleted, and the name
// selected afterwards.
struct DeleteCase {
    const char* outline;
    const char* selected;
    const char* expected;
    std::vector<std::string> deleted;
    const char* selectedAfter;
};

TEST_F(DeleteCommands, LeafOrEmptyFolderGoesWithoutAQuestion) {
    // Deleting c finds no next sibling, so the previous one, b, is selected. Deleting a, an only
    // child, falls back to its parent F. Deleting the last node selects the root.
    const DeleteCase cases[] = {
        {"F(a,b,c)", "b", "F(a,c)", {"b"}, "c"}, {"F(a,b,c)", "c", "F(a,b)", {"c"}, "b"},
        {"F(a),x", "a", "F,x", {"a"}, "F"},      {"F(a),FE,x", "FE", "F(a),x", {"FE"}, "x"},
        {"a", "a", "", {"a"}, "root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline + std::string(" / ") + c.selected);
        reset();
        build(c.outline);
        select(c.selected);
        // Only questions from deleteNode itself should count.
        ui.questions.clear();

        deleteNode(ws);

        EXPECT_TRUE(ui.questions.empty());
        EXPECT_EQ(outline(tree), c.expected);
        EXPECT_EQ(deletedNames(), c.deleted);
        EXPECT_EQ(selectedName(), c.selectedAfter);
        EXPECT_EQ(reloaded(), current());
    }
}

TEST_F(DeleteCommands, FolderWithChildrenAsksAndNoLeavesEverything) {
    build("F(a,G(b)),x");
    select("F");
    ui.answers = {Answer::No};
    deleteNode(ws);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, childrenQuestion());
    EXPECT_EQ(ui.questions[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ui.questions[0].icon, MessageIcon::Question);
    EXPECT_EQ(outline(tree), "F(a,G(b)),x");
    EXPECT_TRUE(deletedNames().empty());
    EXPECT_EQ(selectedName(), "F");
}

// The whole subtree is marked in record order, F a G b H c d. y and X are untouched, and X is
// selected as F's next sibling.
TEST_F(DeleteCommands, YesMarksTheWholeSubtreeAtAnyDepthAndNothingElse) {
    build("y,F(a,G(b,H(c)),d),X(z)");
    select("F");
    ui.answers = {Answer::Yes};
    deleteNode(ws);
    EXPECT_EQ(outline(tree), "y,X(z)");
    EXPECT_EQ(deletedNames(), (std::vector<std::string>{"F", "a", "G", "b", "H", "c", "d"}));
    EXPECT_EQ(selectedName(), "X");
    EXPECT_EQ(reloaded(), current());
}

TEST_F(DeleteCommands, EditsOfTheDeletedNodeGoNowhere) {
    for (const char* outlineText : {"a,b", "Fa(x),b"}) {
        SCOPED_TRACE(outlineText);
        reset();
        build(outlineText);
        // The second outline has no "a", so its folder Fa is deleted instead, with its child.
        select(find("a") >= 0 ? "a" : "Fa");
        ui.code = gb("lost edit");
        deleteNode(ws);
        EXPECT_EQ(selectedName(), "b");
        EXPECT_EQ(itemField("b", kFieldCode), gb("b code"));
        EXPECT_EQ(ui.code, gb("b code"));
        for (int r = 1; r <= store.recordCount(); ++r) {
            EXPECT_NE(recordField(r, kFieldCode), gb("lost edit"));
        }
        // The skip used to drop the deleted node's edit must not outlive the delete.
        EXPECT_FALSE(display.skipsNextWriteBack());
    }
}

// The Cancel question is counted too, which is why Ok's question is the second. Emptying leaves
// only the root item and no selection. It also works on a library that is already empty.
TEST_F(DeleteCommands, RootOkEmptiesTheLibraryCancelKeepsIt) {
    for (const char* outlineText : {"F(a,G(b)),x", ""}) {
        SCOPED_TRACE(outlineText);
        reset();
        build(outlineText);
        select("root");
        ui.questions.clear();
        ui.answers = {Answer::Cancel};
        deleteNode(ws);
        EXPECT_EQ(outline(tree), outlineText);
        EXPECT_EQ(selectedName(), "root");

        ui.answers = {Answer::Ok};
        deleteNode(ws);
        ASSERT_EQ(ui.questions.size(), 2u);
        EXPECT_EQ(ui.questions[1].text, rootQuestion());
        EXPECT_EQ(ui.questions[1].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(ui.questions[1].icon, MessageIcon::Question);
        EXPECT_EQ(tree.count(), 1);
        EXPECT_EQ(tree.text(0), rootItemText());
        EXPECT_EQ(tree.selected(), -1);
        for (int r = 1; r <= store.recordCount(); ++r) {
            EXPECT_TRUE(store.isDeleted(r)) << r;
        }
        EXPECT_EQ(reloaded(), current());
    }
}

// a's edit is stored when the root is selected, before the library is emptied. The new nodes must
// not pick up that old code. Both get the same default name, and itemField finds the first one.
TEST_F(DeleteCommands, AfterEmptyingNewNodesStartWithEmptyCode) {
    build("a,b");
    select("a");
    ui.code = gb("edit of a");
    select("root");
    deleteNode(ws);
    ASSERT_TRUE(store.isDeleted(1) && store.isDeleted(2));
    createNode(ws, 2);
    createNode(ws, 2);
    ASSERT_EQ(tree.count(), 3);
    EXPECT_EQ(itemField("新命令", kFieldCode), "");
    EXPECT_EQ(recordField(tree.value(2), kFieldCode), "");
}

// build leaves nothing selected, so deleteNode has nothing to act on.
TEST_F(DeleteCommands, NothingSelectedDoesNothing) {
    build("F(a)");
    deleteNode(ws);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(outline(tree), "F(a)");
}

TEST_F(DeleteCommands, DeleteSubtreeOfAnUnselectedItemLeavesTheSelection) {
    build("F(a,b),x");
    select("x");
    deleteSubtree(ws, find("F"));
    EXPECT_EQ(outline(tree), "x");
    EXPECT_EQ(selectedName(), "x");
    EXPECT_EQ(deletedNames(), (std::vector<std::string>{"F", "a", "b"}));
    // The root (0) and an ItemIndex past the end (7) are both ignored.
    deleteSubtree(ws, 0);
    deleteSubtree(ws, 7);
    EXPECT_EQ(outline(tree), "x");
}

}  // namespace
}  // namespace codelark::testing

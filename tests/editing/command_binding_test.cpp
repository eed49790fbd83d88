// The main window's command ids and label edits reach the tree commands, with the real node
// display writing the text view back.

#include <gtest/gtest.h>

#include "app/startup/app_session.h"
#include "library/node_kind.h"
#include "tests/editing/editing_fixture.h"
#include "tests/support/app_session_fixture.h"

namespace codelark::testing {
namespace {

using app::CommandId;

// Starts a full application session and drives it through the command table, as the main window
// does. code() reads the record behind an ItemIndex.
class CommandBinding : public ::testing::Test, protected AppSessionFixture {
protected:
    bool run(CommandId command) { return session->commands().run(command); }
    std::string names() { return outline(session->tree()); }
    std::string code(int itemIndex) {
        RecordStore& store = session->store();
        return store.readText(session->tree().value(itemIndex), kFieldCode);
    }

    // Built when the fixture is constructed, after the AppSessionFixture base, whose members it
    // uses.
    std::unique_ptr<app::AppSession> session = start();
};

// Every node kind needs both a create and a convert command, so the loop covers all kNodeKindCount
// kinds.
TEST_F(CommandBinding, EveryEditingCommandIsBound) {
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        EXPECT_TRUE(session->commands().isBound(app::newNodeCommand(kind)));
        EXPECT_TRUE(session->commands().isBound(app::convertCommand(kind)));
    }
    for (CommandId c :
         {CommandId::DeleteNode, CommandId::MoveLeft, CommandId::MoveRight, CommandId::MoveUp,
          CommandId::MoveDown, CommandId::GoToParent, CommandId::GoToPreviousSibling,
          CommandId::GoToNextSibling, CommandId::GoToFirst, CommandId::GoToLast,
          CommandId::GoToPrevious, CommandId::GoToNext, CommandId::EditRemark}) {
        EXPECT_TRUE(session->commands().isBound(c)) << app::commandName(c);
    }
    EXPECT_TRUE(session->commands().isBound(CommandId::RenameNode));
}

TEST_F(CommandBinding, ASessionOfCommandsThroughTheTable) {
    TreeModel& tree = session->tree();
    ASSERT_EQ(tree.selected(), 0);

    // With the root selected the new folder becomes item 1, and its label edit is opened.
    // RenameNode then acts as the finished label edit.
    run(CommandId::NewFolder);  // under the root: selected, label opened
    ASSERT_EQ(ui.labelEdits, std::vector<int>{1});
    session->runCommand(app::CommandId::RenameNode, {.item = 1, .text = "F"});
    run(CommandId::NewSubroutine);  // into the selected folder
    session->runCommand(app::CommandId::RenameNode, {.item = 2, .text = "a"});
    run(CommandId::NewSubroutine);
    session->runCommand(app::CommandId::RenameNode, {.item = 3, .text = "b"});
    EXPECT_EQ(names(), "F(a,b)");

    run(CommandId::GoToLast);
    ASSERT_EQ(tree.selected(), 3);
    // The text typed into b's view must be written into b's record before the move, and still be
    // shown afterwards at b's new index 2.
    ui.code = "b edited";
    run(CommandId::MoveUp);
    EXPECT_EQ(names(), "F(b,a)");
    EXPECT_EQ(tree.selected(), 2);
    EXPECT_EQ(code(2), "b edited");
    EXPECT_EQ(ui.code, "b edited");

    run(CommandId::MoveLeft);
    EXPECT_EQ(names(), "F(a),b");
    run(CommandId::ConvertToProgramSet);
    EXPECT_EQ(names(), "F(a),b#1");
    run(CommandId::MoveRight);
    EXPECT_EQ(names(), "F(a,b#1)");
    run(CommandId::GoToParent);
    EXPECT_EQ(tree.selected(), 1);
    // A folder with children cannot change kind, and the refusal appears in the third status text.
    run(CommandId::ConvertToSubroutine);
    EXPECT_EQ(ui.statusTexts[2], gb("父夹类型的节点在有子项的情况下不能转换为其他类型。"));

    run(CommandId::GoToNext);
    // GoToNext from F selects a. The edit typed there is dropped with a, so b's record keeps "b
    // edited".
    ui.code = "lost";
    run(CommandId::DeleteNode);  // the leaf a, no question
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(names(), "F(b#1)");
    EXPECT_EQ(code(2), "b edited");

    // GoToFirst selects the root. Deleting it asks one question, and Ok empties the library.
    run(CommandId::GoToFirst);
    ui.answers = {Answer::Ok};
    run(CommandId::DeleteNode);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(ui.questions.size(), 1u);
}

}  // namespace
}  // namespace codelark::testing

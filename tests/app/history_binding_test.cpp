// The undo history as the window's commands reach it: which commands become steps and under
// which name, the label editor's rename, the keys' commands, and the restore that ends it.

#include <gtest/gtest.h>

#include "app/startup/app_session.h"
#include "library/node_kind.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

using codelark::testing::gb;
using codelark::testing::utf8;

class HistoryBindingTest : public ::testing::Test, protected codelark::testing::AppSessionFixture {
protected:
    void run(CommandId command) { session->commands().run(command); }
    std::string undoCaption() { return utf8(session->history().undoCaption()); }

    std::unique_ptr<AppSession> session = start();
};

TEST_F(HistoryBindingTest, CommandsBecomeNamedStepsAndTheKeysUndoThem) {
    struct Case {
        CommandId command;
        const char* caption;
    };
    const Case cases[] = {
        {CommandId::MoveUp, "撤销 上移节点"},
        {convertCommand(kDataType), "撤销 转为类型"},
        {newNodeCommand(kSubroutine), "撤销 新建命令"},
        {CommandId::DeleteNode, "撤销 删除节点"},
        {CommandId::PasteAsNewAuto, "撤销 粘贴并新建"},
        {CommandId::BatchPasteSubroutines, "撤销 批量粘贴子程序"},
    };
    ui.clipboard = gb(".子程序 甲\r\n.子程序 乙\r\n");
    run(newNodeCommand(kSubroutine));  // two leaves under the root, the second selected
    run(newNodeCommand(kSubroutine));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const int items = session->tree().count();
        run(c.command);
        EXPECT_EQ(undoCaption(), c.caption);
        run(CommandId::Undo);
        EXPECT_EQ(session->tree().count(), items);
        EXPECT_EQ(utf8(ui.statusTexts[2]), std::string(c.caption).replace(0, 6, "已撤销"));
        run(CommandId::Redo);
        EXPECT_EQ(undoCaption(), c.caption);
    }
    // Navigation is no step.
    const int steps = session->history().undoCount();
    run(CommandId::GoToFirst);
    run(CommandId::GoToLast);
    EXPECT_EQ(session->history().undoCount(), steps);
}

TEST_F(HistoryBindingTest, TheLabelEditorsRenameIsAStep) {
    run(newNodeCommand(kSubroutine));
    session->runCommand(CommandId::RenameNode, {.item = 1, .text = gb("取值")});
    EXPECT_EQ(undoCaption(), "撤销 重命名");
    run(CommandId::Undo);
    EXPECT_EQ(utf8(session->tree().text(1)), "新命令");
    // The unchanged label of a cancelled edit changes nothing: no step.
    session->runCommand(CommandId::RenameNode, {.item = 1, .text = session->tree().text(1)});
    EXPECT_EQ(undoCaption(), "撤销 新建命令");
}

TEST_F(HistoryBindingTest, RestoringTheStartUpCopyEndsTheHistoryAndSaysSo) {
    // A second start, which makes the copy.
    session->closeDown(window.layout);
    session = open();
    run(newNodeCommand(kSubroutine));
    ASSERT_TRUE(session->history().canUndo());
    ui.answers = {Answer::Ok};
    run(CommandId::RestoreBackup);
    EXPECT_FALSE(session->history().canUndo());
    EXPECT_FALSE(session->history().canRedo());
    EXPECT_EQ(utf8(ui.statusTexts[2]), "已恢复副本，撤销记录已清空。");
}

}  // namespace
}  // namespace codelark::app

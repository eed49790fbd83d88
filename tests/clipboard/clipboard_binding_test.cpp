// The main window's command ids reach the clipboard commands, with the real node display
// writing the text view back around a paste.

#include <gtest/gtest.h>

#include <string>

#include "app/startup/app_session.h"
#include "library/node_kind.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {
namespace {

using app::CommandId;

// Each test gets a fresh session from the member initializer and drives it only through its
// command table.
class ClipboardBinding : public ::testing::Test, protected AppSessionFixture {
protected:
    // Fails the test if the table reports that the command did not run.
    void run(CommandId command) { EXPECT_TRUE(session->commands().run(command)); }
    std::string code(int itemIndex) {
        return utf8(session->library().readItemField(itemIndex, kFieldCode));
    }

    std::unique_ptr<app::AppSession> session = start();
};

TEST_F(ClipboardBinding, EveryClipboardCommandIsBound) {
    // Every node kind from 0 to kNodeKindCount - 1 needs its own bound paste-as command.
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        EXPECT_TRUE(session->commands().isBound(app::pasteAsCommand(kind)));
    }
    for (CommandId c :
         {CommandId::CopyCode, CommandId::PasteCode, CommandId::PasteAsNewAuto,
          CommandId::BatchPasteSubroutines, CommandId::BatchPasteDllCommands,
          CommandId::BatchPasteDataTypes, CommandId::AddToClipArea, CommandId::AddNodeToClipArea,
          CommandId::ClipCopy, CommandId::ClipRemove, CommandId::ClipClear,
          CommandId::ClipSelectAll, CommandId::ClipSelectNone, CommandId::ClipInvertSelection}) {
        EXPECT_TRUE(session->commands().isBound(c)) << app::commandName(c);
    }
}

TEST_F(ClipboardBinding, ASessionThroughTheTable) {
    TreeModel& tree = session->tree();
    ui.clipboard = gb(".子程序 甲, 整数型\r\n返回 (1)\r\n");
    // Item 1 is the first node under the root; its kind comes from the .子程序 declaration.
    run(CommandId::PasteAsNewAuto);
    ASSERT_EQ(tree.selected(), 1);
    EXPECT_EQ(tree.image(1), kSubroutine);
    EXPECT_EQ(code(1), ".子程序 甲, 整数型\r\n返回 (1)\r\n");
    EXPECT_EQ(utf8(ui.code), ".子程序 甲, 整数型\r\n返回 (1)\r\n");  // the display shows it

    // An edit in the text view is written back when the next pasted node takes the selection.
    ui.code = gb("改过的");
    ui.clipboard = gb(".程序集 模块\r\n");
    run(app::pasteAsCommand(kClassModule));
    // The edited view text was written back into item 1 when the selection moved to item 2.
    EXPECT_EQ(code(1), "改过的");
    EXPECT_EQ(tree.image(2), kClassModule);
    EXPECT_EQ(tree.selected(), 2);

    ui.clipboard = gb(".数据类型 点\r\n.数据类型 线\r\n");
    run(CommandId::BatchPasteDataTypes);
    // Root children are items 1 and 2 plus the two data types; the batch leaves the selection on
    // item 2.
    EXPECT_EQ(tree.childCount(0), 4);
    EXPECT_EQ(tree.selected(), 2);
    EXPECT_EQ(utf8(ui.statusTexts[2]), "批量添加数据类型完毕，共 2 个。");

    tree.select(0);
    ui.answers = {Answer::Yes};
    run(CommandId::AddToClipArea);
    // Yes adds all four nodes under the root, without the root itself.
    EXPECT_EQ(session->clipArea().size(), 4);
    EXPECT_EQ(ui.currentTab, 2);
    run(CommandId::ClipSelectAll);
    run(CommandId::ClipCopy);
    // Four codes joined by \r\n\r\n; each pasted code already ends in \r\n, so three line breaks
    // separate them.
    EXPECT_EQ(utf8(ui.clipboard),
              "改过的\r\n\r\n.程序集 模块\r\n\r\n\r\n.数据类型 点\r\n\r\n\r\n.数据类型 线\r\n");
    run(CommandId::ClipSelectNone);
    // None then invert selects all four entries, which the remove clears out.
    run(CommandId::ClipInvertSelection);
    run(CommandId::ClipRemove);
    EXPECT_EQ(session->clipArea().size(), 0);

    ui.code = gb("正文");
    // CopyCode copies the text view, and PasteCode replaces the view with the clipboard.
    run(CommandId::CopyCode);
    EXPECT_EQ(utf8(ui.clipboard), "正文");
    ui.clipboard = gb("新的正文");
    run(CommandId::PasteCode);
    EXPECT_EQ(utf8(ui.code), "新的正文");
}

}  // namespace
}  // namespace codelark::testing

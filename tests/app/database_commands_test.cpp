/*
 * Tests the database commands through a full AppSession with a fake user interface: restoring the
 * start-up copy, and the two explanation messages. makeLibraryOfTwo stores two nodes and closes
 * down, so that the next start makes the copy that RestoreBackup brings back. Each test then
 * counts the questions and messages from that start onward.
 */
#include "display/database_commands.h"

#include <gtest/gtest.h>

#include "app/startup/app_session.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;
using codelark::testing::gb;

const char* const kRestoreQuestion =
    "您确定要恢复程序在启动时自动创建的副本吗？有关更多信息，请单击菜单命令“关于自动恢复”查阅。";

class DatabaseCommandsTest : public ::testing::Test,
                             protected codelark::testing::AppSessionFixture {
protected:
    std::unique_ptr<AppSession> start() {
        // Clearing the fake UI on every start keeps questions and messages from an earlier session
        // out of the counts.
        ui = {};
        return AppSessionFixture::start();
    }
    // A library of two nodes, closed, so that the next start copies it.
    void makeLibraryOfTwo() {
        auto session = start();
        session->library().addNode(0, "A", 2, "code A");
        session->library().addNode(0, "B", 2, "code B");
        session->closeDown(window.layout);
    }
};

TEST_F(DatabaseCommandsTest, CancelLeavesEverything) {
    makeLibraryOfTwo();
    auto session = start();
    session->library().addNode(0, "C", 2);
    // Cancel on the OK/Cancel question leaves the node added after the start in place, so the
    // count stays at four.
    ui.answers = {Answer::Cancel};
    session->commands().run(CommandId::RestoreBackup);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, gb(kRestoreQuestion));
    EXPECT_EQ(ui.questions[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(ui.questions[0].icon, MessageIcon::Question);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(session->tree().count(), 4);
}

TEST_F(DatabaseCommandsTest, RestoreBringsBackTheStartAndShowsNothingUntilSelected) {
    makeLibraryOfTwo();
    auto session = start();
    session->tree().select(1);
    ui.code = "typed into A";
    // Both a node added and a node deleted after the start are undone by the restore, which
    // reloads the two nodes from the copy.
    session->library().addNode(0, "C", 2, "code C");
    session->store().markDeleted(2);
    session->tree().remove(2);

    session->commands().run(CommandId::RestoreBackup);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(
        ui.messages[0].text,
        gb("恭喜您！数据库已恢复成功，并已成功读取数据到程序，您可继续操作当前恢复的数据库。"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    ASSERT_EQ(session->tree().count(), 3);
    EXPECT_EQ(session->tree().text(2), "B");
    // After the restore nothing is selected and the code box is emptied. Text typed before the
    // restore is therefore never written into A, and selecting A again shows its stored code.
    EXPECT_EQ(session->tree().selected(), -1);
    EXPECT_EQ(session->nodeDisplay().shownRecord(), 0);
    EXPECT_EQ(ui.code, "");

    // The text typed before the restore goes nowhere when a node is selected now.
    ui.code = "typed into A";
    session->tree().select(1);
    EXPECT_EQ(ui.code, "code A");
}

TEST_F(DatabaseCommandsTest, RestoreRightAfterAStartReloadsTheSameLibrary) {
    makeLibraryOfTwo();
    auto session = start();
    // A restore right after a start succeeds and reloads the same two-node library.
    session->commands().run(CommandId::RestoreBackup);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(session->tree().count(), 3);
}

TEST_F(DatabaseCommandsTest, MissingCopyFailsAndTheStoreStaysClosed) {
    // On a first start no copy exists yet, so the restore fails with a warning and leaves the
    // store closed while the old rows stay in view.
    auto session = start();  // first start: no copies
    session->library().addNode(0, "A", 2, "code A");
    session->tree().select(1);
    session->commands().run(CommandId::RestoreBackup);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              gb("数据库恢复失败，请检查数据库文件是否被占用或锁定，或您是否有读入权限，"
                 "或副本是否已被删除或者移动！"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(session->store().isOpen());
    EXPECT_EQ(session->tree().count(), 2);  // the old nodes stay in view
}

TEST_F(DatabaseCommandsTest, ExplanationsAreExact) {
    auto session = start();
    session->commands().run(CommandId::AboutRestore);
    // Both commands show fixed informational text and ask nothing.
    session->commands().run(CommandId::ManualBackup);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(
        ui.messages[0].text,
        gb("程序在启动前会自动创建一份数据库的副本，如果您后悔本次启动后的操作，那么可使用自动"
           "恢复功能将先前备份的数据库覆盖为默认数据库。\r\n\r\n"
           "注意，恢复动作必须在本次程序被关闭前进行才有效，因为下次启动时程序仍会为默认数据库"
           "制作一个副本，这将导致存在错误操作的数据库覆盖正常的数据库。\r\n\r\n"
           "当然如果程序被关闭了而您又未来得及恢复数据库，那么您仍可以手动在运行目录下找到【同名"
           "+.bak】的文件，去掉【.bak】即可\r\n\r\n"
           "注意：共有两份文件组成一个正常数据库，一个edb，一个是edt，两个都必须同时去掉【.bak】"
           "的扩展名才有效。"));
    EXPECT_EQ(
        ui.messages[1].text,
        gb("本程序使用的数据库文件包含两个，一个是“.edb”，一个是“.edt”，在任何时候这两个文件的"
           "名称都必须相同（仅是扩展名不同），程序才能正常读取数据。\r\n\r\n"
           "您可以打开运行目录，复制其下的“.edb”和“.edt”文件到其他目录保存（即备份），如果要"
           "恢复数据库，也可以打开运行目录，然后从其他保存备份文件的地方复制过来，覆盖掉“Codelar"
           "k.edb”和“Codelark.edt”。\r\n\r\n"
           "打开运行目录请单击菜单命令“打开运行目录”"));
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.icon, MessageIcon::Information);
    }
}

}  // namespace
}  // namespace codelark::app

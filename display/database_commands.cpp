/*
 * Provides the menu commands for the store's automatic startup copy. restoreBackup asks first and
 * then calls restoreStartupCopy. That function drops the shown node, runs restoreStartupCopies on
 * the library and reports the outcome in one message. explainRestore and explainManualBackup only
 * show fixed help texts whose paragraphs are joined by a blank line.
 */
#include "display/database_commands.h"

#include "library/startup_backup.h"
#include "text/gb_literal.h"

namespace codelark {

namespace {

// Two CR LF pairs: a line end plus an empty line, matching the CR LF line ends of the texts it
// joins.
const std::string kParagraph = "\r\n\r\n";

}  // namespace

void restoreBackup(CommandContext& ws, const std::filesystem::path& storePath) {
    UserInterface& ui = ws.ui;
    if (ui.ask(GB("您确定要恢复程序在启动时自动创建的副本吗？有关更多信息，请单击菜单命令“关于自动"
                  "恢复”"
                  "查阅。"),
               MessageButtons::OkCancel, MessageIcon::Question) != Answer::Ok) {
        return;
    }
    restoreStartupCopy(ws, storePath);
}

void restoreStartupCopy(CommandContext& ws, const std::filesystem::path& storePath,
                        const RestoreOptions& options) {
    UserInterface& ui = ws.ui;
    // The text view belongs to a node of the store being replaced.
    ws.display.forgetShownNode();

    const RestoreOutcome outcome = restoreStartupCopies(ws.library, storePath, options);
    // Only a failed copy leaves the display showing what it showed; the other outcomes clear it.
    if (outcome != RestoreOutcome::CopyFailed) {
        ws.display.showNothing();
    }
    // Each handled outcome shows one message: a warning for a failed copy or a failed open, and
    // information for success.
    switch (outcome) {
        case RestoreOutcome::CopyFailed:
            ui.showMessage(
                GB("数据库恢复失败，请检查数据库文件是否被占用或锁定，或您是否有读入权限，"
                   "或副本是否已被删除或者移动！"),
                MessageIcon::Warning);
            break;
        case RestoreOutcome::OpenFailed:
            ui.showMessage(GB("数据库已恢复成功，但是打开失败，请检查数据库文件是否被占用或锁定，"
                              "或您是否有读入权限！"),
                           MessageIcon::Warning);
            break;
        case RestoreOutcome::Restored:
            ui.showMessage(GB("恭喜您！数据库已恢复成功，并已成功读取数据到程序，"
                              "您可继续操作当前恢复的数据库。"),
                           MessageIcon::Information);
            break;
    }
}

void explainRestore(MessageBoxes& ui) {
    const std::string text =
        GB("程序在启动前会自动创建一份数据库的副本，如果您后悔本次启动后的操作，"
           "那么可使用自动恢复功能将先前备份的数据库覆盖为默认数据库。") +
        kParagraph +
        GB("注意，恢复动作必须在本次程序被关闭前进行才有效，因为下次启动时程序仍会为默认数据库"
           "制作一个副本，这将导致存在错误操作的数据库覆盖正常的数据库。") +
        kParagraph +
        GB("当然如果程序被关闭了而您又未来得及恢复数据库，那么您仍可以手动在运行目录下找到"
           "【同名+.bak】的文件，去掉【.bak】即可") +
        kParagraph +
        GB("注意：共有两份文件组成一个正常数据库，一个edb，一个是edt，两个都必须同时去掉【.bak】"
           "的扩展名才有效。");
    // One message holds all four paragraphs.
    ui.showMessage(text, MessageIcon::Information);
}

void explainManualBackup(MessageBoxes& ui) {
    const std::string text =
        GB("本程序使用的数据库文件包含两个，一个是“.edb”，一个是“.edt”，在任何时候这两个文件的"
           "名称都必须相同（仅是扩展名不同），程序才能正常读取数据。") +
        kParagraph +
        GB("您可以打开运行目录，复制其下的“.edb”和“.edt”文件到其他目录保存（即备份），如果要恢复"
           "数据库，也可以打开运行目录，然后从其他保存备份文件的地方复制过来，覆盖掉“Codelark.edb”"
           "和“Codelark.edt”。") +
        kParagraph + GB("打开运行目录请单击菜单命令“打开运行目录”");
    // One message holds all three paragraphs.
    ui.showMessage(text, MessageIcon::Information);
}

}  // namespace codelark

/*
 * Makes each command that changes the library, and each rename, a named step of the undo history,
 * and binds undo and redo. historySteps lists the commands with their step names; each bound
 * handler is wrapped so that an UndoHistory::Step lives across the inner call. This must run after
 * the commands and the label-edit callback are bound, and before the read-only refusals wrap
 * around these steps.
 */
#include <string>
#include <utility>
#include <vector>

#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "editing/undo_history.h"
#include "library/node_kind.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

struct HistoryStep {
    CommandId command;
    std::string name;  // GB18030, as the menu and the status bar name the step
};

// Every command that changes the library, with the name of its step. A new command that changes
// the library joins the history with a line here.
std::vector<HistoryStep> historySteps() {
    // One name for each kind, indexed by kind, so kNodeKindCount must not exceed the eight names
    // listed.
    static const char* const kKinds[] = {"父夹", "代码", "命令", "接口",
                                         "类模", "方法", "常量", "类型"};
    std::vector<HistoryStep> steps;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        // The names are converted from UTF-8 so that they join the GB() prefixes in a single
        // encoding.
        const std::string name = text::fromUtf8(kKinds[kind]);
        steps.push_back({newNodeCommand(kind), GB("新建") + name});
        steps.push_back({convertCommand(kind), GB("转为") + name});
        steps.push_back({pasteAsCommand(kind), GB("粘贴并新建为") + name});
    }
    steps.push_back({CommandId::PasteAsNewAuto, GB("粘贴并新建")});
    steps.push_back({CommandId::PasteAsNewNamed, GB("粘贴为新节点并命名")});
    steps.push_back({CommandId::PasteCode, GB("粘贴代码")});
    steps.push_back({CommandId::BatchPasteSubroutines, GB("批量粘贴子程序")});
    steps.push_back({CommandId::BatchPasteDllCommands, GB("批量粘贴DLL命令")});
    steps.push_back({CommandId::BatchPasteDataTypes, GB("批量粘贴数据类型")});
    steps.push_back({CommandId::DeleteNode, GB("删除节点")});
    steps.push_back({CommandId::MoveLeft, GB("左移节点")});
    steps.push_back({CommandId::MoveRight, GB("右移节点")});
    steps.push_back({CommandId::MoveUp, GB("上移节点")});
    steps.push_back({CommandId::MoveDown, GB("下移节点")});
    steps.push_back({CommandId::EditRemark, GB("编辑备注")});
    return steps;
}

}  // namespace

void bindHistoryCommands(CommandTable& table, AppSession& session) {
    // The vector returned by historySteps lives through the loop, and each name is moved into its
    // own wrapper.
    for (HistoryStep& step : historySteps()) {
        table.wrap(step.command,
                   [&session, name = std::move(step.name)](const CommandTable::Handler& inner) {
                       // The Step is created before inner() and destroyed after it, so every
                       // change the handler makes falls within one named step.
                       const editing::UndoHistory::Step recording(session.history(), name);
                       inner();
                   });
    }
    // Wraps only when a callback was set; moving it out leaves labelEdited empty until the
    // assignment below.
    if (auto renamed = std::move(session.treeEvents().labelEdited)) {
        session.treeEvents().labelEdited = [&session, renamed = std::move(renamed)](
                                               int itemIndex, const std::string& text) {
            const editing::UndoHistory::Step recording(session.history(), GB("重命名"));
            renamed(itemIndex, text);
        };
    }
    // The restore replaces the whole store: the steps no longer fit it.
    table.wrap(CommandId::RestoreBackup, [&session](const CommandTable::Handler& inner) {
        // Example: with an undo step available before the restore and none after it, hadSteps is
        // true and both checks after are false, so the message shows; a history that was already
        // empty shows nothing.
        const bool hadSteps = session.history().canUndo() || session.history().canRedo();
        inner();
        if (hadSteps && !session.history().canUndo() && !session.history().canRedo()) {
            session.status().showMessage(GB("已恢复副本，撤销记录已清空。"));
        }
    });
    // Undo and redo are bound, not wrapped, so they never become history steps themselves.
    table.bind(CommandId::Undo, [&session] { session.history().undo(); });
    table.bind(CommandId::Redo, [&session] { session.history().redo(); });
}

}  // namespace codelark::app

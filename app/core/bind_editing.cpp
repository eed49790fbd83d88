/*
 * Binds node creation, conversion, deletion, moves, navigation and remark editing to their ids,
 * and hooks the tree's label edit to the rename handler. Each action reaches the workspace through
 * the workbench captured by reference, so the workbench must outlive the table.
 */
#include "app/core/command_bindings.h"
#include "app/core/workbench.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/navigation.h"
#include "editing/node_commands.h"
#include "editing/remark.h"
#include "library/node_kind.h"

namespace codelark::app {

void bindEditingCommands(CommandTable& table, Workbench& bench) {
    using namespace editing;
    // Each node kind gets a new-node and a convert command; `kind` is captured by value in each
    // lambda.
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        table.bind(newNodeCommand(kind), [&bench, kind] { createNode(bench.workspace(), kind); });
        table.bind(convertCommand(kind), [&bench, kind] { convertNode(bench.workspace(), kind); });
    }
    // This is not a command: the tree's label-edited event is set here, replacing any earlier
    // handler. It passes the item index and the new text to the rename.
    bench.treeEvents().labelEdited = [&bench](int itemIndex, const std::string& text) {
        onNodeRenamed(bench.workspace(), itemIndex, text);
    };

    table.bind(CommandId::DeleteNode, [&bench] { deleteNode(bench.workspace()); });

    table.bind(CommandId::MoveLeft, [&bench] { moveNodeLeft(bench.workspace()); });
    table.bind(CommandId::MoveRight, [&bench] { moveNodeRight(bench.workspace()); });
    table.bind(CommandId::MoveUp, [&bench] { moveNodeUp(bench.workspace()); });
    table.bind(CommandId::MoveDown, [&bench] { moveNodeDown(bench.workspace()); });

    table.bind(CommandId::GoToParent, [&bench] { selectParentNode(bench.workspace()); });
    table.bind(CommandId::GoToPreviousSibling,
               [&bench] { selectPreviousSibling(bench.workspace()); });
    table.bind(CommandId::GoToNextSibling, [&bench] { selectNextSibling(bench.workspace()); });
    table.bind(CommandId::GoToFirst, [&bench] { selectFirstNode(bench.workspace()); });
    table.bind(CommandId::GoToLast, [&bench] { selectLastNode(bench.workspace()); });
    table.bind(CommandId::GoToPrevious, [&bench] { selectPreviousNode(bench.workspace()); });
    table.bind(CommandId::GoToNext, [&bench] { selectNextNode(bench.workspace()); });

    // The text input window comes with the window side; without it the command does nothing.
    table.bind(CommandId::EditRemark, [&bench] {
        if (dialogs::TextInputService* input = bench.textInput()) {
            editRemark(bench.workspace(), *input);
        }
    });
}

}  // namespace codelark::app

/*
 * Binds node creation, conversion, deletion, moving, navigation and remark editing, and sets the
 * tree's label-edit callback to the rename handler. The history and read-only binders run later
 * and wrap this callback by moving it out, so it has to be set here first.
 */
#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/navigation.h"
#include "editing/node_commands.h"
#include "editing/remark.h"
#include "library/node_kind.h"

namespace codelark::app {

void bindEditingCommands(CommandTable& table, AppSession& session) {
    using namespace editing;
    // Each kind gets two commands, a new-node command and a convert command, and each handler
    // captures its own kind.
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        table.bind(newNodeCommand(kind),
                   [&session, kind] { createNode(session.commandContext(), kind); });
        table.bind(convertCommand(kind),
                   [&session, kind] { convertNode(session.commandContext(), kind); });
    }
    // The rename is not a table command: this assignment replaces any label-edit callback set
    // before.
    session.treeEvents().labelEdited = [&session](int itemIndex, const std::string& text) {
        onNodeRenamed(session.commandContext(), itemIndex, text);
    };

    table.bind(CommandId::DeleteNode, [&session] { deleteNode(session.commandContext()); });

    table.bind(CommandId::MoveLeft, [&session] { moveNodeLeft(session.commandContext()); });
    table.bind(CommandId::MoveRight, [&session] { moveNodeRight(session.commandContext()); });
    // Up and down share one handler and differ only in sibling direction.
    table.bind(CommandId::MoveUp,
               [&session] { moveNode(session.commandContext(), SiblingDirection::Previous); });
    table.bind(CommandId::MoveDown,
               [&session] { moveNode(session.commandContext(), SiblingDirection::Next); });

    table.bind(CommandId::GoToParent, [&session] { selectParentNode(session.commandContext()); });
    table.bind(CommandId::GoToPreviousSibling,
               [&session] { selectPreviousSibling(session.commandContext()); });
    table.bind(CommandId::GoToNextSibling,
               [&session] { selectNextSibling(session.commandContext()); });
    table.bind(CommandId::GoToFirst, [&session] { selectFirstNode(session.commandContext()); });
    table.bind(CommandId::GoToLast, [&session] { selectLastNode(session.commandContext()); });
    table.bind(CommandId::GoToPrevious,
               [&session] { selectPreviousNode(session.commandContext()); });
    table.bind(CommandId::GoToNext, [&session] { selectNextNode(session.commandContext()); });

    // The text input window comes with the window side; without it the command does nothing.
    table.bind(CommandId::EditRemark, [&session] {
        // textInput() is asked each time the command runs, so an input window provided after
        // binding is still used.
        if (dialogs::TextInputService* input = session.textInput()) {
            editRemark(session.commandContext(), *input);
        }
    });
}

}  // namespace codelark::app

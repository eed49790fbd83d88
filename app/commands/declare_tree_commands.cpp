/*
 * Declares deleting, the "&Z.转到节点" and "&Y.移动节点" submenus, the remark and the label editor's
 * rename, each handing the context to an editing function. Deleting, moving, the remark and
 * renaming run in undo steps, so a read-only library refuses them. The go-to commands make no step
 * and are not marked as writing, so they stay available.
 */
#include "app/commands/declare_commands.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/navigation.h"
#include "editing/node_commands.h"
#include "editing/remark.h"
#include "text/gb_literal.h"

namespace codelark::app {

void declareTreeCommands(CommandDeclarations& d) {
    using M = KeyModifier;
    using namespace editing;
    // The bare Delete key is bound in the tree itself, unlike the bare arrows further down, which
    // the tree view keeps.
    d.command(CommandId::DeleteNode, "DeleteNode")
        .menu(SubmenuId::None, GB("&D.删除节点"))
        .keyGap(7)
        .keys({{M::None, vk::kDelete}})
        .icon(14)
        .toolButton(16, GB("删除节点"))
        .undoStep(GB("删除节点"))
        .run([](CommandParts& p) { deleteNode(p.context); });

    d.submenu(SubmenuId::GoTo, SubmenuId::None, GB("&Z.转到节点"), 16);
    // Only GoToParent has a tool button; its drop-down (slot 17) opens the whole submenu, where
    // the other moves are reached.
    d.command(CommandId::GoToParent, "GoToParent")
        .menu(SubmenuId::GoTo, GB("&0.上级节点"))
        .keyGap(3)
        .keys({{M::Ctrl, vk::kReturn}})
        .toolButton(17, GB("转到节点(默认向上一级)"), SubmenuId::GoTo)
        .run([](CommandParts& p) { selectParentNode(p.context); });
    d.separator(SubmenuId::GoTo);
    // Ctrl with the arrows moves among siblings, Alt with them reaches the ends, and the plain
    // arrows are left to the tree view.
    d.command(CommandId::GoToPreviousSibling, "GoToPreviousSibling")
        .menu(SubmenuId::GoTo, GB("&1.本层上节点"))
        .keyGap(3)
        .keys({{M::Ctrl, vk::kUp}})
        .run([](CommandParts& p) { selectPreviousSibling(p.context); });
    d.command(CommandId::GoToNextSibling, "GoToNextSibling")
        .menu(SubmenuId::GoTo, GB("&2.本层下节点"))
        .keyGap(3)
        .keys({{M::Ctrl, vk::kDown}})
        .run([](CommandParts& p) { selectNextSibling(p.context); });
    d.separator(SubmenuId::GoTo);
    // The gaps keep the keys in one column. "&1.本层上节点" is 3 + 10 bytes in GB18030 plus 3 spaces,
    // which makes 16; "&3.首节点" is 3 + 6 bytes plus 7 spaces, also 16.
    d.command(CommandId::GoToFirst, "GoToFirst")
        .menu(SubmenuId::GoTo, GB("&3.首节点"))
        .keyGap(7)
        .keys({{M::Alt, vk::kUp}})
        .run([](CommandParts& p) { selectFirstNode(p.context); });
    d.command(CommandId::GoToLast, "GoToLast")
        .menu(SubmenuId::GoTo, GB("&4.尾节点"))
        .keyGap(7)
        .keys({{M::Alt, vk::kDown}})
        .run([](CommandParts& p) { selectLastNode(p.context); });
    d.separator(SubmenuId::GoTo);
    // The arrows alone are the tree view's own: the menu names them, the view moves.
    d.command(CommandId::GoToPrevious, "GoToPrevious")
        .menu(SubmenuId::GoTo, GB("&5.上节点"))
        .keyGap(7)
        .shownKey({M::None, vk::kUp})
        .run([](CommandParts& p) { selectPreviousNode(p.context); });
    d.command(CommandId::GoToNext, "GoToNext")
        .menu(SubmenuId::GoTo, GB("&6.下节点"))
        .keyGap(7)
        .shownKey({M::None, vk::kDown})
        .run([](CommandParts& p) { selectNextNode(p.context); });

    d.submenu(SubmenuId::Move, SubmenuId::None, GB("&Y.移动节点"), 17);
    // Shift with an arrow moves the node. Each of the four moves has its own button (slots 19..22,
    // icons 18..21) and its own undo step.
    d.command(CommandId::MoveLeft, "MoveLeft")
        .menu(SubmenuId::Move, GB("&Z.左移"))
        .keyGap(3)
        .keys({{M::Shift, vk::kLeft}})
        .icon(18)
        .toolButton(19, GB("左移节点"))
        .undoStep(GB("左移节点"))
        .run([](CommandParts& p) { moveNodeLeft(p.context); });
    d.command(CommandId::MoveRight, "MoveRight")
        .menu(SubmenuId::Move, GB("&Y.右移"))
        .keyGap(3)
        .keys({{M::Shift, vk::kRight}})
        .icon(19)
        .toolButton(20, GB("右移节点"))
        .undoStep(GB("右移节点"))
        .run([](CommandParts& p) { moveNodeRight(p.context); });
    d.command(CommandId::MoveUp, "MoveUp")
        .menu(SubmenuId::Move, GB("&S.上移"))
        .keyGap(3)
        .keys({{M::Shift, vk::kUp}})
        .icon(20)
        .toolButton(21, GB("上移节点"))
        .undoStep(GB("上移节点"))
        .run([](CommandParts& p) { moveNode(p.context, SiblingDirection::Previous); });
    d.command(CommandId::MoveDown, "MoveDown")
        .menu(SubmenuId::Move, GB("&X.下移"))
        .keyGap(3)
        .keys({{M::Shift, vk::kDown}})
        .icon(21)
        .toolButton(22, GB("下移节点"))
        .undoStep(GB("下移节点"))
        .run([](CommandParts& p) { moveNode(p.context, SiblingDirection::Next); });
    d.separator(SubmenuId::None);

    // The text input window comes with the window side; without it the command does nothing.
    d.command(CommandId::EditRemark, "EditRemark")
        .menu(SubmenuId::None, GB("&B.备注..."))
        .keyGap(8)
        .keys({{M::Ctrl, vk::key('B')}})
        .icon(8)
        .toolButton(24, GB("添加/查看备注"))
        .undoStep(GB("编辑备注"))
        .run([](CommandParts& p) {
            // Without the window the handler does nothing, yet the table has already opened the
            // undo step around it.
            if (p.textInput != nullptr) {
                editRemark(p.context, *p.textInput);
            }
        });

    // The end of the label editor: the item and the name it ends with.
    d.command(CommandId::RenameNode, "RenameNode")
        .undoStep(GB("重命名"))
        .runWithInput([](CommandParts& p, const CommandInput& input) {
            // RenameNode has no menu item or key. The label editor runs it, handing input.item and
            // input.text (GB18030) through CommandInput. Its undo step marks it as writing, so a
            // read-only library refuses it.
            onNodeRenamed(p.context, input.item, input.text);
        });
}

}  // namespace codelark::app

/*
 * Declares the paste side of the menu: copying and pasting code, the "&X.粘贴并新建为" submenu (an
 * automatic entry, a separator, then one entry per kind on Alt plus a digit), pasting as a named
 * node, and "&F.批量粘贴" for three sorts. Every paste runs in its own undo step, which also marks it
 * as writing, while copying code makes no step and a read-only library allows it.
 */
#include <array>

#include "app/commands/declare_commands.h"
#include "clipboard/batch_paste.h"
#include "clipboard/code_exchange.h"
#include "library/node_kind.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

// Indexed by kind, like the PasteAsFolder block of CommandId; these are the names commandName
// returns.
const char* const kPasteAsNames[] = {"PasteAsFolder",     "PasteAsProgramSet",  "PasteAsSubroutine",
                                     "PasteAsDllCommand", "PasteAsClassModule", "PasteAsMethod",
                                     "PasteAsConstants",  "PasteAsDataType"};

}  // namespace

void declarePasteCommands(CommandDeclarations& d) {
    using M = KeyModifier;
    using clipboard::BatchSort;
    // The menu names Ctrl + C for the text view's code; in the tree that key copies the clip
    // area's entries.
    d.command(CommandId::CopyCode, "CopyCode")
        .menu(SubmenuId::None, GB("&C.复制代码"))
        .keyGap(7)
        .shownKey({M::Ctrl, vk::key('C')})
        .icon(11)
        .run([](CommandParts& p) { clipboard::copyCode(p.context); });
    // Unlike copying, Ctrl + V is a real tree key, so it is the first key and also the one the
    // menu writes.
    d.command(CommandId::PasteCode, "PasteCode")
        .menu(SubmenuId::None, GB("&V.粘贴代码"))
        .keyGap(7)
        .keys({{M::Ctrl, vk::key('V')}})
        .icon(12)
        .toolButton(12, GB("粘贴代码"))
        .undoStep(GB("粘贴代码"))
        .run([](CommandParts& p) { clipboard::pasteCode(p.context); });

    d.submenu(SubmenuId::PasteAsNew, SubmenuId::None, GB("&X.粘贴并新建为"), 13);
    // Alt + 0 passes kDetectKind and leaves the kind to pasteAsNewNode. Slot 13's drop-down opens
    // the submenu that holds the explicit kinds.
    d.command(CommandId::PasteAsNewAuto, "PasteAsNewAuto")
        .menu(SubmenuId::PasteAsNew, GB("&0.自动"))
        .keyGap(3)
        .keys({{M::Alt, vk::key('0')}})
        .icon(15)
        .toolButton(13, GB("粘贴代码并新建为(默认自动)"), SubmenuId::PasteAsNew)
        .undoStep(GB("粘贴并新建"))
        .run([](CommandParts& p) { clipboard::pasteAsNewNode(p.context, clipboard::kDetectKind); });
    d.separator(SubmenuId::PasteAsNew);
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        const std::string name = text::fromUtf8(kKindNames[static_cast<std::size_t>(kind)]);
        // Kind 0 gets '1', so Alt + 1 pastes as a folder and Alt + 0 stays with the automatic
        // entry.
        const char digit = static_cast<char>('1' + kind);
        d.command(pasteAsCommand(kind), kPasteAsNames[kind])
            .menu(SubmenuId::PasteAsNew, std::string("&") + digit + "." + name)
            .keyGap(3)
            .keys({{M::Alt, vk::key(digit)}})
            .icon(kind)
            .undoStep(GB("粘贴并新建为") + name)
            .run([kind](CommandParts& p) { clipboard::pasteAsNewNode(p.context, kind); });
    }

    // Declared after the "&X." submenu and before "&F.", so its item sits between the two in the
    // main menu.
    d.command(CommandId::PasteAsNewNamed, "PasteAsNewNamed")
        .menu(SubmenuId::None, GB("&R.粘贴为新节点并命名"))
        .keyGap(3)
        .keys({{M::CtrlShift, vk::key('V')}})
        .icon(13)
        .undoStep(GB("粘贴为新节点并命名"))
        .run([](CommandParts& p) { clipboard::pasteAsNamedNode(p.context); });

    d.submenu(SubmenuId::BatchPaste, SubmenuId::None, GB("&F.批量粘贴"), 31);
    // Only the subroutine entry owns a tool button (slot 14); DLL commands and data types are
    // reached through its drop-down.
    d.command(CommandId::BatchPasteSubroutines, "BatchPasteSubroutines")
        .menu(SubmenuId::BatchPaste, GB("子程序"))
        .icon(2)
        .toolButton(14, GB("批量复制子程序(默认)、DLL命令、数据类型"), SubmenuId::BatchPaste)
        .undoStep(GB("批量粘贴子程序"))
        .run([](CommandParts& p) { clipboard::batchPaste(p.context, BatchSort::Subroutine); });
    // Icons 2, 3 and 7 are the kind icons of the three sorts, the same indexes the new-node
    // commands use.
    d.command(CommandId::BatchPasteDllCommands, "BatchPasteDllCommands")
        .menu(SubmenuId::BatchPaste, GB("DLL命令"))
        .icon(3)
        .undoStep(GB("批量粘贴DLL命令"))
        .run([](CommandParts& p) { clipboard::batchPaste(p.context, BatchSort::DllCommand); });
    d.command(CommandId::BatchPasteDataTypes, "BatchPasteDataTypes")
        .menu(SubmenuId::BatchPaste, GB("数据类型"))
        .icon(7)
        .undoStep(GB("批量粘贴数据类型"))
        .run([](CommandParts& p) { clipboard::batchPaste(p.context, BatchSort::DataType); });
    d.separator(SubmenuId::None);
}

}  // namespace codelark::app

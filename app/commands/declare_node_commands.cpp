/*
 * Declares, in menu order, undo and redo, one new-node command per kind on the bare digit keys,
 * and the "&Z.转为" submenu with a conversion per kind on Ctrl plus the digit. Kind k gets the key
 * '1'+k, icon k, and a caption, hint and step name built from kKindNames.
 */
#include <array>

#include "app/commands/declare_commands.h"
#include "editing/node_commands.h"
#include "library/node_kind.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

// Indexed by kind, so these names must follow the order of the NewFolder block in CommandId;
// commandName reads them back through the declaration.
const char* const kNewNames[] = {"NewFolder",     "NewProgramSet",  "NewSubroutine",
                                 "NewDllCommand", "NewClassModule", "NewMethod",
                                 "NewConstants",  "NewDataType"};
const char* const kConvertNames[] = {
    "ConvertToFolder",      "ConvertToProgramSet", "ConvertToSubroutine", "ConvertToDllCommand",
    "ConvertToClassModule", "ConvertToMethod",     "ConvertToConstants",  "ConvertToDataType"};

// "&3." for the third kind: the digit of its key is its menu letter.
std::string digitLetter(int kind) {
    // Kind 2 gives "&3.", since '1'+2 is '3', so the accelerator and the key are the same digit.
    return std::string("&") + static_cast<char>('1' + kind) + ".";
}

}  // namespace

// Undo and redo are marked as writing, so a read-only library refuses them, yet neither opens an
// undo step of its own.
void declareNodeCommands(CommandDeclarations& d) {
    using M = KeyModifier;
    // The window names the step in these two captions ("撤销 删除节点") each time it pops up.
    d.command(CommandId::Undo, "Undo")
        .menu(SubmenuId::None, GB("撤销"))
        .keys({{M::Ctrl, vk::key('Z')}})
        .writes()
        .run([](CommandParts& p) { p.history.undo(); });
    // Ctrl + Shift + Z too, as editors know it.
    d.command(CommandId::Redo, "Redo")
        .menu(SubmenuId::None, GB("重做"))
        .keys({{M::Ctrl, vk::key('Y')}, {M::CtrlShift, vk::key('Z')}})
        .writes()
        .run([](CommandParts& p) { p.history.redo(); });
    d.separator(SubmenuId::None);

    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        // kKindNames is UTF-8 while captions are GB18030, so each name is converted before it is
        // joined to the GB literals.
        const std::string name = text::fromUtf8(kKindNames[static_cast<std::size_t>(kind)]);
        d.command(newNodeCommand(kind), kNewNames[kind])
            .menu(SubmenuId::None, digitLetter(kind) + GB("新建") + name)
            .keyGap(7)
            .keys({{M::None, vk::key(static_cast<char>('1' + kind))}})
            .icon(kind)
            .toolButton(kind, GB("新建") + name)
            .undoStep(GB("新建") + name)
            .run([kind](CommandParts& p) { editing::createNode(p.context, kind); });
    }
    d.separator(SubmenuId::None);

    d.submenu(SubmenuId::ConvertTo, SubmenuId::None, GB("&Z.转为"), 10);
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        const std::string name = text::fromUtf8(kKindNames[static_cast<std::size_t>(kind)]);
        // Kept as a named builder so that the folder entry can take the tool button after the
        // shared chain.
        CommandDeclarations::Builder convert = d.command(convertCommand(kind), kConvertNames[kind]);
        convert.menu(SubmenuId::ConvertTo, digitLetter(kind) + name)
            .keyGap(3)
            .keys({{M::Ctrl, vk::key(static_cast<char>('1' + kind))}})
            .icon(kind)
            .undoStep(GB("转为") + name)
            .run([kind](CommandParts& p) { editing::convertNode(p.context, kind); });
        // Only the folder conversion takes slot 9; its arrow opens the whole submenu, where the
        // other kinds are reached.
        if (kind == kFolder) {
            convert.toolButton(9, GB("转换类型(默认为父夹)"), SubmenuId::ConvertTo);
        }
    }
    d.separator(SubmenuId::None);
}

}  // namespace codelark::app

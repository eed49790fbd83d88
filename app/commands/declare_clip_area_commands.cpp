/*
 * Declares the clip list's commands and the tree's double click. Only ClipCopy has keys, an icon
 * and a tool button. None of these commands has an item in "&W.文件", and none is marked as writing
 * or makes an undo step.
 */
#include "app/commands/declare_commands.h"
#include "clipboard/clip_area_commands.h"
#include "text/gb_literal.h"

namespace codelark::app {

void declareClipAreaCommands(CommandDeclarations& d) {
    using M = KeyModifier;
    using namespace clipboard;
    // The tree's Ctrl + C and the tool bar's copy button copy the clip area's selected entries.
    d.command(CommandId::ClipCopy, "ClipCopy")
        .keys({{M::Ctrl, vk::key('C')}})
        .icon(11)
        .toolButton(11, GB("复制代码"))
        .run([](CommandParts& p) { copyClipArea(p.context, p.clipArea); });
    // These commands are not marked as writing, so the table lets them run in a library opened
    // read-only.
    d.command(CommandId::ClipRemove, "ClipRemove").run([](CommandParts& p) {
        removeClipEntries(p.clipArea);
    });
    d.command(CommandId::ClipClear, "ClipClear").run([](CommandParts& p) {
        clearClipArea(p.context.ui, p.clipArea);
    });
    d.command(CommandId::ClipSelectAll, "ClipSelectAll").run([](CommandParts& p) {
        selectClipEntries(p.clipArea, ClipSelection::All);
    });
    d.command(CommandId::ClipSelectNone, "ClipSelectNone").run([](CommandParts& p) {
        selectClipEntries(p.clipArea, ClipSelection::None);
    });
    d.command(CommandId::ClipInvertSelection, "ClipInvertSelection").run([](CommandParts& p) {
        selectClipEntries(p.clipArea, ClipSelection::Invert);
    });
    // A double click on a tree node.
    d.command(CommandId::AddNodeToClipArea, "AddNodeToClipArea").run([](CommandParts& p) {
        // The double click's command carries no undo step and no writes mark either, so a
        // read-only library does not refuse it.
        addNodeToClipArea(p.context, p.clipArea);
    });
}

}  // namespace codelark::app

/*
 * Supplies the clip list's popup menu as a table of captions paired with commands, and dispatches
 * one chosen command to the matching clip area function, so the menu and the keys share one path.
 */
#include "clipboard/clip_list_commands.h"

#include "clipboard/clip_area_commands.h"
#include "text/gb_literal.h"

namespace codelark::clipboard {

const std::string& clipMenuTitle() {
    return GB("&J.剪辑");
}

const std::vector<ClipMenuItem>& clipMenuItems() {
    // Built once, on first call. An entry with an empty caption and no command marks a separator,
    // which the menu builder turns into a separator line instead of an action.
    static const std::vector<ClipMenuItem> items = {
        {GB("复制代码      0 或 C"), ClipListCommand::Copy},
        {{}, std::nullopt},
        {GB("移除列表      Del"), ClipListCommand::Remove},
        {GB("清空列表      Enter"), ClipListCommand::Clear},
        {{}, std::nullopt},
        {GB("选定全部      1"), ClipListCommand::SelectAll},
        {GB("去选全部      2"), ClipListCommand::SelectNone},
        {GB("反选全部      3"), ClipListCommand::Invert},
    };
    return items;
}

void runClipListCommand(CommandContext& ws, ClipArea& clips, ClipListCommand command) {
    // Only Clear needs the context's message boxes, since the clip area asks for confirmation. The
    // three selection commands differ only in the mode they pass.
    switch (command) {
        case ClipListCommand::Copy:
            copyClipArea(ws, clips);
            break;
        case ClipListCommand::Remove:
            removeClipEntries(clips);
            break;
        case ClipListCommand::Clear:
            clearClipArea(ws.ui, clips);
            break;
        case ClipListCommand::SelectAll:
            selectClipEntries(clips, ClipSelection::All);
            break;
        case ClipListCommand::SelectNone:
            selectClipEntries(clips, ClipSelection::None);
            break;
        case ClipListCommand::Invert:
            selectClipEntries(clips, ClipSelection::Invert);
            break;
    }
}

}  // namespace codelark::clipboard

/*
 * Connects the clipboard list widget to the session's command runner. An adapter is built on the
 * list with the session's clip area. It maps each list command to its application command id and
 * runs it through the session. The lambda holds the session by reference, so the session must
 * outlive the adapter.
 */
#include <QListWidget>

#include "app/commands/command_id.h"
#include "app/startup/app_session.h"
#include "app/widget_seams.h"
#include "clipboard/widgets/clip_list_adapter.h"

namespace codelark::app {

namespace {

// Each of the six list commands named here maps to one command id. A value not named in the switch
// falls through to CommandId::None below.
CommandId commandOf(clipboard::ClipListCommand command) {
    switch (command) {
        case clipboard::ClipListCommand::Copy:
            return CommandId::ClipCopy;
        case clipboard::ClipListCommand::Remove:
            return CommandId::ClipRemove;
        case clipboard::ClipListCommand::Clear:
            return CommandId::ClipClear;
        case clipboard::ClipListCommand::SelectAll:
            return CommandId::ClipSelectAll;
        case clipboard::ClipListCommand::SelectNone:
            return CommandId::ClipSelectNone;
        case clipboard::ClipListCommand::Invert:
            return CommandId::ClipInvertSelection;
    }
    return CommandId::None;
}

}  // namespace

void attachClipboardWidgets(WidgetSeams& seams) {
    AppSession& session = seams.session;
    // The list's menu and keys run their commands as the tool bar's copy button does.
    new clipboard::ClipListAdapter(
        &seams.clipList, session.clipArea(),
        [&session](clipboard::ClipListCommand command) { session.runCommand(commandOf(command)); },
        &seams.clipList);
}

}  // namespace codelark::app

#include "app/commands/command_id.h"

#include "library/node_kind.h"

#include <array>

namespace codelark::app {

namespace {

int kindWithin(CommandId command, CommandId first) {
    const int offset = static_cast<int>(command) - static_cast<int>(first);
    return (offset >= 0 && offset < kNodeKindCount) ? offset : -1;
}

constexpr std::array<const char*, kCommandCount> kNames = {
    "None",
    "NewFolder",
    "NewProgramSet",
    "NewSubroutine",
    "NewDllCommand",
    "NewClassModule",
    "NewMethod",
    "NewConstants",
    "NewDataType",
    "ConvertToFolder",
    "ConvertToProgramSet",
    "ConvertToSubroutine",
    "ConvertToDllCommand",
    "ConvertToClassModule",
    "ConvertToMethod",
    "ConvertToConstants",
    "ConvertToDataType",
    "CopyCode",
    "PasteCode",
    "PasteAsNewAuto",
    "PasteAsFolder",
    "PasteAsProgramSet",
    "PasteAsSubroutine",
    "PasteAsDllCommand",
    "PasteAsClassModule",
    "PasteAsMethod",
    "PasteAsConstants",
    "PasteAsDataType",
    "PasteAsNewNamed",
    "BatchPasteSubroutines",
    "BatchPasteDllCommands",
    "BatchPasteDataTypes",
    "DeleteNode",
    "GoToParent",
    "GoToPreviousSibling",
    "GoToNextSibling",
    "GoToFirst",
    "GoToLast",
    "GoToPrevious",
    "GoToNext",
    "MoveLeft",
    "MoveRight",
    "MoveUp",
    "MoveDown",
    "EditRemark",
    "AddToClipArea",
    "AddNodeToClipArea",
    "KeepOnTop",
    "ToggleToolBar",
    "ToggleStatusBar",
    "Find",
    "FindNext",
    "SearchFromFindWindow",
    "RestoreBackup",
    "AboutRestore",
    "ManualBackup",
    "OpenProgramDirectory",
    "About",
    "Exit",
    "ClipCopy",
    "ClipRemove",
    "ClipClear",
    "ClipSelectAll",
    "ClipSelectNone",
    "ClipInvertSelection",
    "ChooseSyncFolder",
    "SyncNow",
    "ImportSources",
    "Undo",
    "Redo",
};
static_assert(kNames.back() != nullptr, "a command has no name");

}  // namespace

int newNodeKindOf(CommandId command) {
    return kindWithin(command, CommandId::NewFolder);
}
int convertKindOf(CommandId command) {
    return kindWithin(command, CommandId::ConvertToFolder);
}
int pasteAsKindOf(CommandId command) {
    return kindWithin(command, CommandId::PasteAsFolder);
}

const char* commandName(CommandId command) {
    const int i = static_cast<int>(command);
    return (i >= 0 && i < kCommandCount) ? kNames[static_cast<std::size_t>(i)] : "?";
}

}  // namespace codelark::app

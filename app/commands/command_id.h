#pragma once
// Every command of the main window, whatever input reaches it (menu item, tree key, tool-bar
// button, tree double click, the clip list's menu and keys).

namespace codelark::app {

enum class CommandId : int {
    None = 0,
    // New node of kind 0..7, in kind order.
    NewFolder,
    NewProgramSet,
    NewSubroutine,
    NewDllCommand,
    NewClassModule,
    NewMethod,
    NewConstants,
    NewDataType,
    // Convert the selected node to kind 0..7.
    ConvertToFolder,
    ConvertToProgramSet,
    ConvertToSubroutine,
    ConvertToDllCommand,
    ConvertToClassModule,
    ConvertToMethod,
    ConvertToConstants,
    ConvertToDataType,
    CopyCode,
    PasteCode,
    PasteAsNewAuto,
    // Paste as a new node of kind 0..7.
    PasteAsFolder,
    PasteAsProgramSet,
    PasteAsSubroutine,
    PasteAsDllCommand,
    PasteAsClassModule,
    PasteAsMethod,
    PasteAsConstants,
    PasteAsDataType,
    PasteAsNewNamed,  // any text as a new node, its name open for editing
    BatchPasteSubroutines,
    BatchPasteDllCommands,
    BatchPasteDataTypes,
    DeleteNode,
    GoToParent,
    GoToPreviousSibling,
    GoToNextSibling,
    GoToFirst,
    GoToLast,
    GoToPrevious,
    GoToNext,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    EditRemark,
    AddToClipArea,
    AddNodeToClipArea,  // double click on a tree node
    KeepOnTop,
    ToggleToolBar,
    ToggleStatusBar,
    Find,
    FindNext,
    SearchFromFindWindow,  // the find window's own search button
    RestoreBackup,
    AboutRestore,
    ManualBackup,
    OpenProgramDirectory,
    About,
    Exit,
    // The clip area's commands ("&J.剪辑" and the clip list's keys).
    ClipCopy,
    ClipRemove,
    ClipClear,
    ClipSelectAll,
    ClipSelectNone,
    ClipInvertSelection,
    // The library's folder form ("&Q.扩展").
    ChooseSyncFolder,
    SyncNow,
    ImportSources,
    // The tree's undo history.
    Undo,
    Redo,
    // Inputs that hand the command more than its id (CommandInput).
    RenameNode,          // the label editor's end
    ChooseQuickFindHit,  // Enter on a row of the quick find
    Count
};

inline constexpr int kCommandCount = static_cast<int>(CommandId::Count);

/// The per-kind commands; `kind` must be 0..7.
inline CommandId newNodeCommand(int kind) {
    return static_cast<CommandId>(static_cast<int>(CommandId::NewFolder) + kind);
}
inline CommandId convertCommand(int kind) {
    return static_cast<CommandId>(static_cast<int>(CommandId::ConvertToFolder) + kind);
}
inline CommandId pasteAsCommand(int kind) {
    return static_cast<CommandId>(static_cast<int>(CommandId::PasteAsFolder) + kind);
}

/// The kind a per-kind command stands for, or -1 when `command` is of another sort.
int newNodeKindOf(CommandId command);
int convertKindOf(CommandId command);
int pasteAsKindOf(CommandId command);

/// A stable English name for messages and test output ("NewFolder", ...), as declared.
const char* commandName(CommandId command);

}  // namespace codelark::app

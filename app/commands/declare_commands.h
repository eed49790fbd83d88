#pragma once
// The declaring functions, one file each, called in the order of "&W.文件".

#include <array>

#include "app/commands/command_declaration.h"
#include "library/node_kind.h"

namespace codelark::app {

/// The kinds as the captions, hints and step names call them, in kind order (UTF-8).
inline constexpr std::array<const char*, kNodeKindCount> kKindNames = {
    "父夹", "代码", "命令", "接口", "类模", "方法", "常量", "类型"};

/// Undo and redo, new nodes and "&Z.转为".
void declareNodeCommands(CommandDeclarations& d);
/// Copying and pasting code, "&X.粘贴并新建为" and "&F.批量粘贴".
void declarePasteCommands(CommandDeclarations& d);
/// Deleting, "&Z.转到节点", "&Y.移动节点", renaming and remarks.
void declareTreeCommands(CommandDeclarations& d);
/// The clip area, keep-on-top, "&Z.组件显示", the find window and the quick find.
void declareWindowCommands(CommandDeclarations& d);
/// "&Q.扩展" (the database and the library's folder form), about and exit.
void declareProgramCommands(CommandDeclarations& d);
/// The clip list's own commands ("&J.剪辑" and its keys) and the tree's double click.
void declareClipAreaCommands(CommandDeclarations& d);

}  // namespace codelark::app

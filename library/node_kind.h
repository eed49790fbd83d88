#pragma once
// The kinds of code nodes. A node's kind is also the index of its icon in the shared image list.

#include <string>

#include "language/declared_kind.h"

namespace codelark {

enum NodeKind : int {
    kFolder = 0,       // 父夹: the only kind that holds other nodes
    kProgramSet = 1,   // 代码: a whole program set
    kSubroutine = 2,   // 命令
    kDllCommand = 3,   // 接口
    kClassModule = 4,  // 类模
    kMethod = 5,       // 方法
    kConstants = 6,    // 常量
    kDataType = 7,     // 类型
};

inline constexpr int kNodeKindCount = 8;

inline bool isValidNodeKind(int kind) {
    return kind >= 0 && kind < kNodeKindCount;
}

/// The node kind that a text declaring `kind` first is stored as.
NodeKind nodeKindOf(language::DeclaredKind kind);

/// "新父夹" ... "新类型", as GB18030 bytes.
const std::string& defaultNodeName(int kind);
/// "父夹" ... "类型", as GB18030 bytes.
const std::string& nodeKindName(int kind);

/// The root item's text "易语言代码", as GB18030 bytes.
const std::string& rootItemText();

}  // namespace codelark

/*
 * Maps a declared kind to the node kind it is stored as, and gives each kind's default and display
 * names as GB18030 text. Both name lookups read from tables indexed by the kind's number.
 */
#include "library/node_kind.h"

#include <array>

#include "text/gb_literal.h"

namespace codelark {

NodeKind nodeKindOf(language::DeclaredKind kind) {
    switch (kind) {
        case language::DeclaredKind::subroutine:
            return kSubroutine;
        case language::DeclaredKind::dllCommand:
            return kDllCommand;
        case language::DeclaredKind::dataType:
            return kDataType;
        case language::DeclaredKind::constants:
            return kConstants;
        case language::DeclaredKind::programSet:
            // programSet, and any value outside the listed cases, becomes kProgramSet.
            break;
    }
    return kProgramSet;
}

const std::string& defaultNodeName(int kind) {
    static const std::array<std::string, kNodeKindCount> names = {
        GB("新父夹"), GB("新代码"), GB("新命令"), GB("新接口"),
        GB("新类模"), GB("新方法"), GB("新常量"), GB("新类型")};
    // An out-of-range kind falls back to index 0, the folder's entry, so kind 9 or -1 gives 新父夹.
    return names[static_cast<std::size_t>(isValidNodeKind(kind) ? kind : 0)];
}

const std::string& nodeKindName(int kind) {
    static const std::array<std::string, kNodeKindCount> names = {
        GB("父夹"), GB("代码"), GB("命令"), GB("接口"),
        GB("类模"), GB("方法"), GB("常量"), GB("类型")};
    return names[static_cast<std::size_t>(isValidNodeKind(kind) ? kind : 0)];
}

const std::string& rootItemText() {
    return GB("易语言代码");
}

}  // namespace codelark

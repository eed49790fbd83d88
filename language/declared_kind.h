#pragma once
// The kinds of code a declaration keyword stands for, the kind a pasted or imported text gets
// from its first declaration. The library stores each as a node kind (library/node_kind.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codelark::language {

enum class DeclaredKind : std::uint8_t {
    programSet,  // ".程序集", and a keyword that matched only regardless of case
    subroutine,  // ".子程序"
    dllCommand,  // ".DLL命令"
    dataType,    // ".数据类型"
    constants,   // ".常量"
};

/// The keywords that give a text its kind, without their dots ("程序集", "子程序", "DLL命令",
/// "数据类型", "常量"), GB18030.
const std::vector<std::string>& declaredKeywords();

/// The kind a declaration keyword (as declaredKeywords() spells it, in any case) stands for;
/// keywords that match only regardless of case (such as "dll命令") give a program set.
DeclaredKind kindOfDeclarationKeyword(std::string_view keyword);

}  // namespace codelark::language

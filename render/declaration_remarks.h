#pragma once
// Which part of each kind of declaration line is its remark. The page shows it in the remark
// colour and the code editor colours the same part, so that both tabs agree.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace codelark {

enum class DeclarationKind : std::uint8_t {
    ProgramSet,  // ".程序集", ".窗口程序集", ".类模块"
    ProgramSetVariable,
    Subroutine,
    Parameter,  // a subroutine's or a DLL command's
    LocalVariable,
    GlobalVariable,
    DataType,
    Member,
    Constant,
    DllCommand,
    Resource,  // ".图片", ".声音"
};

/// The kind has no remark in a field of its own: a program set's remark is all after its last
/// comma; a data type's member shows its last field plain.
inline constexpr std::size_t kRemarkAfterLastComma = static_cast<std::size_t>(-2);
inline constexpr std::size_t kNoRemarkField = static_cast<std::size_t>(-1);

/// The index of the comma-separated field (0 is the name) that holds the remark of `kind`, or
/// one of the two values above. A line with fewer fields has no remark.
std::size_t remarkField(DeclarationKind kind);

/// Where a resource line's note of where it was saved is, as the exporter writes it: a quoted
/// second field that may hold commas, from the comma before it through its closing quote. The
/// line's fields count as if it were not there. {npos, 0} when there is none.
std::pair<std::size_t, std::size_t> savedToNote(std::string_view rest);

}  // namespace codelark

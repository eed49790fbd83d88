#pragma once
// The keywords that open Easy Language's declaration lines as the development environment writes
// them: a dot, the keyword and one blank, indented by four blanks for a data type's members and a
// DLL command's parameters. Texts are GB18030 bytes; every length is that of the text itself.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codelark::language {

/// The kinds of declaration line, one per opening keyword.
enum class LineKeyword : std::uint8_t {
    programSet,          // ".程序集 "
    windowProgramSet,    // ".窗口程序集 "
    classModule,         // ".类模块 "
    programSetVariable,  // ".程序集变量 "
    subroutine,          // ".子程序 "
    parameter,           // ".参数 "
    localVariable,       // ".局部变量 "
    dataType,            // ".数据类型 "
    member,              // "    .成员 "
    dllCommand,          // ".DLL命令 "
    dllParameter,        // "    .参数 "
    constant,            // ".常量 "
    globalVariable,      // ".全局变量 "
    image,               // ".图片 "
    sound,               // ".声音 "
};

inline constexpr std::size_t kLineKeywordCount = 15;

/// What opens a line of this kind, with its indent and its final blank.
const std::string& linePrefix(LineKeyword keyword);

/// The byte length of linePrefix(keyword); a declaration's fields start at its final blank.
inline std::size_t prefixLength(LineKeyword keyword) {
    return linePrefix(keyword).size();
}

/// linePrefix(keyword) without its final blank: the line of a declaration written without
/// anything after its keyword.
std::string_view bareKeyword(LineKeyword keyword);

/// The keyword alone, without indent, dot and blank: "子程序", "成员".
std::string_view keywordName(LineKeyword keyword);

/// The kind of declaration that `line` opens, matched at the start of the untrimmed line;
/// nothing for any other line.
std::optional<LineKeyword> lineKeywordOf(std::string_view line);

/// ".版本": the version line, which any text may follow.
const std::string& versionKeyword();

/// ".支持库 ": a line naming a support library the program uses.
const std::string& libraryPrefix();

}  // namespace codelark::language

#include "language/line_keywords.h"

#include <array>

#include "text/gb_literal.h"

namespace codelark::language {

namespace {

// In the order of LineKeyword.
const std::array<std::string, kLineKeywordCount>& prefixes() {
    static const std::array<std::string, kLineKeywordCount> table = {
        GB(".程序集 "),   GB(".窗口程序集 "), GB(".类模块 "),   GB(".程序集变量 "), GB(".子程序 "),
        GB(".参数 "),     GB(".局部变量 "),   GB(".数据类型 "), GB("    .成员 "),   GB(".DLL命令 "),
        GB("    .参数 "), GB(".常量 "),       GB(".全局变量 "), GB(".图片 "),       GB(".声音 ")};
    return table;
}

}  // namespace

const std::string& linePrefix(LineKeyword keyword) {
    return prefixes()[static_cast<std::size_t>(keyword)];
}

std::string_view bareKeyword(LineKeyword keyword) {
    const std::string_view prefix = linePrefix(keyword);
    return prefix.substr(0, prefix.size() - 1);
}

std::string_view keywordName(LineKeyword keyword) {
    const std::string_view bare = bareKeyword(keyword);
    return bare.substr(bare.find('.') + 1);
}

std::optional<LineKeyword> lineKeywordOf(std::string_view line) {
    // Every prefix starts with a dot or with the four blanks of an indent, and no prefix is the
    // start of another: the first byte leaves few to try, and the first that matches is the one.
    static constexpr std::array kIndented = {LineKeyword::member, LineKeyword::dllParameter};
    static constexpr std::array kDotted = {
        LineKeyword::programSet,     LineKeyword::windowProgramSet,
        LineKeyword::classModule,    LineKeyword::programSetVariable,
        LineKeyword::subroutine,     LineKeyword::parameter,
        LineKeyword::localVariable,  LineKeyword::dataType,
        LineKeyword::dllCommand,     LineKeyword::constant,
        LineKeyword::globalVariable, LineKeyword::image,
        LineKeyword::sound};
    static_assert(kIndented.size() + kDotted.size() == kLineKeywordCount);
    const auto firstMatch = [line](const auto& candidates) -> std::optional<LineKeyword> {
        for (const LineKeyword keyword : candidates) {
            if (line.starts_with(linePrefix(keyword))) {
                return keyword;
            }
        }
        return std::nullopt;
    };
    if (line.starts_with('.')) {
        return firstMatch(kDotted);
    }
    if (line.starts_with(' ')) {
        return firstMatch(kIndented);
    }
    return std::nullopt;
}

const std::string& versionKeyword() {
    return GB(".版本");
}

const std::string& libraryPrefix() {
    return GB(".支持库 ");
}

}  // namespace codelark::language

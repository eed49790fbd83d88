// The declaration keywords as the renderer, the batch paste and the declaration reader meet them:
// a line is told by its opening keyword alone, and a declaration's fields start right after it.
#include "language/line_keywords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "language/declared_kind.h"
#include "library/node_kind.h"
#include "tests/support/gb.h"

namespace codelark::language {
namespace {

using codelark::testing::gb;

struct LineCase {
    const char* line;  // UTF-8
    std::optional<LineKeyword> keyword;
};

TEST(LineKeywords, EachLineIsToldByItsOpeningKeyword) {
    const std::vector<LineCase> cases = {
        {".程序集 窗口程序集1, , , ", LineKeyword::programSet},
        {".窗口程序集 启动窗口程序集", LineKeyword::windowProgramSet},
        {".类模块 类1, 基类", LineKeyword::classModule},
        {".程序集变量 a, 整数型", LineKeyword::programSetVariable},
        {".子程序 _启动子程序, 整数型", LineKeyword::subroutine},
        {".参数 a, 整数型", LineKeyword::parameter},
        {".局部变量 i, 整数型", LineKeyword::localVariable},
        {".数据类型 点, 公开", LineKeyword::dataType},
        {"    .成员 x, 整数型", LineKeyword::member},
        {".DLL命令 MessageBoxA, 整数型", LineKeyword::dllCommand},
        {"    .参数 hWnd, 整数型", LineKeyword::dllParameter},
        {".常量 圆周率, \"3.14\"", LineKeyword::constant},
        {".全局变量 g, 文本型", LineKeyword::globalVariable},
        {".图片 底图", LineKeyword::image},
        {".声音 铃声", LineKeyword::sound},
        // The blank after the keyword is part of it: longer keywords and bare keywords are not.
        {".程序集", std::nullopt},
        {".程序集变量", std::nullopt},
        {".常量表 a", std::nullopt},
        {".子程序\t甲", std::nullopt},
        {".dll命令 a", std::nullopt},
        // Matched at the start of the untrimmed line, with exactly its own indent.
        {" .子程序 甲", std::nullopt},
        {"  .成员 x", std::nullopt},
        {"        .参数 a", std::nullopt},
        {".成员 x", std::nullopt},
        {"子程序 甲", std::nullopt},
        {".版本 2", std::nullopt},
        {".支持库 iext", std::nullopt},
        {".如果真 (a)", std::nullopt},
        {"", std::nullopt},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineKeywordOf(gb(c.line)), c.keyword);
    }
}

TEST(LineKeywords, FieldsStartAtThePrefixesFinalBlank) {
    // Lengths in GB18030 bytes: two per Chinese character.
    const std::vector<std::pair<LineKeyword, std::size_t>> lengths = {
        {LineKeyword::programSet, 8},      {LineKeyword::windowProgramSet, 12},
        {LineKeyword::classModule, 8},     {LineKeyword::programSetVariable, 12},
        {LineKeyword::subroutine, 8},      {LineKeyword::parameter, 6},
        {LineKeyword::localVariable, 10},  {LineKeyword::dataType, 10},
        {LineKeyword::member, 10},         {LineKeyword::dllCommand, 9},
        {LineKeyword::dllParameter, 10},   {LineKeyword::constant, 6},
        {LineKeyword::globalVariable, 10}, {LineKeyword::image, 6},
        {LineKeyword::sound, 6},
    };
    ASSERT_EQ(lengths.size(), kLineKeywordCount);
    for (const auto& [keyword, length] : lengths) {
        const std::string& prefix = linePrefix(keyword);
        SCOPED_TRACE(prefix);
        EXPECT_EQ(prefixLength(keyword), length);
        EXPECT_EQ(prefix.back(), ' ');
        EXPECT_EQ(bareKeyword(keyword), std::string_view(prefix).substr(0, length - 1));
        EXPECT_EQ(lineKeywordOf(prefix + gb("名称")), keyword);
    }
    EXPECT_EQ(keywordName(LineKeyword::member), gb("成员"));
    EXPECT_EQ(keywordName(LineKeyword::dllCommand), "DLL" + gb("命令"));
    EXPECT_EQ(versionKeyword(), gb(".版本"));
    EXPECT_EQ(libraryPrefix(), gb(".支持库 "));
}

TEST(DeclaredKinds, EachKeywordGivesTheNodeKindItIsStoredAs) {
    const std::vector<std::pair<const char*, int>> kinds = {
        {"程序集", kProgramSet},
        {"子程序", kSubroutine},
        {"DLL命令", kDllCommand},
        {"数据类型", kDataType},
        {"常量", kConstants},
        // Matched only regardless of case, or no keyword at all: a program set.
        {"dll命令", kProgramSet},
        {"Dll命令", kProgramSet},
        {"参数", kProgramSet},
        {"", kProgramSet},
    };
    for (const auto& [keyword, kind] : kinds) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(nodeKindOf(kindOfDeclarationKeyword(gb(keyword))), kind);
    }
    std::vector<std::string> expected;
    for (const char* keyword : {"程序集", "子程序", "DLL命令", "数据类型", "常量"}) {
        expected.push_back(gb(keyword));
    }
    EXPECT_EQ(declaredKeywords(), expected);
}

}  // namespace
}  // namespace codelark::language

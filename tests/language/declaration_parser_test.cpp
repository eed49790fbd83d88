/*
 * Tests parseDeclaration on text converted by gb(). The parser looks for a dot, a declaration
 * keyword and white space, takes the name up to the next comma or line end, and fills the kind
 * only when its second argument is true. The cases show that the dot need not open a line. A
 * longer keyword such as ".常量表" is passed over for a later declaration, and a lower-case "dll命令"
 * still matches but counts as a program set.
 */
#include "language/declaration_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/gb.h"

namespace codelark::language {
namespace {

using codelark::testing::gb;

// Both strings are written in UTF-8 and pass through gb() before the parse and the comparison.
// `kind` is empty when nothing is found.
struct Case {
    const char* what;
    std::string text;  // UTF-8
    bool found;
    std::string name;                  // UTF-8
    std::optional<DeclaredKind> kind;  // nothing when none is found
};

TEST(ParseDeclaration, ReadsTheFirstDeclarationLine) {
    const std::vector<Case> cases = {
        {"subroutine copied from the IDE",
         ".版本 2\r\n\r\n.子程序 取文本, 文本型, 公开\r\n.参数 a, 整数型\r\n返回 (“”)\r\n", true,
         "取文本", DeclaredKind::subroutine},
        {"a whole module is one program set",
         ".版本 2\r\n\r\n.程序集 窗口程序集1, , , \r\n\r\n.子程序 甲\r\n", true, "窗口程序集1",
         DeclaredKind::programSet},
        {"no comma, CR LF: the rest of the line, without its carriage return",
         ".子程序 名字\r\n.参数 a\r\n", true, "名字", DeclaredKind::subroutine},
        {"no comma, LF: the rest of the line", ".程序集 程序集1\n.子程序 甲\n", true, "程序集1",
         DeclaredKind::programSet},
        {"no comma, CR alone ends the line too", ".子程序 名字\r.参数 a\r", true, "名字",
         DeclaredKind::subroutine},
        {"no line end at all", ".数据类型 点", true, "点", DeclaredKind::dataType},
        {"DLL command", ".DLL命令 MessageBoxA, 整数型, \"user32\", \"MessageBoxA\"\r\n", true,
         "MessageBoxA", DeclaredKind::dllCommand},
        {"DLL keyword in lower case matches, but is a program set",
         ".dll命令 MessageBoxA, 整数型\r\n", true, "MessageBoxA", DeclaredKind::programSet},
        {"constants", ".常量 圆周率, \"3.14\"\r\n", true, "圆周率", DeclaredKind::constants},
        {"a tab after the keyword", ".程序集\t启动窗口程序集, , \r\n", true, "启动窗口程序集",
         DeclaredKind::programSet},
        {"a full-width blank after the keyword", ".子程序　全角, 整数型", true, "全角",
         DeclaredKind::subroutine},
        {"a line end after the keyword leaves an empty name", ".子程序\r\n名字", true, "",
         DeclaredKind::subroutine},
        {"a version line is no declaration", ".版本 2\r\n", false, "", std::nullopt},
        {"a keyword after a dot inside a line counts", "输出 (“a.常量 b”)", true, "b”)",
         DeclaredKind::constants},
        {"the keyword must be followed by white space", ".常量表 a\r\n.子程序 乙", true, "乙",
         DeclaredKind::subroutine},
        {"the keyword needs its dot", "子程序 甲\r\n", false, "", std::nullopt},
        {"plain text", "这只是一段文字。\r\n", false, "", std::nullopt},
        {"empty text", "", false, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passing true asks for the kind, so every found declaration here must carry one.
        const Declaration d = parseDeclaration(gb(c.text), true);
        EXPECT_EQ(d.found, c.found);
        EXPECT_EQ(d.name, gb(c.name));
        EXPECT_EQ(d.kind, c.kind);
    }
}

TEST(ParseDeclaration, KindOnlyWhenAskedFor) {
    const Declaration d = parseDeclaration(gb(".子程序 甲, 整数型"), false);
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.name, gb("甲"));
    EXPECT_FALSE(d.kind.has_value());
}

TEST(ParseDeclaration, LongTextWithTheDeclarationFarBehind) {
    // The declaration after a long stretch without one, and a name that runs past the first part
    // of the text that is looked at.
    std::string text(200 * 1024, 'x');
    // The text is 200 KiB of filler, then a keyword and a 100 KiB name that ends at the comma. The
    // whole run of n's must come back, not only part of it.
    text += gb(".子程序 ") + std::string(100 * 1024, 'n') + ",";
    const Declaration d = parseDeclaration(text, true);
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.name, std::string(100 * 1024, 'n'));
    EXPECT_EQ(d.kind, DeclaredKind::subroutine);
}

}  // namespace
}  // namespace codelark::language

// The code editor's colouring and folding of Easy Language lines: line in, styles out.
#include "render/line_styles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "render/bracket_match.h"
#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "render/line_folding.h"
#include "text/gb_text.h"

namespace codelark {
namespace {

// Runs as "[style:text]" pieces, so that a failure shows which bytes went wrong.
std::string describe(std::string_view line, const std::vector<StyleRun>& runs) {
    static const char* names[] = {"T", "Decl", "Name", "Type", "Flow", "Q", "C", "N", "Op"};
    std::string out;
    std::size_t at = 0;
    for (const StyleRun& run : runs) {
        out += "[" + std::string(names[static_cast<int>(run.style)]) + ":" +
               std::string(line.substr(at, run.length)) + "]";
        at += run.length;
    }
    if (at != line.size()) {
        out += "<runs cover " + std::to_string(at) + " of " + std::to_string(line.size()) + ">";
    }
    return out;
}

struct Case {
    const char* line;
    const char* styles;
};

TEST(LineStyles, LinesInStylesOut) {
    const Case cases[] = {
        // Declarations, their names and type names.
        {".版本 2", "[Decl:.版本][T: ][N:2]"},
        {".子程序 取文本长度, 整数型, 公开",
         "[Decl:.子程序][T: ][Name:取文本长度][T:, ][Type:整数型][T:, 公开]"},
        {".局部变量 长度, 整数型", "[Decl:.局部变量][T: ][Name:长度][T:, ][Type:整数型]"},
        {".程序集变量 计数, 整数型", "[Decl:.程序集变量][T: ][Name:计数][T:, ][Type:整数型]"},
        {"    .参数 窗口句柄, 整数型",
         "[T:    ][Decl:.参数][T: ][Name:窗口句柄][T:, ][Type:整数型]"},
        {".DLL命令 MessageBoxA, 整数型, \"user32\", \"MessageBoxA\"",
         "[Decl:.DLL命令][T: ][Name:MessageBoxA][T:, ][Type:整数型][T:, ][Q:\"user32\"][T:, ]"
         "[Q:\"MessageBoxA\"]"},
        {".常量 常量1, 100, 公开", "[Decl:.常量][T: ][Name:常量1][T:, ][N:100][T:, 公开]"},
        {".常量 标题, “a, b”", "[Decl:.常量][T: ][Name:标题][T:, ][Q:“a, b”]"},
        {".数据类型 坐标, 公开", "[Decl:.数据类型][T: ][Name:坐标][T:, 公开]"},
        {".支持库 spec", "[Decl:.支持库][T: ][Name:spec]"},
        // The remark of each kind of declaration, in the field where the page finds it.
        {".程序集 窗口程序集_启动窗口, , , 启动窗口的程序集",
         "[Decl:.程序集][T: ][Name:窗口程序集_启动窗口][T:, , , ][C:启动窗口的程序集]"},
        {".程序集变量 计数, 整数型, , , 计数器",
         "[Decl:.程序集变量][T: ][Name:计数][T:, ][Type:整数型][T:, , , ][C:计数器]"},
        {".子程序 取长度, 整数型, 公开, 取出文本的长度",
         "[Decl:.子程序][T: ][Name:取长度][T:, ][Type:整数型][T:, 公开, ][C:取出文本的长度]"},
        {".子程序 甲, , , 说明 “引号” 1 ＋ 2  ",
         "[Decl:.子程序][T: ][Name:甲][T:, , , ][C:说明 “引号” 1 ＋ 2][T:  ]"},
        {".参数 文本, 文本型, 可空, 要取长度的文本",
         "[Decl:.参数][T: ][Name:文本][T:, ][Type:文本型][T:, 可空, ][C:要取长度的文本]"},
        {"    .参数 句柄, 整数型, 传址, 窗口的句柄",
         "[T:    ][Decl:.参数][T: ][Name:句柄][T:, ][Type:整数型][T:, 传址, ][C:窗口的句柄]"},
        {".局部变量 长度, 整数型, 静态, \"10\", 长度的备注",
         "[Decl:.局部变量][T: ][Name:长度][T:, ][Type:整数型][T:, 静态, ][Q:\"10\"][T:, ]"
         "[C:长度的备注]"},
        {".全局变量 全局, 文本型, 公开, , 全局的备注",
         "[Decl:.全局变量][T: ][Name:全局][T:, ][Type:文本型][T:, 公开, , ][C:全局的备注]"},
        {".数据类型 坐标, 公开, 平面上的点",
         "[Decl:.数据类型][T: ][Name:坐标][T:, 公开, ][C:平面上的点]"},
        {".常量 一百, 100, 公开, 常量的备注",
         "[Decl:.常量][T: ][Name:一百][T:, ][N:100][T:, 公开, ][C:常量的备注]"},
        {".DLL命令 信息框A, 整数型, \"user32\", \"MessageBoxA\", 公开, 弹出信息框",
         "[Decl:.DLL命令][T: ][Name:信息框A][T:, ][Type:整数型][T:, ][Q:\"user32\"][T:, ]"
         "[Q:\"MessageBoxA\"][T:, 公开, ][C:弹出信息框]"},
        {".图片 图标, 公开, 程序的图标", "[Decl:.图片][T: ][Name:图标][T:, 公开, ][C:程序的图标]"},
        {".声音 提示音, \" ' 存到 a,b.wav\", 公开, 提示的声音",
         "[Decl:.声音][T: ][Name:提示音][T:, ][Q:\" ' 存到 a,b.wav\"][T:, 公开, ][C:提示的声音]"},
        // A member's last field is shown plain on the page, and so it is here.
        {"    .成员 横, 整数型, , , 横坐标",
         "[T:    ][Decl:.成员][T: ][Name:横][T:, ][Type:整数型][T:, , , 横坐标]"},
        // Fields end at every comma, quoted or not, as on the page: no remark field here.
        {".常量 标题, “a, b”, , 备注", "[Decl:.常量][T: ][Name:标题][T:, ][Q:“a, b”][T:, , 备注]"},
        // Flow keywords, the longer one where two begin alike.
        {"    .如果 (a ＝ 1)", "[T:    ][Flow:.如果][T: (a ][Op:＝][T: ][N:1][T:)]"},
        {".如果真 (真)", "[Flow:.如果真][T: (真)]"},
        {".如果真结束", "[Flow:.如果真结束]"},
        {".如果结束", "[Flow:.如果结束]"},
        {".否则", "[Flow:.否则]"},
        {".判断开始 (x ≠ 0)", "[Flow:.判断开始][T: (x ][Op:≠][T: ][N:0][T:)]"},
        {".判断 (x ＞ 0)", "[Flow:.判断][T: (x ][Op:＞][T: ][N:0][T:)]"},
        {".计次循环首 (10, i)", "[Flow:.计次循环首][T: (][N:10][T:, i)]"},
        {".计次循环尾 ()", "[Flow:.计次循环尾][T: ()]"},
        // Comments: whole lines, after code, with quotes and keywords inside.
        {"' 注释 “引号” .如果 1", "[C:' 注释 “引号” .如果 1]"},
        {"    ' 缩进的注释", "[T:    ][C:' 缩进的注释]"},
        {".' 旧式注释", "[C:.' 旧式注释]"},
        {"长度 ＝ 取文本长度 (文本)  ' 取长度",
         "[T:长度 ][Op:＝][T: 取文本长度 (文本)  ][C:' 取长度]"},
        {"a ＝ 1  ' 说 “你好”", "[T:a ][Op:＝][T: ][N:1][T:  ][C:' 说 “你好”]"},
        {".如果真 (a)  ' 说明", "[Flow:.如果真][T: (a)  ][C:' 说明]"},
        // Quoted texts hold keywords, operators and apostrophes without effect.
        {"信息框 (“.如果 ＝ 1”, 0, )", "[T:信息框 (][Q:“.如果 ＝ 1”][T:, ][N:0][T:, )]"},
        {"a ＝ “it's” ' c", "[T:a ][Op:＝][T: ][Q:“it's”][T: ][C:' c]"},
        {"a ＝ \"x'y\"", "[T:a ][Op:＝][T: ][Q:\"x'y\"]"},
        {"a ＝ “没有结束", "[T:a ][Op:＝][T: “没有结束]"},
        // Full-width blanks, digits inside names, decimals, every operator.
        {"　　计数 ＝ 计数 ＋ 1", "[T:　　计数 ][Op:＝][T: 计数 ][Op:＋][T: ][N:1]"},
        {"变量1 ＝ 3.14", "[T:变量1 ][Op:＝][T: ][N:3.14]"},
        {"a×b÷c－d≥e≤f＜g％h＼i≈j",
         "[T:a][Op:×][T:b][Op:÷][T:c][Op:－][T:d][Op:≥][T:e][Op:≤][T:f][Op:＜][T:g][Op:％][T:h]"
         "[Op:＼][T:i][Op:≈][T:j]"},
        // Lines that are none of these.
        {"", ""},
        {"    ", "[T:    ]"},
        {".未知 x", "[T:.未知 x]"},
        {"\xFF\xC3 a", "[T:\xFF\xC3 a]"},
    };
    LineStyler styler;
    for (const Case& c : cases) {
        EXPECT_EQ(describe(c.line, styler.style(c.line)), c.styles) << c.line;
    }
}

TEST(LineStyles, RemarksAreWhatThePageShowsAsRemarks) {
    // Every kind of declaration with a remark, in a program the page shows whole. What the
    // editor colours as a comment on a declaration line is exactly what the page puts in the
    // remark colour.
    const std::vector<std::string> lines = {
        ".版本 2",
        ".程序集 窗口程序集_启动窗口, , , 启动窗口的程序集",
        ".程序集变量 计数, 整数型, , , 计数器",
        ".子程序 取长度, 整数型, 公开, 取出文本的长度",
        ".参数 文本, 文本型, 可空, 要取长度的文本",
        ".局部变量 长度, 整数型, 静态, \"10\", 长度的备注",
        "返回 (长度)",
        ".数据类型 坐标, 公开, 平面上的点",
        "    .成员 横, 整数型, , , 横坐标",
        ".常量 一百, 100, 公开, 常量的备注",
        ".DLL命令 信息框A, 整数型, \"user32\", \"MessageBoxA\", 公开, 弹出信息框",
        "    .参数 句柄, 整数型, 传址, 窗口的句柄",
    };
    std::string gbSource;
    for (const std::string& line : lines) {
        gbSource += text::fromUtf8(line) + "\r\n";
    }
    IdeRenderer renderer;
    renderer.loadSource(gbSource, RenderOptions{});
    const std::string page =
        text::toUtf8(renderer.renderPage({.credit = false, .sourceBox = false}));

    std::multiset<std::string> onPage;
    const std::string open = "<font color=" CODELARK_PAGE_REMARK_COLOUR ">";
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
        const std::size_t from = at + open.size();
        std::string cell = page.substr(from, page.find("</font>", from) - from);
        cell.erase(0, cell.find_first_not_of(' '));
        onPage.insert(cell);
    }
    std::multiset<std::string> inEditor;
    LineStyler styler;
    for (const std::string& line : lines) {
        std::size_t at = 0;
        for (const StyleRun& run : styler.style(line)) {
            if (run.style == LineStyle::Comment) {
                inEditor.insert(line.substr(at, run.length));
            }
            at += run.length;
        }
    }
    EXPECT_EQ(inEditor, onPage);
    EXPECT_EQ(inEditor.size(), 9u);
}

TEST(LineStyles, FoldsFollowSubroutinesAndFlowBlocks) {
    struct Line {
        const char* text;
        FoldStep step;
    };
    const Line program[] = {
        {".版本 2", {0, false, 0}},
        {"", {0, false, 0}},
        {".程序集 窗口程序集", {0, true, 1}},
        {".程序集变量 计数, 整数型", {1, false, 1}},
        {".子程序 甲", {0, true, 1}},
        {".局部变量 i, 整数型", {1, false, 1}},
        {".计次循环首 (10, i)", {1, true, 2}},
        {"    .如果 (i ＞ 5)", {2, true, 3}},
        {"        计数 ＝ 计数 ＋ 1", {3, false, 3}},
        {"    .否则", {2, true, 3}},
        {"        ' 什么也不做", {3, false, 3}},
        {"    .如果结束", {3, false, 2}},
        {"    .判断开始 (i ＝ 1)", {2, true, 3}},
        {"    .判断 (i ＝ 2)", {2, true, 3}},
        {"    .默认", {2, true, 3}},
        {"    .判断结束", {3, false, 2}},
        {".计次循环尾 ()", {2, false, 1}},
        {"返回 (计数)", {1, false, 1}},
        {".子程序 乙", {0, true, 1}},
        {".如果结束", {1, false, 0}},  // an end without its start stays at the outermost level
        {".如果结束", {0, false, 0}},
        {".数据类型 坐标", {0, true, 1}},
        {"    .成员 横, 整数型", {1, false, 1}},
    };
    LineStyler styler;
    int depth = 0;
    for (const Line& line : program) {
        const FoldStep step = foldLine(styler, depth, line.text);
        EXPECT_EQ(step, line.step)
            << line.text << ": got " << step.level << "," << step.heads << "," << step.depthAfter;
        depth = step.depthAfter;
    }
}

TEST(LineStyles, BracketsFindTheirPartners) {
    struct Bracket {
        const char* line;
        const char* at;       // the text from the bracket on
        const char* partner;  // the text from its partner on; nullptr when it has none
    };
    const Bracket cases[] = {
        {"a (b (c) d) e", "(b", ") e"},
        {"a (b (c) d) e", ") e", "(b"},
        {"a (b (c) d) e", "(c", ") d"},
        {"f (“)”, x)", "(“", ")"},  // the parenthesis inside the quoted text does not count
        {"f (“)”, x)", "“", "”"},
        {"f (“)”, x)", "”", "“"},
        {"a ＝ “甲” ＋ “乙”", "“乙", "”"},
        {"f (a", "(a", nullptr},
        {"a ＝ “没有结束", "“", nullptr},
        {"' (注释)", nullptr, nullptr},
    };
    LineStyler styler;
    for (const Bracket& c : cases) {
        const std::string_view line = c.line;
        if (c.at == nullptr) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                EXPECT_FALSE(matchBracket(styler, line, i).has_value()) << c.line << " at " << i;
            }
            continue;
        }
        const std::size_t at = line.find(c.at);
        const std::optional<BracketMatch> match = matchBracket(styler, line, at);
        ASSERT_TRUE(match.has_value()) << c.line << " at " << c.at;
        EXPECT_EQ(match->at, at);
        if (c.partner == nullptr) {
            EXPECT_FALSE(match->partner.has_value()) << c.line << " at " << c.at;
        } else {
            EXPECT_EQ(match->partner, line.rfind(c.partner)) << c.line << " at " << c.at;
        }
    }
    EXPECT_FALSE(matchBracket(styler, "abc", 1).has_value());
}

}  // namespace
}  // namespace codelark

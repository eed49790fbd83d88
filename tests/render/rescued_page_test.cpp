// Texts that the IDE's own rules can only show as the fatal-error block, each with the page the
// second load gives, reviewed by hand in tests/data/render/rescued. With CODELARK_WRITE_GOLDEN
// set the pages are written there as drafts for review and every case fails, so that a run that
// wrote them never passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "render/html_blocks.h"
#include "tests/render/golden_files.h"
#include "tests/render/render_test_support.h"

namespace codelark::testing {
namespace {

using namespace std::string_view_literals;

// One parameter of the suite: name is the gtest case suffix and also the file name under rescued/,
// text goes unchanged to both loads, declarationsOnly feeds RenderOptions, and sourceBox decides
// whether both pages include the source box.
struct RescuedCase {
    const char* name;
    std::string text;  // GB18030
    bool declarationsOnly = false;
    bool sourceBox = false;
};

// Lines in UTF-8 joined with CR LF, then any raw bytes.
std::string lines(std::initializer_list<std::string_view> utf8Lines, std::string_view raw = {}) {
    // The raw bytes follow the last line directly, with no CR LF added, so a raw tail that begins
    // with "\r\n" starts new lines, while one like "\x1A" ends the last line.
    return source(utf8Lines) + std::string(raw);
}

// Built again for each call; ValuesIn takes its cases from the returned vector when the suite is
// instantiated.
std::vector<RescuedCase> rescuedCases() {
    // Used twice, once with declarationsOnly set, so that the two reviewed pages show what that
    // option changes for these lines.
    const std::string memberAndParameterWithoutOwner =
        lines({"    .成员 x, 整数型, , , 横坐标", "    .成员 y, 整数型", "",
               "    .参数 hWnd, 整数型, 传址", "    .参数 名称, 文本型, , 窗口名称"});
    // Fields that are left out default to false. The control-byte cases split their literal so
    // that "\x01" and "a" stay two bytes rather than one longer hex escape, and they use sv so the
    // embedded "\x00" and everything after it reach the text.
    return {
        {"bare_keywords",
         lines({".常量", ".全局变量", ".图片", ".声音", ".数据类型", "    .成员", ".DLL命令",
                "    .参数", ".程序集", ".程序集变量", ".子程序", ".参数", ".局部变量", "a"})},
        {"global_variables",
         lines({".全局变量 甲", ".全局变量 乙, 整数型", ".全局变量 丙, 文本型, 公开",
                ".全局变量 丁, 字节集, , \"10\"", ".全局变量 g_计数, 整数型, 公开, \"2\", 计数器",
                ".全局变量 <b>, 整数型&, 私有, \"<1>\", a < b & c, 多余",
                ".全局变量 戊, 整数型, 公开, \"1,2\", 逗号之后"})},
        {"resources",
         lines({".图片 底图", ".图片 图标, 公开", ".图片 背景, , 备注",
                ".图片 底图2, \" ' 已保存到：D:\\a,b\\底图\", 公开, 逗号, 之后",
                ".声音 提示音, 公开, 提示", ".声音 铃声, \" ' 已保存到：C:\\铃声.wav\", , "})},
        {"comment_preamble", lines({"' ===== 标题 =====", "", "' 第二行", ".常量 甲, \"1\""})},
        {"comment_between_constants",
         lines({".常量 甲, \"1\"", "", "' 第二组", ".常量 乙, \"2\"", ".常量 丙, \"3\""})},
        {"comment_between_dll_commands",
         lines({".DLL命令 甲, 整数型, \"user32\", \"A\"", "    .参数 x, 整数型",
                "' ===== 第二组 =====", ".DLL命令 乙, , \"kernel32\", \"B\", 公开, 备注"})},
        {"comment_between_dll_parameters",
         lines({".DLL命令 甲, 整数型, \"user32\", \"A\"", "    .参数 a, 整数型", "' 以下可空",
                "    .参数 b, 文本型, , 名称"})},
        {"comment_at_end", lines({".常量 甲, \"1\"", "' 结束 “引号”"})},
        {"code_with_leading_locals",
         lines({".局部变量 甲, 整数型", ".局部变量 乙, 文本型, 静态, \"2\", 备注", "", "甲 ＝ 1",
                "输出调试文本 (乙 [1])"})},
        {"code_with_comment_first", lines({"' 先算长度", "长度 ＝ 取文本长度 (“abc”)  ' 三"})},
        {"code_with_locals_in_middle",
         lines({"a ＝ 1", ".局部变量 b, 整数型", ".局部变量 c, 整数型", " ", "b ＝ a",
                ".如果真 (b ＞ 0)", "    c ＝ b", ".如果真结束"})},
        {"code_then_dll_then_code", lines({"调试输出 (1)", ".DLL命令 甲, 整数型, \"user32\", \"A\"",
                                           "    .参数 x, 整数型", "调试输出 (2)"})},
        {"program_set_variables_first",
         lines({".程序集变量 m_句柄, 整数型", ".程序集变量 m_名称, 文本型, , , 名称",
                ".子程序 取句柄, 整数型", "返回 (m_句柄)"})},
        {"program_set_variables_after_code",
         lines({".子程序 乙", "a ＝ 1", ".程序集变量 丙, 整数型", "b ＝ 2"})},
        {"program_set_variables_after_comment",
         lines({".程序集 甲", "' 变量", ".程序集变量 乙, 整数型"})},
        {"three_program_sets",
         lines({".程序集 甲", ".程序集变量 a, 整数型", ".子程序 子1", "x ＝ 1",
                ".程序集 乙, , , 备注", ".程序集变量 b, 文本型", ".窗口程序集 丙, , , ",
                ".程序集变量 c, 逻辑型", ".子程序 子3", ".类模块 丁, 基类", ".子程序 子4"})},
        {"member_and_parameter_without_owner", memberAndParameterWithoutOwner},
        {"member_and_parameter_without_owner_declarations_only", memberAndParameterWithoutOwner,
         true},
        {"dotted_lines_in_subroutine",
         lines({".子程序 甲", ".写出 ()", "    .局部变量 b, 整数型", ".如果(真)",
                "        .写文本行 () ' 注释", ".如果真 (a)", ".如果真结束"})},
        {"lf_only", gb("' 注释\n.常量 甲, \"1\"\n调试输出 (1)\n")},
        {"cr_only", gb("a ＝ 1\rb ＝ 2\r\r")},
        {"control_byte_on_line_2", lines({"' 注释"},
                                         "\r\n\xE5\x00\x01"
                                         "a\r\nb"sv)},
        {"control_byte_rendered_today", lines({".子程序 甲"},
                                              "\r\na\x00"
                                              "b"sv)},
        {"end_of_file_mark", lines({"' 注释", "调试输出 (1)"}, "\x1A")},
        {"exporter_header_only",
         lines({" ' 文件类型：Windows窗口程序", "", " ' 程序名称：测试", "@备注:", "┏━━┓", "┗━━┛",
                " ' 版本号：1.0"}),
         false, true},
        {"exporter_program",
         lines({" ' 文件类型：Windows窗口程序",
                " ' 程序名称：演示",
                "@备注:",
                "多行备注",
                " ' 创建号：0.0",
                "",
                "窗口 _启动窗口 ' 在程序启动后自动调入本窗口",
                ".版本 2",
                "' ┏━━ 备注里的框 ━━┓",
                "",
                "    左边 = 50",
                "    标题 = “演示”",
                "        按钮1 = 1",
                "",
                "窗口 窗口2",
                "    左边 = 80",
                "",
                "窗口 无属性窗口",
                "",
                " ' 所需要的支持库：",
                " ' krnln d09f2340818511d396f6aaf844c7e325 4 4 系统核心支持库",
                " ' iext3 {B6F7542F} 2 0 扩展界面支持库三",
                "",
                ".窗口程序集 启动窗口程序集, , , ",
                ".程序集变量 计数, 整数型, , , ",
                ".子程序 __启动窗口_创建完毕, 空白型, , ",
                " ' 说明",
                ".写出 ()",
                "赋值 (计数, 相加 (计数, 1))",
                "",
                ".DLL命令 MessageBoxA, 空白型, \"user32\", "
                "\"MessageBoxA\", , ",
                "    .参数 hWnd, 整数型, , ",
                "数据类型 LUID, , ",
                "    .成员 低, 整数型, , , ",
                ".常量 需发送数据, \"“HTTP/1.1 200 OK",
                "Server: x",
                "”\", , 多行文本",
                ".全局变量 WindowsDirectory, 文本型, 公开, , ",
                ".图片 底图, \" ' 已保存到：D:\\图\\底图\", , 底图备注"}),
         false, true},
    };
}

// No members; each case comes only from GetParam.
class RescuedPage : public ::testing::TestWithParam<RescuedCase> {};

// The same renderer loads the text twice, first with loadSource and then with loadAnySource. Only
// the second page is compared with the reviewed file, and the first is used only for the check at
// the end.
TEST_P(RescuedPage, MatchesTheReviewedPage) {
    const RescuedCase& c = GetParam();
    IdeRenderer renderer;
    renderer.loadSource(c.text, RenderOptions{c.declarationsOnly});
    // Kept so that the second page can be checked against it once the comparison with the file has
    // passed.
    const std::string strict = renderer.renderPage({.credit = false, .sourceBox = c.sourceBox});
    renderer.loadAnySource(c.text, RenderOptions{c.declarationsOnly});
    const std::string page = renderer.renderPage({.credit = false, .sourceBox = c.sourceBox});

    // The reviewed file is named after the case, so renaming a case also means renaming its file.
    const std::string pagePath = renderDataPath(std::string("rescued/") + c.name + ".html");
    // Only the variable's presence is checked, so any value, even an empty one, turns on writing.
    if (std::getenv("CODELARK_WRITE_GOLDEN") != nullptr) {
        // No second renderer knows the second load's rules, so a page written here is only a
        // draft of the renderer under test: it is checked by reading it, never by this run.
        std::ofstream(pagePath, std::ios::binary) << withReadingBreaks(utf8(page));
        // FAIL returns from the test body, so a writing run never reaches the comparison below.
        FAIL() << pagePath << " written as a draft: review it, then run again without "
               << "CODELARK_WRITE_GOLDEN";
    }
    // The file is read, stripped of the breaks that withReadingBreaks puts in, and converted back
    // with gb, so that it has the same form as the rendered page.
    const std::string expected = gb(withoutReadingBreaks(readFileBytes(pagePath)));
    // Comparing the UTF-8 forms with reading breaks gives a diff a person can read. The byte
    // comparison that follows also catches differences that do not show in the converted text.
    EXPECT_EQ(withReadingBreaks(utf8(page)), withReadingBreaks(utf8(expected)));
    EXPECT_EQ(page, expected);
    // Each case is one the IDE's rules render as the fatal block, or one they render (and
    // whose page therefore stays).
    if (!strict.starts_with(html::fatalBlock())) {
        // When strict rendering already succeeds, the second load must not change the page; only
        // the texts that strict rendering turns into the fatal block may render differently.
        EXPECT_EQ(page, strict);
    }
}

// gtest takes each case name as a test name, and it accepts only letters, digits and underscores,
// which all of the names above use.
INSTANTIATE_TEST_SUITE_P(Texts, RescuedPage, ::testing::ValuesIn(rescuedCases()),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace codelark::testing

/*
 * Builds the about text in GB18030 with CRLF breaks and an empty line between paragraphs, ending
 * with the library's directory and its two files.
 */
#include "app/startup/about_text.h"

#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::app {

std::string aboutText(const std::filesystem::path& libraryDirectory) {
    const std::string crlf = "\r\n";
    const std::string paragraph = crlf + crlf;
    // u8string() holds char8_t, hence the cast to plain char before the UTF-8 to GB18030
    // conversion.
    const auto directory = libraryDirectory.u8string();
    std::string t;
    t += GB("本工具是专为管理易语言代码而编写的，") + crlf;
    t +=
        GB("适用于易语言代码的收集、整理，并提供模拟易语言IDE环境显示代码的功能，"
           "是易语言代码管理的好帮手。");
    t += paragraph;
    t +=
        GB("作者：Codelark 开发组。感谢易语言社区的朋友们分享代码、报告问题、提出建议，"
           "本工具的每一处改进都离不开你们。");
    t += paragraph;
    t +=
        GB("“网页显示”模拟易语言IDE的代码排版，难免有与IDE不一致的地方。如果您能让它更逼真，"
           "欢迎提交改进（声明表格、语句着色、支持库名称等），与大家一起完善它。");
    t += paragraph;
    t += GB("更新：新版本发布在 Codelark 项目主页的“发布”页面，请到那里查看更新说明并下载。");
    t += paragraph;
    t += GB("代码库位置：") +
         text::fromUtf8(
             std::string_view(reinterpret_cast<const char*>(directory.data()), directory.size()));
    t += crlf;
    t +=
        GB("代码库由该目录下的“Codelark.edb”和“Codelark.edt”两个文件组成，"
           "备份时请同时复制这两个文件。");
    return t;
}

const std::string& windowTitle() {
    return GB("Codelark 1.4 —— 易语言代码收集与整理");
}

const std::string& readOnlyWindowTitle() {
    // The static string is built once on first call, so the returned reference stays valid for the
    // whole run.
    static const std::string title = windowTitle() + GB("（只读）");
    return title;
}

const std::string& trayTip() {
    return GB("Codelark，易语言代码管理的好帮手！");
}

}  // namespace codelark::app

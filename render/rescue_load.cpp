// The second load, for texts that the environment's own rules can only show as the fatal-error
// block: most real code arrives as partial copies, with comments between declarations, or in
// an exporter's dialect. Every page that the first load shows stays exactly as it is, because
// only a text that the first load finds fatal comes here.
#include <array>

#include "render/exporter_dialect.h"
#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "render/source_lines.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// Declaration keywords that an empty table row is written as, with nothing after them.
const std::array<std::string, 13>& bareKeywords() {
    static const std::array<std::string, 13> keywords = {
        GB(".程序集"),   GB(".程序集变量"), GB(".子程序"),  GB(".参数"),     GB(".局部变量"),
        GB(".数据类型"), GB("    .成员"),   GB(".DLL命令"), GB("    .参数"), GB(".常量"),
        GB(".全局变量"), GB(".图片"),       GB(".声音")};
    return keywords;
}

bool isBareKeyword(std::string_view line) {
    for (const std::string& keyword : bareKeywords()) {
        if (line == keyword) {
            return true;
        }
    }
    return false;
}

constexpr std::size_t kProgramSetPrefix = 8;         // ".程序集 "
constexpr std::size_t kWindowProgramSetPrefix = 12;  // ".窗口程序集 "
constexpr std::size_t kClassModulePrefix = 8;        // ".类模块 "

}  // namespace

void IdeRenderer::loadAnySource(std::string_view sourceText, const RenderOptions& options) {
    loadSource(sourceText, options);
    if (fatal_) {
        loadRescued(sourceText);
    }
}

void IdeRenderer::loadRescued(std::string_view sourceText) {
    // The source box text of the first load stays: it shows the text as it came.
    for (std::string* fragment :
         {&mainHtml_, &globalsHtml_, &dataTypesHtml_, &dllHtml_, &constantsHtml_, &imagesHtml_,
          &soundsHtml_, &librariesHtml_, &libraryRowsHtml_}) {
        fragment->clear();
    }
    outline_.clear();
    fatal_ = false;
    spill_.reset();
    fatalBeforeSpill_ = false;
    sections_ = SectionFlags{};
    rescue_ = RescueState{};
    scratch_.clear();

    splitAtAnyLineEnd(withoutEndOfFileMark(sourceText), rescuedLines_);
    if (const std::size_t lineNo = firstLineWithControlByte(rescuedLines_); lineNo != 0) {
        fatal_ = true;
        mainHtml_ = html::controlByteBlock(lineNo);
        rescuedLines_.clear();
        return;
    }
    if (isExporterDialect(rescuedLines_)) {
        rewriteExporterDialect(rescuedLines_, rewrittenText_);
    }

    cursor_.lineNo = 0;
    for (const std::string_view line : rescuedLines_) {
        ++cursor_.lineNo;
        cursor_.line = line;
        handleRescuedLine(line);
        scratch_.clear();
        relieveCode();
    }
    cursor_.line = {};
    closeRescuedTables();
    if (!libraryRowsHtml_.empty()) {
        librariesHtml_.append(html::libraryHead());
        librariesHtml_.append(libraryRowsHtml_);
        librariesHtml_.append(html::kTableEnd);
    }
    sections_ = SectionFlags{};
    rescue_ = RescueState{};  // no view into the lines outlives the load
    rescuedLines_.clear();
    rewrittenText_.clear();
}

void IdeRenderer::handleRescuedLine(std::string_view line) {
    if (isBareKeyword(line)) {
        // An empty table row: the keyword with one blank field.
        bareKeywordLine_.assign(line);
        bareKeywordLine_.append(" ");
        line = bareKeywordLine_;
        cursor_.line = line;
    }
    // Only lines that begin with a dot or a blank can be declarations.
    const char first = line.empty() ? '\0' : line[0];
    if ((first == '.' || first == ' ') && handleRescuedDeclaration(line)) {
        return;
    }
    if (line.empty()) {
        return;
    }
    if (text::trimBlanksLeft(line).empty()) {
        onBlankLine();
    } else {
        onStatementRescued();
    }
}

bool IdeRenderer::handleRescuedDeclaration(std::string_view line) {
    const auto startsWith = [line](const std::string& prefix) {
        return text::startsWith(line, prefix);
    };
    if (startsWith(GB(".程序集 "))) {
        onProgramSetRescued(kProgramSetPrefix);
    } else if (startsWith(GB(".窗口程序集 "))) {
        onProgramSetRescued(kWindowProgramSetPrefix);
    } else if (startsWith(GB(".类模块 "))) {
        onProgramSetRescued(kClassModulePrefix);
    } else if (startsWith(GB(".程序集变量 "))) {
        onProgramSetVariableRescued();
    } else if (startsWith(GB(".子程序 "))) {
        onSubroutineRescued();
    } else if (startsWith(GB(".参数 "))) {
        onParameter();
    } else if (startsWith(GB(".局部变量 "))) {
        onLocalVariableRescued();
    } else if (startsWith(GB(".数据类型 "))) {
        enterFragment(Fragment::dataTypes);
        onDataType();
    } else if (startsWith(GB("    .成员 "))) {
        enterFragment(Fragment::dataTypes);
        onMemberRescued();
    } else if (startsWith(GB(".DLL命令 "))) {
        enterFragment(Fragment::dll);
        onDllCommand();
    } else if (startsWith(GB("    .参数 "))) {
        enterFragment(Fragment::dll);
        onDllParameterRescued();
    } else if (startsWith(GB(".常量 "))) {
        enterFragment(Fragment::constants);
        onConstant();
    } else if (startsWith(GB(".全局变量 "))) {
        enterFragment(Fragment::globals);
        onGlobalVariable();
    } else if (startsWith(GB(".图片 "))) {
        enterFragment(Fragment::images);
        onResource(imagesHtml_, rescue_.imagesOpen, html::imagesHead());
    } else if (startsWith(GB(".声音 "))) {
        enterFragment(Fragment::sounds);
        onResource(soundsHtml_, rescue_.soundsOpen, html::soundsHead());
    } else {
        return false;
    }
    return true;
}

void IdeRenderer::closeRescuedTables() {
    // Comments at the very end stay with what they follow.
    placePendingComments(rescue_.lastFragment);
    const bool looseLocalsOpen =
        sections_.localsOpen && !sections_.subroutineOpen && !sections_.codeOpen;
    closeOpenTables();
    if (looseLocalsOpen) {
        mainHtml_.append(html::kTableEnd);
    }
    if (rescue_.globalsOpen) {
        globalsHtml_.append(html::kTableEnd);
    }
    if (rescue_.imagesOpen) {
        imagesHtml_.append(html::kTableEnd);
    }
    if (rescue_.soundsOpen) {
        soundsHtml_.append(html::kTableEnd);
    }
}

}  // namespace codelark

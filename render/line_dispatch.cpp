// Which handler takes a line: a declaration by its opening keyword, else a blank line or a
// statement. Both loads go through here; the second one also takes bare keywords and the
// declarations that the environment's own copy never holds.
#include <array>

#include "language/line_keywords.h"
#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

using language::LineKeyword;

// Declaration keywords that an empty table row is written as, with nothing after them.
bool isBareKeyword(std::string_view line) {
    static constexpr std::array kWrittenBare = {
        LineKeyword::programSet, LineKeyword::programSetVariable, LineKeyword::subroutine,
        LineKeyword::parameter,  LineKeyword::localVariable,      LineKeyword::dataType,
        LineKeyword::member,     LineKeyword::dllCommand,         LineKeyword::dllParameter,
        LineKeyword::constant,   LineKeyword::globalVariable,     LineKeyword::image,
        LineKeyword::sound};
    for (const LineKeyword keyword : kWrittenBare) {
        if (line == language::bareKeyword(keyword)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void IdeRenderer::handleLine(std::string_view line) {
    if (rescuing() && isBareKeyword(line)) {
        // An empty table row: the keyword with one blank field.
        bareKeywordLine_.assign(line);
        bareKeywordLine_.append(" ");
        line = bareKeywordLine_;
        cursor_.line = line;
    }
    // Prefixes are matched at the start of the untrimmed line.
    if (const auto keyword = language::lineKeywordOf(line);
        keyword && handleDeclaration(*keyword)) {
        return;
    }
    if (line.empty()) {
        return;
    }
    if (text::trimBlanksLeft(line).empty()) {
        onBlankLine();
    } else {
        onStatement();
    }
}

bool IdeRenderer::handleDeclaration(LineKeyword keyword) {
    // The second load also shows the tables of the declarations that go with another fragment
    // than the main one, and places the comments before them (enterFragment).
    switch (keyword) {
        case LineKeyword::programSet:
            onProgramSet(language::prefixLength(keyword));
            return true;
        case LineKeyword::windowProgramSet:
        case LineKeyword::classModule:
            if (!rescuing()) {
                return false;
            }
            onProgramSet(language::prefixLength(keyword));
            return true;
        case LineKeyword::programSetVariable:
            onProgramSetVariable();
            return true;
        case LineKeyword::subroutine:
            onSubroutine();
            return true;
        case LineKeyword::parameter:
            onParameter();
            return true;
        case LineKeyword::localVariable:
            onLocalVariable();
            return true;
        case LineKeyword::dataType:
            enterFragment(Fragment::dataTypes);
            onDataType();
            return true;
        case LineKeyword::member:
            enterFragment(Fragment::dataTypes);
            onMember();
            return true;
        case LineKeyword::dllCommand:
            enterFragment(Fragment::dll);
            onDllCommand();
            return true;
        case LineKeyword::dllParameter:
            enterFragment(Fragment::dll);
            onDllParameter();
            return true;
        case LineKeyword::constant:
            enterFragment(Fragment::constants);
            onConstant();
            return true;
        case LineKeyword::globalVariable:
        case LineKeyword::image:
        case LineKeyword::sound:
            break;
    }
    if (!rescuing()) {
        return false;
    }
    if (keyword == LineKeyword::globalVariable) {
        enterFragment(Fragment::globals);
        onGlobalVariable();
    } else if (keyword == LineKeyword::image) {
        enterFragment(Fragment::images);
        onResource(language::prefixLength(keyword), imagesHtml_, rescue_.imagesOpen,
                   html::imagesHead());
    } else {
        enterFragment(Fragment::sounds);
        onResource(language::prefixLength(keyword), soundsHtml_, rescue_.soundsOpen,
                   html::soundsHead());
    }
    return true;
}

}  // namespace codelark

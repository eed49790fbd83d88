#include "clipboard/declaration_parser.h"

#include "library/node_kind.h"
#include "regex/regex_matcher.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::clipboard {

int kindOfDeclarationKeyword(std::string_view keyword) {
    if (keyword == GB("子程序")) {
        return kSubroutine;
    }
    if (keyword == GB("DLL命令")) {
        return kDllCommand;
    }
    if (keyword == GB("数据类型")) {
        return kDataType;
    }
    if (keyword == GB("常量")) {
        return kConstants;
    }
    return kProgramSet;  // "程序集", and keywords that matched only regardless of case
}

DeclarationReader::DeclarationReader() {
    matcher_.create(GB("\\.(程序集|子程序|DLL命令|数据类型|常量)\\s([^,\\n]*)"),
                    {.ignoreCase = true, .multiline = false, .global = false});
}

Declaration DeclarationReader::read(std::string_view text, bool wantKind) {
    Declaration result;
    if (matcher_.execute(text) < 1) {
        return result;
    }
    result.found = true;
    // The name runs to the line's end: with CR LF line ends the CR is not part of it.
    result.name = std::string(text::firstLine(matcher_.subMatchText(1, 2)));
    if (wantKind) {
        result.kind = kindOfDeclarationKeyword(matcher_.subMatchText(1, 1));
    }
    return result;
}

Declaration parseDeclaration(std::string_view text, bool wantKind) {
    DeclarationReader reader;
    return reader.read(text, wantKind);
}

}  // namespace codelark::clipboard

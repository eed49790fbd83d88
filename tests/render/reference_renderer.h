#pragma once
// A literal, slow rendering of source text into the IDE-style page, written step by step by the
// layout's own rules (with text markers, and each quoted text and flow keyword replaced over the
// rest of the line). Only the tests use it, to check the production renderer
// on generated sources. Sources given to it must not contain "###".

#include <string>
#include <string_view>
#include <vector>

#include "render/ide_renderer.h"

namespace codelark::testing {

class ReferenceRenderer final {
public:
    ReferenceRenderer();
    void loadSource(std::string_view sourceText, const RenderOptions& options = {});
    std::string renderPage(PageParts parts, std::vector<OutlineEntry>* outlineOut = nullptr);

private:
    void dispatch();
    void onProgramSet();
    void onProgramSetVariable();
    void onSubroutine();
    void onParameter();
    void onLocalVariable();
    void onDataType();
    void onMember();
    void onConstant();
    void onDllCommand();
    void onDllParameter();
    void onStatement();
    void onBlankLine();
    std::vector<std::string> fieldsAfter(std::size_t prefixLength);

    std::string sourceBoxText;
    std::string mainHtml, constantsHtml, dataTypesHtml, dllHtml, librariesHtml, libraryRowsHtml;
    RenderOptions options;
    std::vector<std::string> lines;
    std::vector<std::string> flowKeywords;
    std::vector<std::string> libraryTable;
    bool fatal = false;
    bool programSetSeen = false, programSetVarHeader = false, subroutineOpen = false,
         parameterHeader = false, localsOpen = false, codeOpen = false, dataTypeOpen = false,
         memberSeen = false, constantsOpen = false, dllOpen = false;
    std::size_t lineNo = 0;
    std::vector<OutlineEntry> outline;
};

}  // namespace codelark::testing

#pragma once
// IdeRenderer turns Easy Language source text, as the development environment copies it, into
// the HTML page that imitates the environment's layout: declarations in bordered tables with a
// header row each, statements as coloured lines. Texts are GB18030 bytes. One renderer lives
// for the whole run; loadSource parses a text into fragments, renderPage joins them.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/statement_row.h"

namespace codelark {

struct RenderOptions {
    /// Skip local variables, statements, blank lines, ".版本" and ".支持库 " lines.
    bool declarationsOnly = false;
};

/// One program set, subroutine, data type, constant or DLL command of the last loaded text.
struct OutlineEntry {
    std::string kind;  // "程序集", "子程序", "数据类型", "常量" or "DLL命令"
    std::string name;  // the HTML of the declaration's name cell
};

class IdeRenderer final {
public:
    IdeRenderer();  // fills flowKeywords and libraryTable

    /// Parses `sourceText` line by line (lines end with CR LF) into the page fragments, which
    /// stay until the next call.
    void loadSource(std::string_view sourceText, const RenderOptions& options = {});

    /// Joins the fragments of the last load into the page. Closes the data type, DLL command
    /// and constants fragments when they are left open, so a second call gives the same page.
    std::string renderPage(bool showCredit, bool showSourceBox,
                           std::vector<OutlineEntry>& outlineOut, bool wantOutline);

    /// What the main window writes to the page file for a code text: loadSource with
    /// declarationsOnly off, then renderPage(false, true, <empty>, false).
    std::string renderForView(std::string_view sourceText);

private:
    struct SectionFlags {
        bool programSetSeen = false;
        bool programSetVarHeader = false;
        bool subroutineOpen = false;
        bool parameterHeader = false;
        bool localsOpen = false;
        bool codeOpen = false;
        bool dataTypeOpen = false;
        bool memberSeen = false;
        bool constantsOpen = false;
        bool dllOpen = false;
    };
    /// Working values of the declaration line being handled, kept between lines for their
    /// capacity and cleared after each line.
    struct LineScratch {
        std::string cells[8];
        std::vector<std::string_view> fields;
        void clear();
    };
    struct Cursor {
        std::size_t lineNo = 0;  // 1-based number of the line being handled
        std::string_view line;   // that line, inside the text being loaded; empty between loads
    };

    std::string_view currentLine() const;
    void handleLine(std::string_view line);
    void closeOpenTables();

    // Declaration handlers.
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
    // Statement handlers.
    void onStatement();
    void onBlankLine();
    void onLibraryLine(std::string_view line);

    /// Splits the current line's rest after a prefix of `prefixLength` bytes into fields.
    std::size_t takeFields(std::size_t prefixLength);
    /// cells[i] = `colour` + escaped `value` + "</font>" (or the escaped value alone).
    void setCell(int i, std::string_view colour, std::string_view value);
    void setEscapedCell(int i, std::string_view value);
    void addOutline(std::string_view kind, const std::string& name);

    std::string sourceBoxText_;
    std::string mainHtml_;
    std::string constantsHtml_;
    std::string dataTypesHtml_;
    std::string dllHtml_;
    std::string librariesHtml_;
    std::string libraryRowsHtml_;
    RenderOptions options_;
    std::vector<std::string> flowKeywords_;
    std::vector<std::string> libraryTable_;
    std::unordered_map<std::string, std::string> libraryNames_;  // key to display name
    bool fatal_ = false;
    SectionFlags sections_;
    LineScratch scratch_;
    Cursor cursor_;
    std::vector<OutlineEntry> outline_;
    OutlineEntry outlineEntry_;
    StatementRow statementRow_;
};

}  // namespace codelark

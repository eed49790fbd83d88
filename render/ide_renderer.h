#pragma once
// IdeRenderer turns Easy Language source text, as the development environment copies it, into
// the HTML page that imitates the environment's layout: declarations in bordered tables with a
// header row each, statements as coloured lines. Texts are GB18030 bytes. One renderer lives
// for the whole run; loadSource parses a text into fragments, renderPage joins them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/line_keywords.h"
#include "render/page_spill.h"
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

/// What a page shows around the code.
struct PageParts {
    bool credit = false;     // the credit block
    bool sourceBox = false;  // the box with the source text to copy
};

class IdeRenderer final {
public:
    IdeRenderer();  // fills flowKeywords and libraryTable

    /// Parses `sourceText` line by line (lines end with CR LF) into the page fragments, which
    /// stay until the next call. A line that the environment's copy never holds where it
    /// stands stops the load, and the page shows the fatal-error block.
    void loadSource(std::string_view sourceText, const RenderOptions& options = {});

    /// Loads as loadSource; when that ends in the fatal-error block, loads the text again with
    /// rules that give every line of real code a place: any line ends, an exporter's dialect,
    /// global variables, image and sound resources, several program sets, variables, members
    /// and parameters without their owner row, comments and code outside subroutines. Only a
    /// text with control bytes still gets an error block, naming the line.
    void loadAnySource(std::string_view sourceText, const RenderOptions& options = {});

    /// Joins the fragments of the last load into the page. Closes the data type, DLL command
    /// and constants fragments when they are left open, so a second call gives the same page.
    /// With `outlineOut`, also gives the page's outline there.
    std::string renderPage(PageParts parts, std::vector<OutlineEntry>* outlineOut = nullptr);

    /// Hands the page of the last load to `sink` piece by piece, the same bytes renderPage joins;
    /// false when what was spilled could not be read back.
    bool writePage(PageParts parts, const std::function<void(std::string_view)>& sink);

    /// From the next load on, moves the code fragment into `file` whenever it grows past
    /// `bytes`, so the page of a huge text is never held whole (writePage reads it back).
    void spillCodeInto(std::FILE* file, std::size_t bytes = std::size_t{8} << 20);

    /// What the main window writes to the page file for a code text: loadAnySource with
    /// declarationsOnly off, then renderPage with the source box and without the credit.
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
    /// Where a comment line outside subroutines is shown: with the next line that produces
    /// output, in that line's fragment.
    enum class Fragment { main, globals, dataTypes, dll, constants, images, sounds };
    /// State of the second load only; all of it is cleared when a load starts.
    struct RescueState {
        bool programSetTableOpen = false;  // a program set's (or variables-only) table is open
        bool looseCode = false;            // code outside subroutines is being shown in main
        bool globalsOpen = false;
        bool imagesOpen = false;
        bool soundsOpen = false;
        Fragment lastFragment = Fragment::main;
        std::vector<std::string_view> pendingComments;  // comments waiting for what follows
        std::vector<std::string_view> pendingLocals;    // locals before any subroutine
    };
    /// Which rules a load follows: the environment's own, or the second load's, which give every
    /// line of real code a place. The handlers are shared and differ only where the rules do.
    enum class LoadMode : std::uint8_t { strict, rescue };
    struct Cursor {
        std::size_t lineNo = 0;  // 1-based number of the line being handled
        std::string_view line;   // that line, inside the text being loaded; empty between loads
    };

    std::string_view currentLine() const;
    bool rescuing() const { return mode_ == LoadMode::rescue; }
    void handleLine(std::string_view line);
    /// Hands a declaration line to its handler; false for a keyword the load's rules do not
    /// take as a declaration.
    bool handleDeclaration(language::LineKeyword keyword);
    void closeOpenTables();

    // The second load (rescue_load.cpp and the rescue_*.cpp files).
    void loadRescued(std::string_view sourceText);
    void closeRescuedTables();
    void separateMainBlock();
    void enterFragment(Fragment fragment);
    void placePendingComments(Fragment fragment);
    std::string& fragmentHtml(Fragment fragment);
    bool closeFragmentTable(Fragment fragment);
    void appendCommentTable(std::string& out);
    void beginRescuedProgramSet();
    void beginLooseProgramSetVariables();
    void leaveLooseCode();
    void onLooseLocalVariable();
    bool holdLooseComment(std::string_view line);
    void openLooseCode();
    void onGlobalVariable();
    void onResource(std::size_t prefixLength, std::string& out, bool& tableOpen,
                    const std::string& head);

    // Declaration handlers, shared by both loads.
    void onProgramSet(std::size_t prefixLength);
    void appendProgramSet(std::size_t prefixLength);
    void onProgramSetVariable();
    void appendProgramSetVariableRow();
    void onSubroutine();
    void onParameter();
    void onLocalVariable();
    void appendLocalVariableRow(std::string_view line);
    void onDataType();
    void onMember();
    void onConstant();
    void onDllCommand();
    void onDllParameter();
    // Statement handlers, shared by both loads.
    void onStatement();
    void onBlankLine();
    void onLibraryLine(std::string_view line);

    /// Splits the current line's rest after a prefix of `prefixLength` bytes into fields.
    std::size_t takeFields(std::size_t prefixLength);
    std::size_t takeFieldsOf(std::string_view line, std::size_t prefixLength);
    /// cells[i] = `colour` + escaped `value` + "</font>" (or the escaped value alone).
    void setCell(int i, std::string_view colour, std::string_view value);
    void setEscapedCell(int i, std::string_view value);
    void addOutline(std::string_view kind, const std::string& name);

    std::string sourceBoxText_;
    std::string mainHtml_;
    std::string constantsHtml_;
    std::string dataTypesHtml_;
    std::string dllHtml_;
    std::string globalsHtml_;
    std::string imagesHtml_;
    std::string soundsHtml_;
    std::string librariesHtml_;
    std::string libraryRowsHtml_;
    RenderOptions options_;
    std::vector<std::string> flowKeywords_;
    std::vector<std::string> libraryTable_;
    std::unordered_map<std::string, std::string> libraryNames_;  // key to display name
    bool fatal_ = false;
    PageSpill spill_;
    bool fatalBeforeSpill_ = false;  // the fatal block goes before the spilled code fragment
    void relieveCode();
    SectionFlags sections_;
    LineScratch scratch_;
    Cursor cursor_;
    std::vector<OutlineEntry> outline_;
    OutlineEntry outlineEntry_;
    StatementRow statementRow_;
    // The second load's lines, the rewritten text they may live in, and its state.
    std::vector<std::string_view> rescuedLines_;
    std::string rewrittenText_;
    std::string bareKeywordLine_;
    std::string resourceRest_;
    RescueState rescue_;
    LoadMode mode_ = LoadMode::strict;
};

}  // namespace codelark

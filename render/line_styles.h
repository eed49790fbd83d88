#pragma once
// Colouring of Easy Language source for the code editor, one line at a time: which bytes of a
// line are a declaration keyword, a declared name, a type name, a flow keyword, a quoted text, a
// comment, a number or a full-width operator. The keywords come from the renderer's own tables,
// so that the text view and the page agree on what they colour.
//
// Lines are UTF-8 (the editor's form), without their line end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/declaration_remarks.h"

namespace codelark {

enum class LineStyle : std::uint8_t {
    Text,         // names in statements, blanks, punctuation
    Declaration,  // the keyword of a declaration line: ".子程序", ".局部变量", ".版本" ...
    Name,         // the name a declaration line declares
    Type,         // the type a declaration line names
    Flow,         // a flow keyword, the block ends included
    Quoted,       // “…” and "…"
    Comment,      // a comment line, a comment after code, or a declaration's remark
    Number,
    Operator,  // full-width operators: ＝ ≠ ＞ ＜ ≥ ≤ ＋ － × ÷ ...
};
inline constexpr int kLineStyleCount = 9;

struct StyleRun {
    std::size_t length = 0;
    LineStyle style = LineStyle::Text;
    bool operator==(const StyleRun&) const = default;
};

/// How a flow keyword shapes its block: it opens one, ends one, or ends one and opens the next
/// (".否则", ".判断 ", ".默认").
enum class FlowRole : std::uint8_t { None, Opens, Continues, Ends };

class LineStyler final {
public:
    LineStyler();

    /// The runs of `line`, covering it exactly, neighbours always of different styles.
    std::vector<StyleRun> style(std::string_view line) const;
    /// The same into `runs` (cleared first), for a caller that styles many lines.
    void style(std::string_view line, std::vector<StyleRun>& runs) const;

    /// The role of the flow keyword that `line` begins with (after its indentation).
    FlowRole flowRole(std::string_view line) const;
    /// Whether `line` (unindented) declares a subroutine, program set, data type or DLL command:
    /// the lines that head a fold.
    bool headsBlock(std::string_view line) const;

private:
    struct Keyword {
        std::string text;  // with its leading dot
        FlowRole role = FlowRole::None;
        bool typed = false;  // declares something with a type as its second field
        bool heads = false;
        bool remarked = false;  // has a remark, where `kind` says
        DeclarationKind kind = DeclarationKind::ProgramSet;
    };
    const Keyword* flowAt(std::string_view rest) const;
    const Keyword* declarationAt(std::string_view rest) const;
    void styleDeclaration(std::string_view rest, const Keyword& keyword,
                          std::vector<StyleRun>& runs) const;
    void styleFields(std::string_view fields, const Keyword& keyword,
                     std::vector<StyleRun>& runs) const;

    std::vector<Keyword> flow_;
    std::vector<Keyword> declarations_;
};

}  // namespace codelark

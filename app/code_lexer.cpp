/*
 * Colours Easy Language text for the editor. Each line is passed to a LineStyler, and its style
 * runs are copied into Scintilla before the line's fold level is set. The styler carries a nesting
 * depth from line to line. styleText stores each line's depth after it as that line's state, so a
 * later call can start at any line by reading the state of the line before. Colours come from the
 * page palette, and every style uses the one font given at construction. Indices outside the style
 * range fall back to the base lexer.
 */
#include "app/code_lexer.h"

#include <Qsci/qsciscintilla.h>

#include "render/line_folding.h"
#include "render/page_palette.h"

namespace codelark::app {

CodeLexer::CodeLexer(const QFont& font, QObject* parent) : QsciLexerCustom(parent), font_(font) {}

// A value not named in LineStyle gets an empty description.
QString CodeLexer::description(int style) const {
    switch (static_cast<LineStyle>(style)) {
        case LineStyle::Text:
            return QStringLiteral("Text");
        case LineStyle::Declaration:
            return QStringLiteral("Declaration");
        case LineStyle::Name:
            return QStringLiteral("Declared name");
        case LineStyle::Type:
            return QStringLiteral("Type name");
        case LineStyle::Flow:
            return QStringLiteral("Flow keyword");
        case LineStyle::Quoted:
            return QStringLiteral("Quoted text");
        case LineStyle::Comment:
            return QStringLiteral("Comment");
        case LineStyle::Number:
            return QStringLiteral("Number");
        case LineStyle::Operator:
            return QStringLiteral("Operator");
    }
    return {};
}

QColor CodeLexer::defaultColor(int style) const {
    if (style < 0 || style >= kLineStyleCount) {
        return QsciLexerCustom::defaultColor(style);
    }
    // The page's colours for the same kinds of text.
    std::uint32_t rgb = palette::kText;
    // Text keeps the plain text colour set above.
    switch (static_cast<LineStyle>(style)) {
        case LineStyle::Text:
            break;
        case LineStyle::Declaration:
        case LineStyle::Number:
            rgb = palette::kMark;
            break;
        case LineStyle::Name:
        case LineStyle::Operator:
            rgb = palette::kName;
            break;
        case LineStyle::Type:
            rgb = palette::kType;
            break;
        case LineStyle::Flow:
            rgb = palette::kKeyword;
            break;
        case LineStyle::Quoted:
            rgb = palette::kQuote;
            break;
        case LineStyle::Comment:
            rgb = palette::kRemark;
            break;
    }
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QColor CodeLexer::defaultPaper(int style) const {
    if (style < 0 || style >= kLineStyleCount) {
        return QsciLexerCustom::defaultPaper(style);
    }
    return QColor::fromRgb(static_cast<QRgb>(palette::kPaper));
}

QFont CodeLexer::defaultFont(int) const {
    return font_;
}

void CodeLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (ed == nullptr || end <= start) {
        return;
    }
    const long firstLine = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start);
    const long lastLine = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end - 1);
    const long from = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine);
    const long to = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lastLine + 1);
    // A negative position means there is no line after the last, so the range then ends at the
    // document length.
    const long length = (to < 0 ? ed->SendScintilla(QsciScintilla::SCI_GETLENGTH) : to) - from;
    const auto* document = static_cast<const char*>(
        ed->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
    if (document == nullptr) {
        return;
    }
    const char* text = document + from;
    // The depth comes from the previous line's stored state, and the first line starts at zero.
    int depth =
        firstLine > 0
            ? static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, firstLine - 1))
            : 0;
    startStyling(static_cast<int>(from));
    for (long line = firstLine; line <= lastLine; ++line) {
        const long lineStart = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
        const long lineEnd = ed->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
        const long next = line < lastLine
                              ? ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1)
                              : from + length;
        const std::string_view content(text + (lineStart - from),
                                       static_cast<std::size_t>(lineEnd - lineStart));
        styler_.style(content, runs_);
        for (const StyleRun& run : runs_) {
            setStyling(static_cast<int>(run.length), static_cast<int>(run.style));
        }
        // The line-end bytes are styled as Text so that styling stays contiguous into the next
        // line: 2 for CR LF, and 0 on a last line without an end.
        setStyling(static_cast<int>(next - lineEnd), static_cast<int>(LineStyle::Text));

        const FoldStep step = foldLine(styler_, depth, content);
        // The fold level is the base plus the styler's level. A heading line adds the header flag,
        // so the margin can fold it, and an empty or all-blank line adds the white flag. For
        // example, base 0x400 with step.level 2 gives 0x402.
        int level = QsciScintilla::SC_FOLDLEVELBASE + step.level;
        if (step.heads) {
            level |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
        }
        if (content.find_first_not_of(' ') == std::string_view::npos) {
            level |= QsciScintilla::SC_FOLDLEVELWHITEFLAG;
        }
        // The level is only sent when it differs, so an unchanged line produces no fold change.
        if (ed->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line) != level) {
            ed->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line),
                              static_cast<long>(level));
        }
        // The state is kept for the next line here and for any later call that starts at the next
        // line.
        ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                          static_cast<long>(step.depthAfter));
        depth = step.depthAfter;
    }
}

}  // namespace codelark::app

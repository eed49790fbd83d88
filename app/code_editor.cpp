#include "app/code_editor.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

#include "app/code_find_bar.h"
#include "app/code_lexer.h"
#include "render/bracket_match.h"
#include "render/page_palette.h"
#include "text/editor_utf8.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace {

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

constexpr int kNumberMargin = 0;
constexpr int kFoldMargin = 2;
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr qint64 kBreathMs = 50;

}  // namespace

QString CodeEditor::codeFontFamily() {
    // One face for both scripts: a Latin face with a Chinese fallback draws Chinese taller, and
    // the lines would not line up with the line numbers.
    static const QString family = [] {
        for (const QString& candidate : {QStringLiteral("WenQuanYi Micro Hei Mono"),
                                         QStringLiteral("NSimSun"), QStringLiteral("SimSun")}) {
            if (QFontDatabase::hasFamily(candidate)) {
                return candidate;
            }
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setEolMode(EolWindows);
    setWrapMode(WrapNone);
    setScrollWidth(1);
    setScrollWidthTracking(true);

    QFont font(codeFontFamily());
    font.setPointSize(10);
    lexer_ = new CodeLexer(font, this);
    setLexer(lexer_);  // resets every style: the rest of the look comes after it
    setFont(font);
    setMarginsFont(font);

    // Flow blocks are indented by four blanks; their guides stand in the blanks.
    setTabWidth(4);
    setIndentationWidth(4);
    setIndentationsUseTabs(false);
    setIndentationGuides(true);
    SendScintilla(SCI_SETINDENTATIONGUIDES, SC_IV_LOOKBOTH);
    setIndentationGuidesForegroundColor(colour(palette::kGreyHead).darker(130));

    setMarginType(kNumberMargin, NumberMargin);
    setMarginLineNumbers(kNumberMargin, true);
    setMarginsBackgroundColor(colour(palette::kGreyHead));
    setMarginsForegroundColor(colour(palette::kName));
    fitLineNumberMargin();
    connect(this, &QsciScintilla::linesChanged, this, &CodeEditor::fitLineNumberMargin);
    setFolding(BoxedTreeFoldStyle, kFoldMargin);
    setFoldMarginColors(colour(palette::kGreyHead), colour(palette::kGreyHead));

    setCaretLineVisible(true);
    setCaretLineBackgroundColor(colour(palette::kGreenHead));

    // "(" with ")" and "“" with "”": both marked while the caret stands at either.
    setBraceMatching(NoBraceMatch);
    SendScintilla(SCI_STYLESETBACK, STYLE_BRACELIGHT, colour(palette::kBlueHead));
    SendScintilla(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1L);
    SendScintilla(SCI_STYLESETFORE, STYLE_BRACEBAD, QColor(Qt::red));
    SendScintilla(SCI_STYLESETBOLD, STYLE_BRACEBAD, 1L);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &CodeEditor::highlightBrackets);

    findBar_ = new CodeFindBar(*this);

    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        fitLineNumberMargin();
        emit zoomStepsChanged(zoomSteps());
    });
}

void CodeEditor::setCodeText(std::string text) {
    loaded_ = std::move(text);
    const std::string_view gb = loaded_;
    {
        // One change for the whole text, not a deletion and an insertion; and nothing to undo.
        const QSignalBlocker quiet(this);
        const bool readOnly = isReadOnly();
        setReadOnly(false);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        // No change notices while loading: their receivers (accessibility among them) count
        // the characters before each change, which for a text going in by pieces adds up.
        const long eventMask = SendScintilla(SCI_GETMODEVENTMASK);
        SendScintilla(SCI_SETMODEVENTMASK, 0UL);
        SendScintilla(SCI_CLEARALL);
        // Room for the whole text at once, and the text converted a piece at a time straight
        // into it: a long text is never copied whole. The room is fitted closely, since the
        // component clears all of it (and as much again for the styles) before the first piece,
        // and fresh memory is what a long text costs most.
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(text::editorUtf8SizeHint(gb) + 1));
        loading_ = true;
        QElapsedTimer sinceBreath;
        sinceBreath.start();
        text::toEditorUtf8Pieces(gb, kPieceBytes, [this, &sinceBreath](std::string_view piece) {
            SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
            if (breathe_ && sinceBreath.elapsed() >= kBreathMs) {
                breathe_();
                sinceBreath.restart();
            }
        });
        loading_ = false;
        SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_SETSAVEPOINT);
        SendScintilla(SCI_GOTOPOS, 0UL);
        setReadOnly(readOnly);
    }
    fitLineNumberMargin();
    emit textChanged();
}

std::string CodeEditor::codeText() const {
    if (loading_ || !isModified()) {
        return loaded_;
    }
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return text::toCrlf(text::fromEditorUtf8(std::string_view(bytes, length)));
}

void CodeEditor::selectCodeBytes(std::size_t start, std::size_t length) {
    const std::string gb = codeText();
    const auto from = static_cast<long>(text::editorUtf8Length(gb, start));
    const auto to = static_cast<long>(text::editorUtf8Length(gb, start + length));
    SendScintilla(SCI_SETSEL, from, to);
    SendScintilla(SCI_SCROLLCARET);
}

int CodeEditor::zoomSteps() const {
    return static_cast<int>(SendScintilla(SCI_GETZOOM));
}

void CodeEditor::setZoomSteps(int steps) {
    const QSignalBlocker quiet(this);
    zoomTo(steps);
    fitLineNumberMargin();
}

void CodeEditor::fitLineNumberMargin() {
    int digits = 1;
    for (int n = lines(); n >= 10; n /= 10) {
        ++digits;
    }
    digits = std::max(digits, 3);
    setMarginWidth(kNumberMargin, QString(digits + 1, QLatin1Char('9')));
}

void CodeEditor::highlightBrackets() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const auto* document =
        static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    if (document == nullptr || lineEnd - lineStart > 100000) {
        SendScintilla(SCI_BRACEHIGHLIGHT, -1L, -1L);
        return;
    }
    const std::string_view text(document + lineStart,
                                static_cast<std::size_t>(lineEnd - lineStart));
    const auto at = static_cast<std::size_t>(caret - lineStart);
    // The bracket after the caret, else the one before it.
    std::optional<BracketMatch> match = matchBracket(lexer_->styler(), text, at);
    if (!match && at > 0) {
        const long before = SendScintilla(SCI_POSITIONBEFORE, caret);
        match = matchBracket(lexer_->styler(), text, static_cast<std::size_t>(before - lineStart));
    }
    if (!match) {
        SendScintilla(SCI_BRACEHIGHLIGHT, -1L, -1L);
    } else if (match->partner) {
        SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<long>(lineStart + match->at),
                      static_cast<long>(lineStart + *match->partner));
    } else {
        SendScintilla(SCI_BRACEBADLIGHT, static_cast<unsigned long>(lineStart + match->at));
    }
}

void CodeEditor::askGoToLine() {
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    bool ok = false;
    const int wanted = QInputDialog::getInt(this, QStringLiteral("转到行"),
                                            QStringLiteral("行号（1 - %1）：").arg(lines()),
                                            line + 1, 1, std::max(lines(), 1), 1, &ok);
    if (ok) {
        goToLine(wanted);
    }
}

void CodeEditor::goToLine(int line) {
    const int target = std::clamp(line, 1, std::max(lines(), 1)) - 1;
    setCursorPosition(target, 0);
    ensureLineVisible(target);
    setFocus();
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QsciScintilla::resizeEvent(event);
    if (findBar_ != nullptr && findBar_->isVisible()) {
        findBar_->place();
    }
}

bool CodeEditor::editsText(const QKeyEvent& event) {
    static const int kEditingKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return,
                                       Qt::Key_Enter, Qt::Key_Tab};
    for (const int key : kEditingKeys) {
        if (event.key() == key) {
            return true;
        }
    }
    const bool typed = !event.text().isEmpty() && event.text().at(0).isPrint() &&
                       !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return typed || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) ||
           event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

bool CodeEditor::typesWithAlt(const QKeyEvent& event) {
    // AltGr arrives as Ctrl+Alt on some systems and types characters of its own.
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    return (held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !event.text().isEmpty() &&
           event.text().at(0).isPrint();
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backtab) {
        // Shift+Tab leads back to the tree, as Tab led from the tree into the code.
        QWidget::focusNextPrevChild(false);
        return;
    }
    const bool ctrlOnly = event->modifiers() == Qt::ControlModifier;
    if (ctrlOnly && event->key() == Qt::Key_F) {
        findBar_->open();
        return;
    }
    if (ctrlOnly && event->key() == Qt::Key_G) {
        askGoToLine();
        return;
    }
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        event->key() == Qt::Key_V) {
        emit pasteAsNewNodeRequested();
        return;
    }
    if (event->key() == Qt::Key_F3 && !findBar_->input()->text().isEmpty()) {
        findBar_->findNext(!(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Escape && findBar_->isVisible()) {
        findBar_->hide();
        return;
    }
    if (typesWithAlt(*event)) {
        // Alt with a character key is a command key of the window (Alt+0 .. Alt+8 in the tree),
        // never text: the component would type the character into the code.
        event->ignore();
        return;
    }
    if (isReadOnly() && !loading_ && editsText(*event)) {
        emit editRefused();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

}  // namespace codelark::app

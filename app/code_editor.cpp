#include "app/code_editor.h"

#include <QFontDatabase>
#include <QTextCursor>
#include <QTimer>

#include "dialogs/widgets/qt_text.h"
#include "text/gb_text.h"

namespace codelark::app {

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fillTimer_ = new QTimer(this);
    fillTimer_->setInterval(0);
    connect(fillTimer_, &QTimer::timeout, this, &CodeEditor::fillMore);
}

void CodeEditor::setCodeText(std::string_view gb) {
    if (isFilling()) {
        fillTimer_->stop();
        setReadOnly(readOnlyBefore_);
        document()->setUndoRedoEnabled(true);
    }
    loaded_ = std::string(gb);
    filled_ = 0;
    const std::string_view first = nextPiece();
    filled_ = first.size();
    // The widget keeps LF line ends; the loaded bytes stay the truth until the user types.
    loading_ = true;
    setPlainText(dialogs::toQString(text::toLf(first)));
    document()->setModified(false);
    loading_ = false;
    if (isFilling()) {
        // Appending must neither be undoable nor count as the user's edit.
        readOnlyBefore_ = isReadOnly();
        setReadOnly(true);
        document()->setUndoRedoEnabled(false);
        fillTimer_->start();
    }
}

std::string_view CodeEditor::nextPiece() const {
    const std::string_view rest = std::string_view(loaded_).substr(filled_);
    if (rest.size() <= kPieceBytes) {
        return rest;
    }
    // A line feed byte is never part of a longer character, and ending on it keeps CR LF whole.
    const std::size_t lineEnd = rest.find('\n', kPieceBytes);
    return lineEnd == std::string_view::npos ? rest : rest.substr(0, lineEnd + 1);
}

void CodeEditor::fillMore() {
    if (!isFilling()) {
        fillTimer_->stop();
        return;
    }
    const std::string_view piece = nextPiece();
    filled_ += piece.size();
    loading_ = true;
    const QSignalBlocker quiet(this);  // the text-changed signal went out when the text was set
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(dialogs::toQString(text::toLf(piece)));
    document()->setModified(false);
    loading_ = false;
    if (!isFilling()) {
        fillTimer_->stop();
        document()->setUndoRedoEnabled(true);
        setReadOnly(readOnlyBefore_);
    }
}

std::string CodeEditor::codeText() const {
    if (loading_ || isFilling() || !document()->isModified()) {
        return loaded_;
    }
    // The raw text keeps no-break spaces (plain text would turn them into blanks).
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text::toCrlf(dialogs::fromQString(raw));
}

}  // namespace codelark::app

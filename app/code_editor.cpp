#include "app/code_editor.h"

#include <QFontDatabase>

#include "dialogs/widgets/qt_text.h"
#include "text/gb_text.h"

namespace codelark::app {

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void CodeEditor::setCodeText(std::string_view gb) {
    loaded_ = std::string(gb);
    // The widget keeps LF line ends; the loaded bytes stay the truth until the user types.
    loading_ = true;
    setPlainText(dialogs::toQString(text::toLf(gb)));
    document()->setModified(false);
    loading_ = false;
}

std::string CodeEditor::codeText() const {
    if (loading_ || !document()->isModified()) {
        return loaded_;
    }
    // The raw text keeps no-break spaces (plain text would turn them into blanks).
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text::toCrlf(dialogs::fromQString(raw));
}

}  // namespace codelark::app

/*
 * A find bar placed over the bottom right corner of a QsciScintilla editor, as the editor's child,
 * and hidden until open(). It has a line edit with the text to find and a label that reports a
 * failed search. Typing searches again from the start of the current selection. Return, Enter and
 * F3 search forward, with Shift backward. Escape hides the bar and gives focus back to the editor.
 * place() must be called again whenever the editor's viewport changes size.
 */
#include "app/code_find_bar.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace codelark::app {

CodeFindBar::CodeFindBar(QsciScintilla& editor) : QWidget(&editor), editor_(editor) {
    setObjectName(QStringLiteral("codeFindBar"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("查找："), this));
    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("codeFindInput"));
    layout->addWidget(input_, 1);
    result_ = new QLabel(this);
    layout->addWidget(result_);
    input_->installEventFilter(this);
    connect(input_, &QLineEdit::textEdited, this, [this] {
        // Searching while typing starts again from where the last match began.
        int line = 0;
        int index = 0;
        int lineTo = 0;
        int indexTo = 0;
        editor_.getSelection(&line, &index, &lineTo, &indexTo);
        // getSelection gives -1 when nothing is selected, and the caret then stays where it is.
        if (line >= 0) {
            editor_.setCursorPosition(line, index);
        }
        findNext();
    });
    hide();
}

void CodeFindBar::open() {
    const QString selected = editor_.selectedText();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n'))) {
        input_->setText(selected);
    }
    result_->clear();
    place();
    show();
    raise();
    input_->setFocus();
    input_->selectAll();
}

bool CodeFindBar::findNext(bool forward) {
    const QString wanted = input_->text();
    if (wanted.isEmpty()) {
        result_->clear();
        return false;
    }
    int line = 0;
    int index = 0;
    editor_.getCursorPosition(&line, &index);
    if (!forward && editor_.hasSelectedText()) {
        // Back from the start of the current match, not from its end.
        int lineTo = 0;
        int indexTo = 0;
        editor_.getSelection(&line, &index, &lineTo, &indexTo);
    }
    // The arguments ask for plain text, case-insensitive, not whole words, wrapping at the ends,
    // and starting from the chosen line and index.
    const bool found = editor_.findFirst(wanted, false, false, false, true, forward, line, index);
    result_->setText(found ? QString() : QStringLiteral("找不到"));
    return found;
}

void CodeFindBar::place() {
    const QRect area = editor_.viewport()->geometry();
    // At most 360 pixels wide. The +1 turns QRect's inclusive right and bottom into a start
    // position. For a viewport at x 0 and 800 wide, right is 799, so the bar starts at 440 and
    // covers 440..799.
    const int width = std::min(area.width(), 360);
    const int height = sizeHint().height();
    setGeometry(area.right() - width + 1, area.bottom() - height + 1, width, height);
}

bool CodeFindBar::eventFilter(QObject* watched, QEvent* event) {
    // Keys are caught on the line edit so that Return and F3 search instead of reaching the edit,
    // and returning true consumes them.
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findNext(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            findNext(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            editor_.setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace codelark::app

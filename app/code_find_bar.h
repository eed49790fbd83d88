#pragma once
// The code editor's own search (Ctrl+F): a small bar at the editor's bottom edge that finds
// plain text in the shown code, ignoring case, and wraps at either end. It is separate from the
// library's find window, which searches every node.

#include <QWidget>

class QLabel;
class QLineEdit;
class QsciScintilla;

namespace codelark::app {

class CodeFindBar final : public QWidget {
    Q_OBJECT

public:
    explicit CodeFindBar(QsciScintilla& editor);

    /// Shows the bar with the editor's selection (when on one line) as the text to find.
    void open();
    /// Finds the next (or previous) occurrence after the caret; false when there is none.
    bool findNext(bool forward = true);
    /// Keeps the bar at the editor's bottom edge.
    void place();

    QLineEdit* input() const { return input_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QsciScintilla& editor_;
    QLineEdit* input_ = nullptr;
    QLabel* result_ = nullptr;
};

}  // namespace codelark::app

#pragma once
// The edit box "编辑框": the code editor of the text view, on Scintilla. It gives back exactly the
// bytes it was given (GB18030, any line ends, even bytes that are not valid GB18030) as long as
// the text is unedited, or edited and undone back to where it was loaded; after an edit its
// text comes back with CR LF line ends.
//
// The component holds UTF-8; the conversion happens here, at the boundary, and loses nothing.
// A long text goes in at once: the component keeps its lines in a gap buffer and colours only
// what is shown, so a 50 MB text needs neither pieces nor a read-only phase.

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <string>
#include <string_view>

namespace codelark::app {

class CodeFindBar;
class CodeLexer;

class CodeEditor final : public QsciScintilla {
    Q_OBJECT

public:
    explicit CodeEditor(QWidget* parent = nullptr);

    /// Replaces the text (kept as given: a long text is not copied); the text-changed signal
    /// follows at once, once. Nothing is left to undo.
    void setCodeText(std::string gb);
    /// The whole text, GB18030: the loaded bytes while unedited, else with CR LF line ends.
    std::string codeText() const;

    /// Lets the window answer the window system (and repaint) now and then while a long text
    /// goes in; typing waits until the text is in.
    void setBreather(std::function<void()> breathe) { breathe_ = std::move(breathe); }

    /// Selects the characters at GB18030 byte offsets [start, start + length) of codeText() and
    /// scrolls them into view.
    void selectCodeBytes(std::size_t start, std::size_t length);

    /// The zoom in points added to the font size (Ctrl+wheel, Ctrl+plus, Ctrl+minus).
    int zoomSteps() const;
    void setZoomSteps(int steps);

    /// The font family the code is shown in: equal heights for Chinese and ASCII.
    static QString codeFontFamily();

    /// Ctrl+F: the editor's own search bar.
    CodeFindBar* findBar() const { return findBar_; }
    /// Ctrl+G: asks for a line number and goes there.
    void askGoToLine();
    /// Puts the caret at the start of 1-based line `line` (clamped) and shows it.
    void goToLine(int line);

signals:
    /// The user zoomed in or out.
    void zoomStepsChanged(int steps);
    /// A key that edits was pressed while the editor is read-only; nothing changed.
    void editRefused();
    /// Ctrl+Shift+V: the clipboard's text is to become a new node, not text in this one.
    void pasteAsNewNodeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Whether the key would change the text of an editor that is not read-only.
    static bool editsText(const QKeyEvent& event);
    /// Whether the key is a character typed with Alt held (and not AltGr).
    static bool typesWithAlt(const QKeyEvent& event);
    void fitLineNumberMargin();
    void highlightBrackets();

    std::string loaded_;  // the bytes last set, the truth while the text is at its save point
    std::function<void()> breathe_;
    bool loading_ = false;
    CodeLexer* lexer_ = nullptr;
    CodeFindBar* findBar_ = nullptr;
};

}  // namespace codelark::app

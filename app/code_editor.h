#pragma once
// The edit box "编辑框": a plain-text editor that gives back exactly the bytes it was given
// (GB18030, CR LF) as long as the user has not typed; after an edit its text comes back with
// CR LF line ends.
//
// A long text goes into the widget a piece at a time, between events, so that the window keeps
// answering while it fills; the box is read-only until the whole text is in, and the text it
// gives back is the whole text all along.

#include <QPlainTextEdit>
#include <string>
#include <string_view>

class QTimer;

namespace codelark::app {

class CodeEditor final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeEditor(QWidget* parent = nullptr);

    /// Replaces the text; the text-changed signal follows at once (once, also for a long text).
    void setCodeText(std::string_view gb);
    /// The whole text, GB18030 with CR LF line ends.
    std::string codeText() const;
    /// Whether a long text is still going into the widget.
    bool isFilling() const { return filled_ < loaded_.size(); }

    /// Texts longer than this go in piece by piece, pieces of about this size.
    static constexpr std::size_t kPieceBytes = 256 * 1024;

private:
    /// The next piece of loaded_ from `filled_`, ending after a line end where there is one.
    std::string_view nextPiece() const;
    void fillMore();

    std::string loaded_;
    std::size_t filled_ = 0;  // bytes of loaded_ already in the widget
    bool loading_ = false;
    bool readOnlyBefore_ = false;
    QTimer* fillTimer_ = nullptr;
};

}  // namespace codelark::app

#pragma once
// The edit box "编辑框": a plain-text editor that gives back exactly the bytes it was given
// (GB18030, CR LF) as long as the user has not typed; after an edit its text comes back with
// CR LF line ends.

#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace codelark::app {

class CodeEditor final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeEditor(QWidget* parent = nullptr);

    /// Replaces the text; the text-changed signal follows at once.
    void setCodeText(std::string_view gb);
    /// The whole text, GB18030 with CR LF line ends.
    std::string codeText() const;

private:
    std::string loaded_;
    bool loading_ = false;
};

}  // namespace codelark::app

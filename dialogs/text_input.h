#pragma once
// The text input service: a multi-line text entry window opened with a request and waited for.
// The caller learns whether the user confirmed and then fetches the text with lastInputText().
// Texts are GB18030 with CR LF line ends.

#include <string>
#include <utility>

#include "text/gb_literal.h"

namespace codelark::dialogs {

/// Which window owns the text input window. The service knows the main window; "none" and a main
/// window that no longer exists both open it without an owner.
enum class OwnerWindow { None, MainWindow };

/// What the window is built from. Every field but `initialText` has its default.
struct TextInputRequest {
    explicit TextInputRequest(std::string initial) : initialText(std::move(initial)) {}

    std::string prompt = GB("请输入文本，或读入文本，编辑完毕后请按下 Ctrl + 回车键返回：");
    std::string title = GB("输入：");
    /// The starting content; also what the close question compares against.
    std::string initialText;
    /// Handed to the input area; 0 is ordinary editing.
    int inputMode = 0;
    /// The open button picks file names by default, and the save button is hidden.
    bool chooseFileMode = false;
    bool visible = true;
    /// Pixels; 0 keeps the designed size.
    int contentHeight = 0;
    int contentWidth = 0;
    OwnerWindow parentWindow = OwnerWindow::None;
};

class TextInputService {
public:
    virtual ~TextInputService() = default;

    /// Opens the window and returns once it is gone: true when the user confirmed. Not
    /// re-entrant: one text input window at a time.
    bool showTextInput(const TextInputRequest& request, bool modal = true) {
        return open(request, modal);
    }
    /// The input area's final text when the last window was confirmed, else the empty text.
    virtual std::string lastInputText() const = 0;

protected:
    virtual bool open(const TextInputRequest& request, bool modal) = 0;
};

}  // namespace codelark::dialogs

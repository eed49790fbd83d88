#pragma once
// What the program's commands need from the windows: questions, messages, the status bar, the
// clipboard, the code text view, label editing and the tabs, besides the busy cursor and the
// share done of long work (ProgressDisplay). The Qt main window implements it;
// tests fake it. Every text is GB18030 with CR LF line ends.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "library/progress_display.h"

namespace codelark {

enum class MessageIcon { None, Information, Warning, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

class UserInterface : public ProgressDisplay {
public:
    virtual ~UserInterface() = default;

    /// A modal message box titled "信息：" with no owner; returns the button pressed.
    virtual Answer ask(std::string_view text, MessageButtons buttons, MessageIcon icon) = 0;
    virtual void showMessage(std::string_view text, MessageIcon icon) = 0;

    /// Status bar: the three parts' texts, part 0's icon (image index, -1 for none) and widths.
    virtual void setStatusText(int part, std::string_view text) = 0;
    virtual void setStatusIcon(int image) = 0;
    virtual void setStatusWidths(const std::array<int, 3>& widths) = 0;

    /// The system clipboard as plain text; "" when it holds no text.
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(std::string_view text) = 0;

    /// The code text view (the edit box on "文本显示"). Setting it raises its change handling;
    /// the view keeps the string given (a long text is not copied again).
    virtual std::string codeText() = 0;
    virtual void setCodeText(std::string text) = 0;
    /// Scrolls the text view to `length` bytes from byte `offset` of its text and selects them,
    /// without taking the keyboard focus or changing the tab.
    virtual void showCodeSpan(std::size_t offset, std::size_t length) {
        (void)offset;
        (void)length;
    }

    /// In-place label editing of tree items.
    virtual void setLabelEditingEnabled(bool enabled) = 0;
    virtual void startLabelEdit(int itemIndex) = 0;
    virtual void focusTree() = 0;

    /// The tab control: 0 "文本显示", 1 "网页显示", 2 "剪辑区".
    virtual void setCurrentTab(int tab) = 0;

    /// Around a long command that may be stopped: meanwhile keepResponsive also reads the keys,
    /// and Esc (or the program being asked to end) stops it; other input is dropped.
    virtual void setStoppable(bool stoppable) { (void)stoppable; }
    /// Whether the stoppable command in progress should stop now.
    virtual bool stopRequested() { return false; }
};

/// Makes the command stoppable for the lifetime of the object.
class StoppableScope final {
public:
    explicit StoppableScope(UserInterface& ui) : ui_(ui) { ui_.setStoppable(true); }
    ~StoppableScope() { ui_.setStoppable(false); }
    StoppableScope(const StoppableScope&) = delete;
    StoppableScope& operator=(const StoppableScope&) = delete;

private:
    UserInterface& ui_;
};

}  // namespace codelark

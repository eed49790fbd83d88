#pragma once
// Questions and messages to the user: modal message boxes. Every text is GB18030 with CR LF line
// ends.

#include <string_view>

namespace codelark {

enum class MessageIcon { None, Information, Warning, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    /// A modal message box titled "信息：" with no owner; returns the button pressed.
    virtual Answer ask(std::string_view text, MessageButtons buttons, MessageIcon icon) = 0;
    virtual void showMessage(std::string_view text, MessageIcon icon) = 0;
};

}  // namespace codelark

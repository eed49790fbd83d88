#pragma once
// The code text view (the edit box on "文本显示"). Its text is GB18030 with CR LF line ends.

#include <cstddef>
#include <string>

namespace codelark {

class CodeView {
public:
    virtual ~CodeView() = default;

    virtual std::string codeText() = 0;
    /// Setting the text raises the view's change handling; the view keeps the string given (a
    /// long text is not copied again).
    virtual void setCodeText(std::string text) = 0;
    /// Scrolls the text view to `length` bytes from byte `offset` of its text and selects them,
    /// without taking the keyboard focus or changing the tab.
    virtual void showCodeSpan(std::size_t offset, std::size_t length) {
        (void)offset;
        (void)length;
    }
};

}  // namespace codelark

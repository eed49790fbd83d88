#pragma once
// The system clipboard as plain text, GB18030 with CR LF line ends.

#include <string>
#include <string_view>

namespace codelark {

class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;

    /// "" when the clipboard holds no text.
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(std::string_view text) = 0;
};

}  // namespace codelark

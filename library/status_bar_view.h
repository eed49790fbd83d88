#pragma once
// The window's status bar as StatusBar draws on it: three parts' texts, the first part's icon and
// the parts' widths. Texts are GB18030.

#include <array>
#include <string_view>

namespace codelark {

class StatusBarView {
public:
    virtual ~StatusBarView() = default;

    virtual void setStatusText(int part, std::string_view text) = 0;
    /// Part 0's icon: an image index, -1 for none.
    virtual void setStatusIcon(int image) = 0;
    virtual void setStatusWidths(const std::array<int, 3>& widths) = 0;
};

}  // namespace codelark

#pragma once
// The status bar's three parts. Part 0 shows an icon and the selected item's text, part 1 the
// remark, part 2 the descendant count or the latest message of a command. Each part is as wide as
// its text's byte length x 6 + 30 pixels.

#include <array>
#include <string>
#include <string_view>

#include "library/status_bar_view.h"

namespace codelark {

class StatusBar final {
public:
    explicit StatusBar(StatusBarView& ui) : ui_(ui) {}

    void setText(int part, std::string_view text);
    const std::string& text(int part) const { return texts_.at(static_cast<std::size_t>(part)); }
    void setIcon(int image) { ui_.setStatusIcon(image); }

    /// Sets each part's width from its text.
    void fitParts();
    static int widthFor(std::string_view text) { return static_cast<int>(text.size()) * 6 + 30; }

    /// A command's message: part 2, then fitParts().
    void showMessage(std::string_view text);

private:
    StatusBarView& ui_;
    std::array<std::string, 3> texts_;
};

}  // namespace codelark

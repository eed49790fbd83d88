#pragma once
// The shared image list: 32 icons (0..7 the node kinds, the rest the commands' icons) drawn from
// SVG for 1x and 2x screens, used by the tree view, the status bar, the tool bar and the menus.

#include <QIcon>
#include <QPixmap>
#include <array>

namespace codelark::app {

class ImageList final {
public:
    static constexpr int kCount = 32;
    static constexpr int kSize = 16;

    ImageList();

    /// The icon at `index`; a null icon outside 0..31.
    QIcon icon(int index) const;
    /// The program's own icon.
    QIcon programIcon() const { return programIcon_; }

private:
    std::array<QIcon, kCount> icons_;
    QIcon programIcon_;
};

}  // namespace codelark::app

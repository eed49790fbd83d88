#pragma once
// The main window's layout: where the tree view, splitter, tab control and tab pages go for a
// client size, and the layout state restored at start and saved at close (section "布局").

#include "library/settings_file.h"

namespace codelark::app {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

inline constexpr int kSplitterWidth = 2;
inline constexpr int kTabStripHeight = 20;

struct LayoutInput {
    bool toolBarShown = true;
    int toolBarHeight = 0;
    bool statusBarShown = true;
    int statusBarHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int splitterLeft = 0;
};

struct LayoutRects {
    Rect splitter;
    Rect tree;
    Rect tabs;
    Rect page;  // the edit box, web view and list box, each within its own tab page
};

/// The placement for one client size. Sizes may come out negative for a tiny window; the
/// caller treats them as empty.
LayoutRects computeLayout(const LayoutInput& in);

enum WindowState : int { kNormal = 0, kCentred = 1, kMinimised = 2, kMaximised = 3 };

struct LayoutState {
    bool toolBarShown = true;
    bool statusBarShown = true;
    bool keptOnTop = false;
    int splitterLeft = 0;
    int windowState = kNormal;
    Rect window;  // outer frame in screen pixels
};

/// The layout to apply at start: `current` (the form's layout) changed by the stored keys.
/// Holding Ctrl keeps `current` unchanged.
LayoutState restoreLayout(const SettingsFile& settings, const LayoutState& current, bool ctrlHeld);

/// The smallest window worth restoring, the least the tab control keeps beside the splitter,
/// and the narrowest tree view worth restoring.
inline constexpr int kMinimumWindowWidth = 320;
inline constexpr int kMinimumWindowHeight = 240;
inline constexpr int kMinimumTabsWidth = 120;
inline constexpr int kMinimumTreeWidth = 40;

/// The restored layout made usable on a screen whose free area is `screen`: a size below the
/// minimum takes the form's (`form`), the tree view's width (the splitter's left edge) too, no
/// window is larger than the screen, a window with less than a third of it on the screen (or its
/// top edge above it) is moved onto it, and the splitter stays inside the window.
LayoutState fitToScreen(const LayoutState& restored, const LayoutState& form, const Rect& screen);

/// Writes the "布局" keys in their fixed order; the position keys only in state 0 or 1.
void saveLayout(SettingsFile& settings, const LayoutState& layout);

}  // namespace codelark::app

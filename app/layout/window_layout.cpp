/*
 * Computes the main window's layout in three steps. computeLayout places the tree view, splitter,
 * tab control and tab page for one client size and the bars' visibility. restoreLayout overlays
 * the layout section's stored keys on the form's state, and fitToScreen makes such a state fit a
 * screen's free area. saveLayout writes the state back under the same keys. Stored numbers are
 * text, so they are parsed as reals, compared within kTolerance and truncated to int.
 */
#include "app/layout/window_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "library/settings_keys.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace {

// Reals parsed from stored text are compared within this margin, not exactly, so a stored
// 3.00000001 still counts as the maximised state.
constexpr double kTolerance = 0.0000001;

int truncated(double value) {
    // A NaN is the only value unequal to itself, so text that parses to no number gives 0.
    if (!(value == value)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamping before truncation keeps the cast in range: 3e10 gives INT_MAX, and -2.7 truncates
    // toward zero to -2.
    return static_cast<int>(std::trunc(value < lo ? lo : (value > hi ? hi : value)));
}

std::string read(const SettingsFile& settings, const std::string& key,
                 const std::string& defaultValue = {}) {
    return settings.readSetting(keys::layoutSection(), key, defaultValue);
}

int readNumber(const SettingsFile& settings, const std::string& key, int defaultValue) {
    // The default goes in as text so that a missing key reads back as that default. A stored
    // "12.9" gives 12.
    return truncated(text::toReal(read(settings, key, text::fromInteger(defaultValue))));
}

}  // namespace

LayoutRects computeLayout(const LayoutInput& in) {
    const int t = in.toolBarShown ? in.toolBarHeight : 0;
    const int s = in.statusBarShown ? in.statusBarHeight : 0;
    // With a client height of 360, a shown tool bar of 26 and a status bar of 20, the tree,
    // splitter and tabs are each 314 high from y 26.
    const int a = in.clientHeight - s - t;

    LayoutRects r;
    r.splitter = {in.splitterLeft, t, kSplitterWidth, a};
    r.tree = {0, t, in.splitterLeft, a};
    const int tabsLeft = r.tree.width + r.splitter.width;
    // For a client width of 544 and splitterLeft 180, the tabs start at 182 and are 362 wide.
    r.tabs = {tabsLeft, t, in.clientWidth - tabsLeft, a};
    r.page = {0, 0, r.tabs.width, r.tabs.height - kTabStripHeight};
    return r;
}

LayoutState restoreLayout(const SettingsFile& settings, const LayoutState& current, bool ctrlHeld) {
    LayoutState l = current;
    if (ctrlHeld) {
        return l;
    }
    // Only the exact false text hides a bar. A missing or other value keeps current's setting
    // rather than forcing the bar on.
    if (read(settings, keys::toolBar(), std::string(text::kTrue)) == text::kFalse) {
        l.toolBarShown = false;
    }
    if (read(settings, keys::statusBar(), std::string(text::kTrue)) == text::kFalse) {
        l.statusBarShown = false;
    }
    // A missing key reads as empty, so keep-on-top is off unless true is stored.
    l.keptOnTop = read(settings, keys::keepOnTop()) == text::kTrue;

    const std::string splitter =
        read(settings, keys::splitterLeft(), text::fromInteger(current.splitterLeft));
    if (!splitter.empty()) {
        const double v = text::toReal(splitter);
        // A stored value of -1 or below keeps current's splitter, while "250.6" gives 250.
        if (v - (-1.0) > kTolerance) {
            l.splitterLeft = truncated(v);
        }
    }

    // A maximised state returns before the position keys, keeping current's frame. Any other
    // stored state leaves windowState as current's.
    if (std::fabs(text::toReal(read(settings, keys::windowState())) - double{kMaximised}) <
        kTolerance) {
        l.windowState = kMaximised;
        return l;
    }
    l.window.left = readNumber(settings, keys::left(), current.window.left);
    l.window.top = readNumber(settings, keys::top(), current.window.top);
    l.window.width = readNumber(settings, keys::width(), current.window.width);
    l.window.height = readNumber(settings, keys::height(), current.window.height);
    return l;
}

namespace {

// A window's size along one axis: the form's when too small to use, never more than the screen.
int fitSize(int size, int minimum, int formSize, int screenSize) {
    if (size < minimum) {
        size = formSize;
    }
    return std::max(std::min(minimum, screenSize), std::min(size, screenSize));
}

// A window's start along one axis: kept when at least a third of it is on the screen (and, going
// up, its top edge), otherwise moved just far enough to be wholly on it.
int fitStart(int start, int size, int screenStart, int screenSize, bool keepLeadingEdge) {
    // This is size/3 rounded up. For a width of 552 on a screen spanning 0 to 1920, a left of 1600
    // shows 320 ≥ 184 and stays put. A left of 1800 shows only 120 and moves.
    const int third = (size + 2) / 3;
    const long long end = static_cast<long long>(start) + size;
    const long long visible =
        std::min<long long>(end, static_cast<long long>(screenStart) + screenSize) -
        std::max(start, screenStart);
    if (visible >= third && (!keepLeadingEdge || start >= screenStart)) {
        return start;
    }
    // In that case the start clamps to 1920 - 552 = 1368. When the window is larger than the
    // screen, the upper bound falls back to screenStart.
    return std::clamp(start, screenStart, std::max(screenStart, screenStart + screenSize - size));
}

}  // namespace

LayoutState fitToScreen(const LayoutState& restored, const LayoutState& form, const Rect& screen) {
    LayoutState l = restored;
    Rect& w = l.window;
    w.width = fitSize(w.width, kMinimumWindowWidth, form.window.width, screen.width);
    w.height = fitSize(w.height, kMinimumWindowHeight, form.window.height, screen.height);
    w.left = fitStart(w.left, w.width, screen.left, screen.width, false);
    w.top = fitStart(w.top, w.height, screen.top, screen.height, true);
    // The splitter must fit the width the window will really have, which for a maximised window is
    // the screen's.
    const int width = l.windowState == kMaximised ? screen.width : w.width;
    // A tree view too narrow to see (0, or a value that is no number) would hide the library.
    if (l.splitterLeft < kMinimumTreeWidth) {
        l.splitterLeft = form.splitterLeft;
    }
    // A 552-wide window lets the splitter go no further right than 432, keeping 120 for the tabs.
    l.splitterLeft = std::clamp(l.splitterLeft, 0, std::max(0, width - kMinimumTabsWidth));
    return l;
}

void saveLayout(SettingsFile& settings, const LayoutState& layout) {
    const std::string& section = keys::layoutSection();
    settings.writeBool(section, keys::toolBar(), layout.toolBarShown);
    settings.writeBool(section, keys::statusBar(), layout.statusBarShown);
    settings.writeBool(section, keys::keepOnTop(), layout.keptOnTop);
    settings.writeInteger(section, keys::splitterLeft(), layout.splitterLeft);
    settings.writeInteger(section, keys::windowState(), layout.windowState);
    // Minimised and maximised states write no position, so the stored frame stays that of the last
    // normal or centred window.
    if (layout.windowState == kNormal || layout.windowState == kCentred) {
        settings.writeInteger(section, keys::left(), layout.window.left);
        settings.writeInteger(section, keys::top(), layout.window.top);
        settings.writeInteger(section, keys::width(), layout.window.width);
        settings.writeInteger(section, keys::height(), layout.window.height);
    }
}

}  // namespace codelark::app

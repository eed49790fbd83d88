/*
 * Checks the main window's layout in four steps: computeLayout's rectangle arithmetic,
 * restoreLayout's reading of stored strings with the form's values as fallback, saveLayout's exact
 * file text, and fitToScreen's repair of whatever was restored. LayoutSettingsTest gives each test
 * a fresh temporary directory whose Codelark.ini starts absent, and a form with the splitter at
 * 180 and the window at 50,50 sized 552 by 387. set and get both go through the layout section of
 * that file. Several tests loop over cases on one file, so each case overwrites the keys it
 * checks.
 */
#include "app/layout/window_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "library/settings_keys.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

using testing::gb;

TEST(ComputeLayout, PlacesTheBandBetweenTheBars) {
    struct Case {
        LayoutInput in;
        LayoutRects out;
    };
    // Input fields in order: tool bar shown and its height, status bar shown and its height,
    // width, height, splitter position. With both bars shown, the band is 348-26-22=300 high and
    // starts at y 26. The 2-pixel splitter sits at x 180, the tabs take 536-182=354, and the page
    // starts at 0,0 and is 20 shorter than the tabs.
    const Case cases[] = {
        // Both bars shown.
        {{true, 26, true, 22, 536, 348, 180},
         {{180, 26, 2, 300}, {0, 26, 180, 300}, {182, 26, 354, 300}, {0, 0, 354, 280}}},
        // Tool bar hidden: everything moves up to the top edge.
        {{false, 26, true, 22, 536, 348, 180},
         {{180, 0, 2, 326}, {0, 0, 180, 326}, {182, 0, 354, 326}, {0, 0, 354, 306}}},
        // Status bar hidden.
        {{true, 26, false, 22, 536, 348, 180},
         {{180, 26, 2, 322}, {0, 26, 180, 322}, {182, 26, 354, 322}, {0, 0, 354, 302}}},
        // Splitter at the left edge: the tree view has no width.
        {{true, 26, true, 22, 536, 348, 0},
         {{0, 26, 2, 300}, {0, 26, 0, 300}, {2, 26, 534, 300}, {0, 0, 534, 280}}},
        // Splitter beyond the right edge: the arithmetic runs on, the window clips.
        {{true, 26, true, 22, 300, 348, 400},
         {{400, 26, 2, 300}, {0, 26, 400, 300}, {402, 26, -102, 300}, {0, 0, -102, 280}}},
    };
    for (const Case& c : cases) {
        const LayoutRects r = computeLayout(c.in);
        EXPECT_EQ(r.splitter, c.out.splitter);
        EXPECT_EQ(r.tree, c.out.tree);
        EXPECT_EQ(r.tabs, c.out.tabs);
        EXPECT_EQ(r.page, c.out.page);
    }
}

class LayoutSettingsTest : public ::testing::Test {
protected:
    // dir is declared before settings, so the directory already exists when settings is built on
    // its path.
    LayoutSettingsTest() : settings(dir / "Codelark.ini") {
        form.splitterLeft = 180;
        form.window = {50, 50, 552, 387};
    }
    void set(const std::string& key, std::string_view value) {
        settings.writeSetting(keys::layoutSection(), key, value);
    }
    std::string get(const std::string& key) const {
        return settings.readSetting(keys::layoutSection(), key, "missing");
    }
    std::string fileText() const {
        std::ifstream in(dir / "Codelark.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testing::TempDir dir;
    SettingsFile settings;
    LayoutState form;
};

// With nothing stored, the result matches the form field for field.
TEST_F(LayoutSettingsTest, NoFileKeepsTheForm) {
    const LayoutState l = restoreLayout(settings, form, false);
    EXPECT_TRUE(l.toolBarShown);
    EXPECT_TRUE(l.statusBarShown);
    EXPECT_FALSE(l.keptOnTop);
    EXPECT_EQ(l.splitterLeft, 180);
    EXPECT_EQ(l.windowState, kNormal);
    EXPECT_EQ(l.window, form.window);
}

TEST_F(LayoutSettingsTest, BarsHideOnlyForFalseAndOnTopHoldsOnlyForTrue) {
    struct Case {
        std::string value;
        bool barsShown;
        bool onTop;
    };
    // Only the exact stored gb("假") hides a bar, and only gb("真") turns on keep-on-top. "0", empty
    // text and a longer word that begins with gb("假") all leave the defaults.
    const Case cases[] = {{gb("假"), false, false},
                          {gb("真"), true, true},
                          {"0", true, false},
                          {"", true, false},
                          {gb("假的"), true, false}};
    for (const Case& c : cases) {
        set(keys::toolBar(), c.value);
        set(keys::statusBar(), c.value);
        set(keys::keepOnTop(), c.value);
        const LayoutState l = restoreLayout(settings, form, false);
        EXPECT_EQ(l.toolBarShown, c.barsShown) << testing::utf8(c.value);
        EXPECT_EQ(l.statusBarShown, c.barsShown) << testing::utf8(c.value);
        EXPECT_EQ(l.keptOnTop, c.onTop) << testing::utf8(c.value);
    }
}

TEST_F(LayoutSettingsTest, SplitterTakesValuesAboveMinusOne) {
    // Reading truncates toward zero ("250.9" gives 250, "-0.5" gives 0), and "abc" reads as 0 and
    // is kept. Empty text, -1, -5 and "-0.99999999" fall back to the form's 180.
    const std::pair<std::string, int> cases[] = {
        {"-5", 180}, {"0", 0},  {"250", 250}, {"250.9", 250},       {"-0.5", 0},
        {"-1", 180}, {"", 180}, {"abc", 0},   {"-0.99999999", 180},
    };
    for (const auto& [value, expected] : cases) {
        set(keys::splitterLeft(), value);
        EXPECT_EQ(restoreLayout(settings, form, false).splitterLeft, expected) << value;
    }
}

TEST_F(LayoutSettingsTest, MaximisedSkipsThePositionKeys) {
    set(keys::windowState(), "3");
    set(keys::left(), "10");
    set(keys::width(), "900");
    // State 3 is maximised, and then left and width are not applied: the window stays the form's.
    // A value just above 3 still counts as maximised.
    LayoutState l = restoreLayout(settings, form, false);
    EXPECT_EQ(l.windowState, kMaximised);
    EXPECT_EQ(l.window, form.window);

    set(keys::windowState(), "3.00000001");
    EXPECT_EQ(restoreLayout(settings, form, false).windowState, kMaximised);
}

TEST_F(LayoutSettingsTest, OtherStatesMoveTheWindowInTheNormalState) {
    set(keys::left(), "10");
    set(keys::top(), "20.7");
    set(keys::width(), "900");
    // Any state other than 3, including "3.5" and empty text, restores as normal and applies the
    // stored position; "20.7" for top becomes 20.
    for (const char* state : {"2", "0", "1", "3.5", ""}) {
        set(keys::windowState(), state);
        const LayoutState l = restoreLayout(settings, form, false);
        EXPECT_EQ(l.windowState, kNormal) << state;
        // "高度" is missing: the window keeps its height.
        EXPECT_EQ(l.window, (Rect{10, 20, 900, 387})) << state;
    }
}

// With the Ctrl flag true, every stored value is ignored and the form's layout comes back.
TEST_F(LayoutSettingsTest, CtrlHeldKeepsTheFormWhateverIsStored) {
    set(keys::toolBar(), gb("假"));
    set(keys::statusBar(), gb("假"));
    set(keys::keepOnTop(), gb("真"));
    set(keys::splitterLeft(), "7");
    set(keys::windowState(), "3");
    const LayoutState l = restoreLayout(settings, form, true);
    EXPECT_TRUE(l.toolBarShown);
    EXPECT_TRUE(l.statusBarShown);
    EXPECT_FALSE(l.keptOnTop);
    EXPECT_EQ(l.splitterLeft, 180);
    EXPECT_EQ(l.windowState, kNormal);
    EXPECT_EQ(l.window, form.window);
}

TEST_F(LayoutSettingsTest, SaveWritesTheKeysInOrderWithTheirForms) {
    LayoutState l = form;
    l.toolBarShown = false;
    l.keptOnTop = true;
    l.splitterLeft = -3;
    // The expected text is the whole file: a section header and nine keys in a fixed order, CRLF
    // line ends, the booleans as their stored words, the splitter's -3 written as given, and the
    // normal state as 0.
    saveLayout(settings, l);
    const std::string expected =
        gb("[布局]\r\n工具栏=假\r\n状态栏=真\r\n保持前端=真\r\n"
           "分隔条左边=-3\r\n位置=0\r\n左边=50\r\n顶边=50\r\n"
           "宽度=552\r\n高度=387\r\n");
    EXPECT_EQ(fileText(), expected);
}

TEST_F(LayoutSettingsTest, MaximisedOrMinimisedKeepThePositionOfTheLastNormalClose) {
    // This first save, in the normal state, writes the position that the maximised and minimised
    // saves below must leave alone. Only the state key changes, even though each of those saves
    // carries a 1920 by 1080 window.
    saveLayout(settings, form);
    for (int state : {kMaximised, kMinimised}) {
        LayoutState l = form;
        l.windowState = state;
        l.window = {0, 0, 1920, 1080};
        saveLayout(settings, l);
        EXPECT_EQ(get(keys::windowState()), std::to_string(state));
        EXPECT_EQ(get(keys::left()), "50");
        EXPECT_EQ(get(keys::width()), "552");
        EXPECT_EQ(get(keys::height()), "387");
    }
}

TEST_F(LayoutSettingsTest, SavedLayoutComesBack) {
    LayoutState l;
    l.toolBarShown = false;
    l.statusBarShown = false;
    l.keptOnTop = true;
    l.splitterLeft = 0;
    // kCentred is saved, but only the bars, keep-on-top, splitter and window are compared; the
    // negative left edge -8 survives the round trip.
    l.windowState = kCentred;
    l.window = {-8, 30, 800, 600};
    saveLayout(settings, l);
    const LayoutState back = restoreLayout(settings, form, false);
    EXPECT_FALSE(back.toolBarShown);
    EXPECT_FALSE(back.statusBarShown);
    EXPECT_TRUE(back.keptOnTop);
    EXPECT_EQ(back.splitterLeft, 0);
    EXPECT_EQ(back.window, l.window);
}

TEST_F(LayoutSettingsTest, HostileSettingsGiveAUsableWindowOnTheScreen) {
    const Rect screen{0, 0, 1280, 1000};  // the free area, a panel below it
    struct Case {
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        const char* splitter;
        Rect expected;
        int expectedSplitter;
    };
    const Case cases[] = {
        // A window wholly on the screen keeps its place and size.
        {"100", "80", "800", "600", "200", {100, 80, 800, 600}, 200},
        // More than a third on the screen, at either side: kept.
        {"-500", "100", "800", "600", "200", {-500, 100, 800, 600}, 200},
        {"900", "700", "800", "600", "200", {900, 700, 800, 600}, 200},
        // Not numbers, zero, NaN and negative sizes: the form's size, and the form's tree view.
        {"abc", "abc", "abc", "abc", "abc", {0, 0, 552, 387}, 180},
        {"0", "0", "0", "0", "0", {0, 0, 552, 387}, 180},
        {"nan", "nan", "nan", "NaN", "nan", {0, 0, 552, 387}, 180},
        // A tree view too narrow to see: the form's; the narrowest one worth keeping is kept.
        {"100", "80", "800", "600", "1", {100, 80, 800, 600}, 180},
        {"100", "80", "800", "600", "39.9", {100, 80, 800, 600}, 180},
        {"100", "80", "800", "600", "40", {100, 80, 800, 600}, 40},
        {"100", "80", "800", "600", "", {100, 80, 800, 600}, 180},
        {"10", "10", "-640", "-480", "-5", {10, 10, 552, 387}, 180},
        {"10", "10", "1", "1", "180", {10, 10, 552, 387}, 180},
        // Off the screen: moved onto it.
        {"-3000", "-3000", "800", "600", "200", {0, 0, 800, 600}, 200},
        {"-700", "50", "800", "600", "200", {0, 50, 800, 600}, 200},
        {"99999999", "99999999", "800", "600", "200", {480, 400, 800, 600}, 200},
        {"1e308", "-1e308", "800", "600", "200", {480, 0, 800, 600}, 200},
        // Larger than the screen: the screen's size; the splitter stays inside the window.
        {"0", "0", "99999999", "99999999", "99999999", {0, 0, 1280, 1000}, 1160},
        {"50", "50", "552", "387", "99999999", {50, 50, 552, 387}, 432},
        {"50", "50", "552", "387", "-2147483648", {50, 50, 552, 387}, 180},
    };
    for (const Case& c : cases) {
        set(keys::left(), c.left);
        set(keys::top(), c.top);
        set(keys::width(), c.width);
        set(keys::height(), c.height);
        set(keys::splitterLeft(), c.splitter);
        // restoreLayout runs first and fitToScreen repairs its result, so "abc" for the splitter
        // reads as 0 and is then replaced by the form's 180, since anything under 40 is too
        // narrow. An off-screen window is pulled to the nearest edge: left 99999999 with width 800
        // lands at 1280-800=480, and top lands at 1000-600=400. The splitter is capped at the
        // window's width less 120: 1280-120=1160 on the full screen, and 552-120=432 in the
        // form-sized window.
        const LayoutState l = fitToScreen(restoreLayout(settings, form, false), form, screen);
        EXPECT_EQ(l.window, c.expected)
            << c.left << " " << c.top << " " << c.width << " " << c.height;
        EXPECT_EQ(l.splitterLeft, c.expectedSplitter) << c.splitter;
    }

    // Maximised: the splitter is kept inside the screen's width.
    set(keys::windowState(), "3");
    set(keys::splitterLeft(), "5000");
    const LayoutState maximised = fitToScreen(restoreLayout(settings, form, false), form, screen);
    EXPECT_EQ(maximised.windowState, kMaximised);
    // When maximised, the cap uses the screen's width instead: 1280-120=1160.
    EXPECT_EQ(maximised.splitterLeft, 1160);

    // A screen smaller than the least useful window: the window is as large as the screen.
    const LayoutState tiny = fitToScreen(form, form, {0, 0, 300, 200});
    // The 552 by 387 form cannot fit a 300 by 200 screen, so its size drops to the screen's while
    // left and top stay at 50.
    EXPECT_EQ(tiny.window, (Rect{50, 50, 300, 200}));
}

}  // namespace
}  // namespace codelark::app

/*
 * Checks the pure geometry of the text input window, with no widgets. measureText estimates text
 * as 6 per byte wide and 12 per line tall, splitting only at CR LF and wrapping at a given width.
 * layoutTextInput places the prompt, input area and buttons for a client size and a prompt, and
 * initialClientSize picks the first client size. The dialog test checks the same numbers on a real
 * window.
 */
#include "dialogs/text_input_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/gb.h"

namespace codelark::dialogs {
namespace {

using testing::gb;

// One measureText case: the text, the wrap width and flag, and the width and height expected back.
struct MeasureCase {
    const char* name;
    std::string text;
    int wrapWidth;
    bool wrap;
    int width;
    int height;
};

class MeasureTextTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTextTest, EstimatesSize) {
    const MeasureCase& c = GetParam();
    const TextSize size = measureText(c.text, c.wrapWidth, c.wrap);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
}

// Worked values: 100 bytes are 600 wide, so at 466 they wrap to two lines of 12. Twenty bytes at a
// width of 60 are 120, exactly two lines of ten, and 21 bytes need three. Fifteen x then five y
// give 2 + 1 lines, 36 high. ab CR LF counts an empty second line, and a lone LF does not split.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureTextTest,
    ::testing::Values(
        MeasureCase{"Empty", "", 466, true, 0, 12},
        MeasureCase{"TenAscii", "abcdefghij", 466, true, 60, 12},
        MeasureCase{"ChineseCountsTwelve", gb("中文"), 466, true, 24, 12},
        MeasureCase{"LongLineWraps", std::string(100, 'x'), 466, true, 466, 24},
        MeasureCase{"LongLineWithoutWrap", std::string(100, 'x'), 466, false, 600, 12},
        MeasureCase{"ExactMultipleTakesNoExtraLine", std::string(20, 'x'), 60, true, 60, 24},
        MeasureCase{"OneByteOverTakesAnother", std::string(21, 'x'), 60, true, 60, 36},
        MeasureCase{"CrLfSplits", "ab\r\ncdef", 466, true, 24, 24},
        MeasureCase{"TrailingCrLfAddsEmptyLine", "ab\r\n", 466, true, 12, 24},
        MeasureCase{"LoneLfDoesNotSplit", "ab\ncd", 466, true, 30, 12},
        MeasureCase{"EachLineWrapsOnItsOwn", std::string(15, 'x') + "\r\n" + std::string(5, 'y'),
                    60, true, 60, 36},
        // No width to wrap at: measured unwrapped rather than looping for ever.
        MeasureCase{"ZeroWrapWidth", std::string(100, 'x'), 0, true, 600, 12},
        MeasureCase{"NegativeWrapWidth", std::string(100, 'x'), -20, true, 600, 12}),
    [](const auto& param) { return std::string(param.param.name); });

// With no prompt the input area starts 7 down and ends at 272, which is 306 minus the 34-high
// button bar.
TEST(LayoutTextInputTest, EmptyPromptHidesPromptAndStartsInputAtSeven) {
    const TextInputGeometry g = layoutTextInput({}, 476, 306, "");
    EXPECT_FALSE(g.promptVisible);
    EXPECT_EQ(g.inputArea.y, 7);
    EXPECT_EQ(g.inputArea.height, 272 - 7);
}

struct PromptCase {
    const char* name;
    std::string prompt;
    int promptHeight;
    int inputTop;
};

class LayoutPromptTest : public ::testing::TestWithParam<PromptCase> {};

// A client 476 wide gives the prompt area its designed 466 pixels.
TEST_P(LayoutPromptTest, PromptHeightAndInputTop) {
    const PromptCase& c = GetParam();
    const TextInputGeometry g = layoutTextInput({}, 476, 306, c.prompt);
    EXPECT_EQ(g.promptArea.width, 466);
    EXPECT_TRUE(g.promptVisible);
    EXPECT_EQ(g.promptArea.height, c.promptHeight);
    EXPECT_EQ(g.inputArea.y, c.inputTop);
    EXPECT_EQ(g.inputArea.height, 272 - c.inputTop);
}

// The input top is the prompt height plus 11: 12 + 11 = 23 for one line, and 24 + 11 = 35 for two
// lines, whether they come from wrapping 600 at 466 or from a CR LF.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutPromptTest,
                         ::testing::Values(PromptCase{"TenAscii", "abcdefghij", 12, 23},
                                           PromptCase{"SixHundredPixels", std::string(100, 'x'), 24,
                                                      35},
                                           PromptCase{"TwoLines", "a\r\nb", 24, 35}),
                         [](const auto& param) { return std::string(param.param.name); });

// At 600 by 400 the prompt and input areas are 600 - 10 wide and the bar sits at 400 - 34 = 366.
// Cancel is at 590 - 88 = 502 and confirm at 502 - 5 - 90 = 407, following the right edge, while
// open and save keep their places from the left.
TEST(LayoutTextInputTest, ButtonsFollowTheRightAndBottomEdges) {
    const TextInputGeometry g = layoutTextInput({}, 600, 400, "p");
    EXPECT_EQ(g.promptArea.width, 590);
    EXPECT_EQ(g.inputArea.width, 590);
    EXPECT_EQ((Rect{5, 366, 590, 34}), g.buttonBar);
    EXPECT_EQ(g.cancelButton, (Rect{502, 5, 88, 25}));
    EXPECT_EQ(g.confirmButton, (Rect{407, 5, 90, 25}));
    EXPECT_EQ(g.openButton, (Rect{0, 5, 75, 25}));
    EXPECT_EQ(g.saveButton, (Rect{83, 5, 96, 25}));
}

// Zero, tiny and negative widths with a 5000-byte prompt must still return, with no negative width
// or height and a prompt height above 0.
TEST(LayoutTextInputTest, WindowWithoutRoomStillLaysOut) {
    for (const int width : {0, 5, 10, 11, -100}) {
        const TextInputGeometry g = layoutTextInput({}, width, 0, std::string(5000, 'x'));
        EXPECT_GE(g.promptArea.width, 0);
        EXPECT_GE(g.inputArea.height, 0);
        EXPECT_GT(g.promptArea.height, 0);
    }
}

// Content sizes of 0 mean no size was asked, so the designed client size comes back.
TEST(InitialClientSizeTest, DesignedSizeWhenNoContentSizeIsAsked) {
    const TextSize size = initialClientSize("prompt", 0, 0);
    EXPECT_EQ(size.width, kTextInputClientWidth);
    EXPECT_EQ(size.height, kTextInputClientHeight);
}

// Height is the prompt height, plus the content height, plus the 34 bar, plus 10 of margins; width
// is the content width plus 10. At 100 wide the 600-pixel prompt takes six lines, 72 high.
TEST(InitialClientSizeTest, ContentSizeAddsPromptBarAndMargins) {
    // 100 bytes are 600 pixels: two lines at 300 as at 466, six at 100.
    const TextSize wide = initialClientSize(std::string(100, 'x'), 300, 200);
    EXPECT_EQ(wide.width, 310);
    EXPECT_EQ(wide.height, 24 + 200 + 34 + 10);
    // Without a content width the prompt wraps at the prompt area's designed width.
    const TextSize designedWidth = initialClientSize(std::string(100, 'x'), 0, 200);
    EXPECT_EQ(designedWidth.width, kTextInputClientWidth);
    EXPECT_EQ(designedWidth.height, 24 + 200 + 34 + 10);
    const TextSize narrow = initialClientSize(std::string(100, 'x'), 100, 50);
    EXPECT_EQ(narrow.height, 72 + 50 + 34 + 10);
}

}  // namespace
}  // namespace codelark::dialogs

#pragma once
// The text input window's measuring and layout arithmetic, free of any widget: the prompt's size
// is estimated from its byte length (6 pixels a byte, 12 a line) and the controls follow the
// window's client area.

#include <string_view>

namespace codelark::dialogs {

struct TextSize {
    int width = 0;
    int height = 0;
};

/// Estimated size of a text split into lines at every CR LF. With `wrap`, a line wider than
/// `wrapWidth` takes as many lines as it needs; a non-positive wrap width measures without
/// wrapping, since there is no width to wrap at.
TextSize measureText(std::string_view text, int wrapWidth, bool wrap);

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

/// Places of the window's controls; the four buttons are relative to the button bar.
struct TextInputGeometry {
    Rect promptArea{5, 4, 466, 40};
    Rect inputArea{5, 50, 467, 222};
    Rect buttonBar{5, 272, 467, 34};
    Rect openButton{0, 5, 75, 25};
    Rect saveButton{83, 5, 96, 25};
    Rect confirmButton{282, 5, 90, 25};
    Rect cancelButton{379, 5, 88, 25};
    bool promptVisible = true;

    bool operator==(const TextInputGeometry&) const = default;
};

/// The window's client size in the designed window.
inline constexpr int kTextInputClientWidth = 484;
inline constexpr int kTextInputClientHeight = 342;

/// Fits the controls to a client area of the given size. Widths and heights that would come out
/// negative in a window smaller than its controls are kept at 0.
TextInputGeometry layoutTextInput(const TextInputGeometry& current, int clientWidth,
                                  int clientHeight, std::string_view prompt);

/// The client size the window opens with: the designed size, or the size that gives the content
/// `contentWidth` and `contentHeight` pixels when they are not 0.
TextSize initialClientSize(std::string_view prompt, int contentWidth, int contentHeight,
                           const TextInputGeometry& designed = {});

}  // namespace codelark::dialogs

/*
 * Estimates text sizes from byte counts and places the text input window's controls without
 * touching any widget. measureText counts CR LF lines, and wrapped lines when asked to.
 * layoutTextInput uses it to size the prompt, then fits the input area between the prompt and a
 * button bar pinned to the bottom of the client area. initialClientSize uses it to pick the
 * opening size.
 */
#include "dialogs/text_input_layout.h"

#include <algorithm>

#include "text/gb_text.h"

namespace codelark::dialogs {

namespace {

constexpr int kPixelsPerByte = 6;
constexpr int kLineHeight = 12;
constexpr int kMargin = 10;
constexpr int kGapBelowPrompt = 7;
constexpr int kButtonGap = 5;

}  // namespace

TextSize measureText(std::string_view source, int wrapWidth, bool wrap) {
    // Wrapping at no width could never end; such a window has nothing to show anyway.
    const bool wrapping = wrap && wrapWidth > 0;
    long long lines = 0;
    long long widest = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text::find(source, "\r\n", start);
        // The last segment runs to the end of the text. A text ending in CR LF therefore counts
        // one more empty line, and the empty text counts as one line.
        const std::size_t length = (end == text::npos ? source.size() : end) - start;
        const long long width = static_cast<long long>(length) * kPixelsPerByte;
        lines += 1;
        if (wrapping && width > wrapWidth) {
            // Example: a 100-byte line is 600 pixels wide; with wrapWidth 466, (600 - 1) / 466
            // adds 1, giving 2 lines, which is ceil(600 / 466).
            lines += (width - 1) / wrapWidth;  // ceil(width / wrapWidth) lines in all
        }
        widest = std::max(widest, width);
        if (end == text::npos) {
            break;
        }
        start = end + 2;
    }
    if (wrapping && widest > wrapWidth) {
        widest = wrapWidth;
    }
    // Clamped in long long before narrowing, since a long text's bytes times 6, or its lines times
    // 12, can exceed int.
    constexpr long long kMax = 0x7fffffff;
    return {static_cast<int>(std::min(widest, kMax)),
            static_cast<int>(std::min(lines * kLineHeight, kMax))};
}

TextInputGeometry layoutTextInput(const TextInputGeometry& current, int clientWidth,
                                  int clientHeight, std::string_view prompt) {
    TextInputGeometry g = current;
    const int width = std::max(0, clientWidth - kMargin);
    g.promptArea.width = width;
    g.inputArea.width = width;
    g.buttonBar.width = width;

    // The bar keeps its designed height. Example: client 484 by 342 gives width 474, bar y 342 -
    // 34 = 308, cancel x 474 - 88 = 386 and confirm x 386 - 5 - 90 = 291.
    g.buttonBar.y = clientHeight - g.buttonBar.height;
    g.cancelButton.x = g.buttonBar.width - g.cancelButton.width;
    g.confirmButton.x = g.cancelButton.x - kButtonGap - g.confirmButton.width;

    g.promptArea.height = measureText(prompt, g.promptArea.width, true).height;
    const int top =
        prompt.empty() ? kGapBelowPrompt : g.promptArea.y + g.promptArea.height + kGapBelowPrompt;
    g.inputArea.y = top;
    g.inputArea.height = std::max(0, g.buttonBar.y - top);
    g.promptVisible = !prompt.empty();
    return g;
}

TextSize initialClientSize(std::string_view prompt, int contentWidth, int contentHeight,
                           const TextInputGeometry& designed) {
    TextSize size{kTextInputClientWidth, kTextInputClientHeight};
    if (contentWidth != 0) {
        size.width = contentWidth + kMargin;
    }
    if (contentHeight != 0) {
        // The prompt wraps at the requested content width when one is given, else at the designed
        // prompt width.
        const int wrapWidth = contentWidth != 0 ? contentWidth : designed.promptArea.width;
        const int promptHeight = measureText(prompt, wrapWidth, true).height;
        size.height = promptHeight + contentHeight + designed.buttonBar.height + kMargin;
    }
    return size;
}

}  // namespace codelark::dialogs

/*
 * Keeps each part's text beside the view so that fitParts can size all three parts; showMessage
 * writes part 2 and then resizes.
 */
#include "library/status_bar.h"

namespace codelark {

void StatusBar::setText(int part, std::string_view text) {
    texts_.at(static_cast<std::size_t>(part)) = std::string(text);
    ui_.setStatusText(part, text);
}

void StatusBar::fitParts() {
    ui_.setStatusWidths({widthFor(texts_[0]), widthFor(texts_[1]), widthFor(texts_[2])});
}

void StatusBar::showMessage(std::string_view text) {
    setText(2, text);
    fitParts();
}

}  // namespace codelark

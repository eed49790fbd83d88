/*
 * Tracks one left-button drag of the bar: the press records where in the bar it was grabbed, each
 * move reports the new left edge through dragged(), and the release ends the drag.
 */
#include "app/splitter_handle.h"

#include <QMouseEvent>

namespace codelark::app {

SplitterHandle::SplitterHandle(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_MouseNoMask);
}

void SplitterHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        grabOffset_ = event->position().toPoint().x();
    }
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event) {
    if (grabOffset_ < 0 || parentWidget() == nullptr) {
        return;
    }
    // Example: grabbed at x 1 in the bar with the mouse at parent x 301, the left edge is 300;
    // moves with no drag (-1) are ignored above.
    const int x = mapToParent(event->position().toPoint()).x() - grabOffset_;
    // Keep the bar inside the window, so that it can always be dragged back.
    const int limit = std::max(0, parentWidget()->width() - width());
    emit dragged(std::clamp(x, 0, limit));
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        grabOffset_ = -1;
    }
}

}  // namespace codelark::app

#pragma once
// The splitter "分隔条": a 2-pixel vertical bar between the tree view and the tabs. Dragging it
// reports the new left edge; the window then lays itself out again.

#include <QWidget>

namespace codelark::app {

class SplitterHandle final : public QWidget {
    Q_OBJECT

public:
    explicit SplitterHandle(QWidget* parent = nullptr);

signals:
    /// The user dragged the bar; `left` is the new left edge in the parent's coordinates.
    void dragged(int left);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int grabOffset_ = -1;  // where in the bar the drag started; -1 when not dragging
};

}  // namespace codelark::app

#pragma once
// A label drawn as a hyperlink that reports a press of the left mouse button.

#include <QLabel>

namespace codelark::search {

class HyperlinkLabel final : public QLabel {
    Q_OBJECT

public:
    HyperlinkLabel(const QString& caption, QWidget* parent);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace codelark::search

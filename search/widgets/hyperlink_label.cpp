#include "search/widgets/hyperlink_label.h"

#include <QMouseEvent>

namespace codelark::search {

HyperlinkLabel::HyperlinkLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()));
    // The label itself reacts to the press; Qt's own link handling would wait for the release.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit pressed();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

}  // namespace codelark::search

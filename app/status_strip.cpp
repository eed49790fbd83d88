/*
 * Shows three sunken text parts in a row, with an icon before part 0's text, then a progress bar
 * that starts hidden, then a stretch. setText keeps the full text in values_ for text() and shows
 * a one-line copy, with the full text as its tooltip. setWidths fixes each part at the larger of
 * the width asked for and the width its current text needs. A text set after setWidths does not
 * resize its part. setProgress shows the bar and clearProgress hides and resets it.
 */
#include "app/status_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "app/image_list.h"

namespace codelark::app {

StatusStrip::StatusStrip(const ImageList& images, QWidget* parent)
    : QWidget(parent), images_(images) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(2);
    // Parts keep their widths when the window is narrower than they are: the strip then reaches
    // past the window's edge, which hides the last parts' ends, instead of squeezing the parts
    // over each other.
    row->setSizeConstraint(QLayout::SetMinimumSize);
    // Every part starts 30 pixels wide until setWidths runs.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        auto* inner = new QHBoxLayout(frame);
        inner->setContentsMargins(3, 0, 3, 0);
        inner->setSpacing(3);
        // Only part 0 gets the icon label, and setIcon draws into it.
        if (i == 0) {
            iconLabel_ = new QLabel(frame);
            iconLabel_->setFixedSize(ImageList::kSize, ImageList::kSize);
            inner->addWidget(iconLabel_);
        }
        texts_[i] = new QLabel(frame);
        texts_[i]->setTextFormat(Qt::PlainText);
        // Stretch 1 gives the text whatever room the fixed-size icon leaves.
        inner->addWidget(texts_[i], 1);
        frame->setFixedWidth(30);
        parts_[i] = frame;
        row->addWidget(frame);
    }
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setFixedWidth(160);
    progress_->setMaximumHeight(16);
    progress_->hide();
    row->addWidget(progress_);
    // The trailing stretch keeps the parts and the bar on the left when the strip is wider than
    // they need.
    row->addStretch(1);
}

void StatusStrip::setProgress(std::size_t done, std::size_t total) {
    // For example, done 3 of 8 gives 300 / 8 = 37. Done beyond the total is capped at 100. A total
    // of 0 counts as finished.
    const std::size_t share = total == 0 ? 100 : std::min<std::size_t>(100, done * 100 / total);
    progress_->setValue(static_cast<int>(share));
    progress_->show();
}

void StatusStrip::clearProgress() {
    progress_->hide();
    progress_->reset();
}

bool StatusStrip::progressShown() const {
    return !progress_->isHidden();
}

void StatusStrip::setText(int part, const QString& text) {
    // One line: a multi-line remark is shown with blanks for its line breaks.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // at() throws std::out_of_range for a part outside 0 to 2.
    texts_.at(static_cast<std::size_t>(part))->setText(line);
    texts_.at(static_cast<std::size_t>(part))->setToolTip(text);
    // The stored copy keeps its line breaks, so text() returns what was set.
    values_.at(static_cast<std::size_t>(part)) = text;
}

QString StatusStrip::text(int part) const {
    return values_.at(static_cast<std::size_t>(part));
}

void StatusStrip::setIcon(int image) {
    image_ = image;
    const QIcon icon = images_.icon(image);
    // A null icon clears the picture. Otherwise the pixmap is drawn at the screen's device pixel
    // ratio.
    iconLabel_->setPixmap(icon.isNull() ? QPixmap()
                                        : icon.pixmap(QSize(ImageList::kSize, ImageList::kSize),
                                                      devicePixelRatioF()));
}

void StatusStrip::setWidths(const std::array<int, 3>& widths) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // For example, asking for 40 when the text needs 55 gives 55.
        parts_[i]->setFixedWidth(std::max(widths[i], neededWidth(i)));
    }
}

int StatusStrip::neededWidth(std::size_t part) const {
    // The width given allows 6 pixels a byte; the font drawn may need more, and part 0 also
    // holds the icon.
    const QLabel* label = texts_.at(part);
    const QMargins inner = parts_.at(part)->layout()->contentsMargins();
    const auto* frame = static_cast<const QFrame*>(parts_.at(part));
    // The text's advance plus the 3-pixel margins on each side, the frame on both sides and 2
    // pixels of slack.
    int width = label->fontMetrics().horizontalAdvance(label->text()) + inner.left() +
                inner.right() + 2 * frame->frameWidth() + 2;
    if (part == 0) {
        // The icon's size plus the 3-pixel spacing between icon and text.
        width += ImageList::kSize + parts_.at(part)->layout()->spacing();
    }
    return width;
}

int StatusStrip::partWidth(int part) const {
    // setFixedWidth also sets the minimum width, so this returns the width last applied.
    return parts_.at(static_cast<std::size_t>(part))->minimumWidth();
}

QSize StatusStrip::sizeHint() const {
    // The strip is never shorter than 22 pixels.
    return {QWidget::sizeHint().width(), std::max(22, QWidget::sizeHint().height())};
}

}  // namespace codelark::app

/*
 * Paints each quick-find row itself: the style draws the item's background with its text and icon
 * removed, then the icon, the name and its grey folder path go on the first line and the detail on
 * the second. The spans to mark come from the model's NameHitRole and DetailHitRole as (start,
 * length) in QString units. sizeHint gives every row the same height that this layout needs.
 */
#include "app/quick_find_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "app/image_list.h"
#include "app/quick_find_model.h"

namespace codelark::app {

namespace {

constexpr int kMargin = 3;
// The marked span gets this background and is always drawn in black, whatever the row's colors.
const QColor kHitBackground(255, 224, 96);

// Draws `text` from `x` on the baseline `y`, with the span `hit` (start, length) on a marked
// background; returns the x after the text.
int drawMarked(QPainter* painter, int x, int y, const QString& text, QPoint hit,
               const QColor& color) {
    const QFontMetrics metrics = painter->fontMetrics();
    // Example: "abcdef" with hit (2, 3) splits into "ab", "cde" and "f"; a zero-length hit leaves
    // the middle part empty, so its width is 0 and nothing is filled.
    const QString parts[3] = {text.left(hit.x()), text.mid(hit.x(), hit.y()),
                              text.mid(hit.x() + hit.y())};
    for (int k = 0; k < 3; ++k) {
        const int width = metrics.horizontalAdvance(parts[k]);
        if (k == 1 && width > 0) {
            // The fill reaches from the top of the ascent over the full font height, so it covers
            // the marked glyphs.
            painter->fillRect(QRect(x, y - metrics.ascent(), width, metrics.height()),
                              kHitBackground);
            painter->setPen(Qt::black);
        } else {
            painter->setPen(color);
        }
        painter->drawText(x, y, parts[k]);
        x += width;
    }
    return x;
}

}  // namespace

void QuickFindDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Text and icon are cleared so the style draws only selection and hover states, and nothing is
    // drawn twice.
    background.text.clear();
    background.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter,
                                       option.widget);

    painter->save();
    // The clip keeps long names and paths from spilling into neighbouring rows.
    painter->setClipRect(option.rect);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QColor text = selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Text);
    // On a selected row the grey would be hard to read, so the path and the detail take the
    // highlighted text color.
    const QColor dim = selected ? text : QColor(128, 128, 128);
    const QFontMetrics metrics = painter->fontMetrics();
    const QRect r = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);

    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    icon.paint(painter, QRect(r.left(), r.top(), ImageList::kSize, ImageList::kSize));
    int x = r.left() + ImageList::kSize + kMargin;
    const int firstBaseline = r.top() + metrics.ascent();
    x = drawMarked(painter, x, firstBaseline, index.data(Qt::DisplayRole).toString(),
                   index.data(QuickFindModel::NameHitRole).toPoint(), text);
    const QString folder = index.data(QuickFindModel::FolderRole).toString();
    if (!folder.isEmpty()) {
        // The folder path follows the name after a gap of two margins and is never marked.
        drawMarked(painter, x + 2 * kMargin, firstBaseline, folder, {0, 0}, dim);
    }
    const QString detail = index.data(QuickFindModel::DetailRole).toString();
    if (!detail.isEmpty()) {
        // The detail starts under the name, one pixel below the first line's height.
        drawMarked(painter, r.left() + ImageList::kSize + kMargin,
                   firstBaseline + metrics.height() + 1, detail,
                   index.data(QuickFindModel::DetailHitRole).toPoint(), dim);
    }
    painter->restore();
}

// Example: a font height of 16 gives 2 * 16 + 1 + 2 * 3 = 39 pixels, the two lines of paint() plus
// its margins.
QSize QuickFindDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& /*index*/) const {
    // Every row alike, so that a long list needs no measuring.
    return {option.rect.width(), 2 * option.fontMetrics.height() + 1 + 2 * kMargin};
}

}  // namespace codelark::app

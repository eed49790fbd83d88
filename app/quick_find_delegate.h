#pragma once
// Draws a quick-find row in two lines: the icon, the name and its folder path (grey) above, the
// line of code or remark that holds the hit (or the name's pinyin) below; the hit is marked.

#include <QStyledItemDelegate>

namespace codelark::app {

class QuickFindDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace codelark::app

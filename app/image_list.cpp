/*
 * Builds the icon set from SVG files compiled into the program as resources. Each of the 32 icons
 * is rendered at 16 and 32 pixels, and the program icon at sizes from 16 to 256. An SVG that
 * cannot be read leaves a null icon.
 */
#include "app/image_list.h"

#include <QPainter>
#include <QSvgRenderer>

static void initIconResources() {
    // Q_INIT_RESOURCE has to be called outside any namespace, hence this file-level function; it
    // runs before the first ":/" path is read.
    Q_INIT_RESOURCE(codelark);
}

namespace codelark::app {

namespace {

QPixmap render(QSvgRenderer& svg, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

// Pixmaps for 1x and 2x drawn up front, so that both stay sharp whatever the icon engine does.
QIcon iconFrom(const QString& path, std::initializer_list<int> sizes) {
    QSvgRenderer svg(path);
    QIcon icon;
    if (!svg.isValid()) {
        return icon;
    }
    for (int size : sizes) {
        icon.addPixmap(render(svg, size));
    }
    return icon;
}

}  // namespace

ImageList::ImageList() {
    initIconResources();
    for (int i = 0; i < kCount; ++i) {
        icons_[static_cast<std::size_t>(i)] = iconFrom(
            QStringLiteral(":/icons/%1.svg").arg(i, 2, 10, QLatin1Char('0')), {kSize, kSize * 2});
    }
    programIcon_ = iconFrom(QStringLiteral(":/icons/app.svg"), {16, 24, 32, 48, 64, 128, 256});
}

QIcon ImageList::icon(int index) const {
    if (index < 0 || index >= kCount) {
        return {};
    }
    return icons_[static_cast<std::size_t>(index)];
}

}  // namespace codelark::app

/*
 * Shows the start-up copy's progress in a window of its own, together with the busy cursor.
 * setBusy pushes or pops the override cursor and starts the clock. showProgress shows the window
 * only after kShowProgressAfterMs and sets the bar. keepResponsive lets the window repaint, and
 * ignored close events keep it up until setBusy(false) hides it.
 */
#include "app/startup_progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/widgets/qt_text.h"
#include "text/gb_literal.h"

namespace codelark::app {

StartupProgressWindow::StartupProgressWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("启动副本进度"));
    // Not the main window's title: whoever waits for that window must not take this one.
    setWindowTitle(dialogs::toQString(GB("正在启动 Codelark")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* caption = new QLabel(dialogs::toQString(GB("正在制作数据库的启动副本，请稍候……")), this);
    column->addWidget(caption);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    column->addWidget(bar_);
    // The window is fixed at its size hint, at least 320 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window is centred in the primary screen's available area.
        move(screen->availableGeometry().center() - rect().center());
    }
}

StartupProgressWindow::~StartupProgressWindow() {
    // Destruction restores the cursor if the window is still busy.
    setBusy(false);
}

void StartupProgressWindow::setBusy(bool busy) {
    // Repeated calls change nothing, so each setOverrideCursor is matched by exactly one
    // restoreOverrideCursor.
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busySince_.start();
    } else {
        QApplication::restoreOverrideCursor();
        hide();
    }
}

void StartupProgressWindow::keepResponsive() {
    // Nothing here takes input: the window only has to paint and answer the window system.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StartupProgressWindow::showProgress(std::size_t done, std::size_t total) {
    // Until kShowProgressAfterMs has passed since setBusy(true), or when the window is not busy,
    // nothing is shown, so a quick copy never brings up the window.
    if (!busy_ || busySince_.elapsed() < kShowProgressAfterMs) {
        return;
    }
    // A total of 0 counts as finished. For example, 3 of 4 gives 75, and a done value above total
    // is capped at 100.
    const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
    bar_->setValue(static_cast<int>(std::min(1.0, share) * 100.0));
    // The first report that passes the delay shows the window and raises it.
    if (isHidden()) {
        show();
        raise();
    }
}

void StartupProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

int StartupProgressWindow::shownShare() const {
    return bar_->value();
}

}  // namespace codelark::app

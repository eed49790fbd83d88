// MainWindow's layout: placing the controls on every resize, the view switches, and the layout
// restored at start and saved at close.

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

#include "app/code_tree_view.h"
#include "app/command_menus.h"
#include "app/main_window.h"
#include "app/splitter_handle.h"
#include "app/startup/app_session.h"
#include "app/status_strip.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace {

QRect toQRect(const Rect& r) {
    return {r.left, r.top, std::max(0, r.width), std::max(0, r.height)};
}

bool ctrlHeldNow() {
    // Asked twice; the second answer counts, so a press between the two counts too.
    QGuiApplication::queryKeyboardModifiers();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

}  // namespace

LayoutState MainWindow::layoutState() const {
    LayoutState l;
    l.toolBarShown = toolBarShown_;
    l.statusBarShown = statusBarShown_;
    l.keptOnTop = keptOnTop_;
    l.splitterLeft = splitterLeft_;
    const Qt::WindowStates state = windowState();
    l.windowState = (state & Qt::WindowMinimized)   ? kMinimised
                    : (state & Qt::WindowMaximized) ? kMaximised
                                                    : kNormal;
    const QRect frame = frameGeometry();
    l.window = {frame.x(), frame.y(), frame.width(), frame.height()};
    return l;
}

void MainWindow::setToolBarShown(bool shown) {
    toolBarShown_ = shown;
    menus_->action(CommandId::ToggleToolBar)->setChecked(shown);
    runLayout();
}

void MainWindow::setStatusBarShown(bool shown) {
    statusBarShown_ = shown;
    menus_->action(CommandId::ToggleStatusBar)->setChecked(shown);
    runLayout();
}

void MainWindow::setKeptOnTop(bool onTop) {
    keptOnTop_ = onTop;
    menus_->action(CommandId::KeepOnTop)->setChecked(onTop);
    toolBar_->setKeepOnTopPressed(onTop);
    if (((windowFlags() & Qt::WindowStaysOnTopHint) != 0) == onTop) {
        return;
    }
    // Changing a window's flags hides it and builds a new native window, which forgets being
    // maximised and its place: a shown window is shown again as it was.
    const bool visible = isVisible();
    const Qt::WindowStates state = windowState() & ~Qt::WindowActive;
    const QRect normal = normalGeometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        setWindowState(Qt::WindowNoState);
        if (normal.isValid()) {
            setGeometry(normal);
        }
        setWindowState(state);
        show();
    }
}

void MainWindow::openDirectory(const std::filesystem::path& directory) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdU16String(directory.u16string())));
}

std::filesystem::path MainWindow::pickDirectory(std::string_view title,
                                                const std::filesystem::path& start) {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QString::fromStdU16String(text::toUtf16(title)),
                                          QString::fromStdU16String(start.u16string()));
    return chosen.isEmpty() ? std::filesystem::path()
                            : std::filesystem::path(chosen.toStdU16String());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    runLayout();
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager tells the frame's size only once the window is shown: the outer size
    // asked for is applied again then, once.
    if (pendingOuter_ && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Show) &&
        frameGeometry().size() != size() && (windowState() & ~Qt::WindowActive) == 0) {
        const Rect outer = *pendingOuter_;
        pendingOuter_.reset();
        setOuterGeometry(outer);
        pendingOuter_.reset();
    }
    return handled;
}

void MainWindow::setOuterGeometry(const Rect& outer) {
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int extraWidth = frame.width() - inner.width();
    const int extraHeight = frame.height() - inner.height();
    move(outer.left, outer.top);
    resize(std::max(1, outer.width - extraWidth), std::max(1, outer.height - extraHeight));
    if (extraWidth == 0 && extraHeight == 0) {
        pendingOuter_ = outer;
    }
}

void MainWindow::runLayout() {
    if (toolBar_ == nullptr || status_ == nullptr) {
        return;
    }
    LayoutInput in;
    in.toolBarShown = toolBarShown_;
    in.toolBarHeight = toolBar_->sizeHint().height();
    in.statusBarShown = statusBarShown_;
    in.statusBarHeight = status_->sizeHint().height();
    in.clientWidth = width();
    in.clientHeight = height();
    in.splitterLeft = splitterLeft_;

    toolBar_->setVisible(toolBarShown_);
    toolBar_->setGeometry(0, 0, in.clientWidth, in.toolBarHeight);
    status_->setVisible(statusBarShown_);
    status_->setGeometry(0, in.clientHeight - in.statusBarHeight, in.clientWidth,
                         in.statusBarHeight);

    const LayoutRects r = computeLayout(in);
    splitter_->setGeometry(toQRect(r.splitter));
    tree_->setGeometry(toQRect(r.tree));
    // The pages fill the tab control's page area, whatever height its tab strip has.
    tabs_->setGeometry(toQRect(r.tabs));
}

void MainWindow::restoreLayout() {
    LayoutState current = layoutState();
    if (pendingOuter_) {
        current.window = *pendingOuter_;
    }
    const bool ctrl = options_.ctrlHeld ? options_.ctrlHeld() : ctrlHeldNow();
    LayoutState l = app::restoreLayout(session_->settings(), current, ctrl);
    // Settings from another screen, or made up, must still give a window that can be used.
    const QRect wanted(l.window.left, l.window.top, std::max(1, l.window.width),
                       std::max(1, l.window.height));
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    screen = screen != nullptr ? screen : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect free = screen->availableGeometry();
        l = fitToScreen(l, current, {free.x(), free.y(), free.width(), free.height()});
    }

    setToolBarShown(l.toolBarShown);
    setStatusBarShown(l.statusBarShown);
    setKeptOnTop(l.keptOnTop);
    splitterLeft_ = l.splitterLeft;
    if (l.windowState == kMaximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (!(l.window == current.window)) {
        setOuterGeometry(l.window);
    }
    runLayout();
}

}  // namespace codelark::app

// MainWindow stopping: a long command stopped with Esc, and the window closed on the system's
// request (a stop signal, the end of the desktop session) as soon as no command is in progress.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include "app/main_window.h"

namespace codelark::app {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

void MainWindow::setStoppable(bool stoppable) {
    if (stoppable) {
        if (stoppable_++ == 0) {
            stopRequested_ = closeRequested_;
            qApp->installEventFilter(this);
        }
    } else if (stoppable_ > 0 && --stoppable_ == 0) {
        qApp->removeEventFilter(this);
        stopRequested_ = false;
    }
}

bool MainWindow::stopRequested() {
    return stopRequested_ || closeRequested_;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // While a stoppable command runs, the keys are read only for Esc; nothing else the user does
    // may start a second command in the middle of the first.
    if (stoppable_ > 0 && isUserInput(event->type())) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopRequested_ = true;
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::commandInProgress() const {
    // A nested event loop is a question or a dialog waiting for the user, inside some command.
    return commandOwnsLibrary() || busy_ > 0 || QThread::currentThread()->loopLevel() > 1;
}

void MainWindow::cancelOpenDialogs() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w == this || !w->isVisible()) {
            continue;
        }
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->reject();
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
        }
    }
}

void MainWindow::closeWhenIdle() {
    closeRequested_ = true;
    cancelOpenDialogs();
    if (closeTimer_ == nullptr) {
        closeTimer_ = new QTimer(this);
        closeTimer_->setInterval(20);
        connect(closeTimer_, &QTimer::timeout, this, [this] {
            if (commandInProgress()) {
                cancelOpenDialogs();  // one that opened since
                return;
            }
            closeTimer_->stop();
            close();
        });
    }
    closeTimer_->start();
}

void MainWindow::closeDownNow() {
    runClosingSequence();
}

}  // namespace codelark::app

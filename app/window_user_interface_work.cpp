// WindowUserInterface during long work: the busy cursor and the share done, keeping the window
// answering, and stopping a stoppable command with Esc.

#include <QApplication>
#include <QKeyEvent>

#include "app/status_strip.h"
#include "app/window_user_interface.h"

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

void WindowUserInterface::keepResponsive() {
    // The running command owns the library: no idle work in between.
    ++keepingResponsive_;
    // A stoppable command reads the keys for Esc; its event filter drops the rest.
    QCoreApplication::processEvents(stoppable_ > 0 ? QEventLoop::AllEvents
                                                   : QEventLoop::ExcludeUserInputEvents);
    --keepingResponsive_;
}

void WindowUserInterface::setBusy(bool busy) {
    if (busy) {
        if (busy_++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            busySince_.start();
        }
    } else if (busy_ > 0 && --busy_ == 0) {
        QApplication::restoreOverrideCursor();
        widgets_.status->clearProgress();
    }
}

void WindowUserInterface::showProgress(std::size_t done, std::size_t total) {
    if (busy_ > 0 && busySince_.elapsed() >= kShowProgressAfterMs) {
        widgets_.status->setProgress(done, total);
    }
}

void WindowUserInterface::setStoppable(bool stoppable) {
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

bool WindowUserInterface::stopRequested() {
    return stopRequested_ || closeRequested_;
}

bool WindowUserInterface::eventFilter(QObject* watched, QEvent* event) {
    // While a stoppable command runs, the keys are read only for Esc; nothing else the user does
    // may start a second command in the middle of the first.
    if (stoppable_ > 0 && isUserInput(event->type())) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopRequested_ = true;
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace codelark::app

// MainWindow closed on the system's request (a stop signal, the end of the desktop session) as
// soon as no command is in progress. Open dialogs end first, with no question asked: the text
// input window keeps its text as on confirm, every other dialog ends as on cancel.

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include "app/main_window.h"
#include "dialogs/widgets/text_input_dialog.h"

namespace codelark::app {

bool MainWindow::commandInProgress() const {
    // A nested event loop is a question or a dialog waiting for the user, inside some command.
    return commandOwnsLibrary() || ui_->isBusy() || QThread::currentThread()->loopLevel() > 1;
}

void MainWindow::cancelOpenDialogs() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w == this || !w->isVisible()) {
            continue;
        }
        if (auto* input = qobject_cast<dialogs::TextInputDialog*>(w)) {
            // A typed remark is the user's work: kept, as a logout must not lose it.
            input->endForClosingProgram();
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->reject();
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
        }
    }
}

void MainWindow::closeWhenIdle() {
    ui_->requestClose();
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

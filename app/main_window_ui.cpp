// MainWindow as the program's UserInterface: message boxes, status bar, clipboard, text view,
// label editing, tabs and the busy cursor. Texts cross here between GB18030 with CR LF and the
// widgets' UTF-16 with LF.

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QMessageBox>
#include <QTabWidget>
#include <utility>

#include "app/code_editor.h"
#include "app/code_tree_view.h"
#include "app/main_window.h"
#include "app/status_strip.h"
#include "dialogs/widgets/qt_text.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace {

QString fromProgramText(std::string_view gb) {
    return dialogs::toQString(text::toLf(gb));
}

// Texts of this many characters take long enough to convert to keep the window answering.
constexpr qsizetype kLongText = 1 << 20;

std::string toProgramText(const QString& s) {
    return text::toCrlf(dialogs::fromQString(s));
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

}  // namespace

Answer MainWindow::ask(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    // The program is on its way out: nobody is there to answer.
    if (closeRequested_) {
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    if (options_.messageBox) {
        return options_.messageBox(text, buttons, icon);
    }
    QMessageBox box(boxIcon(icon), dialogs::toQString(GB("信息：")), fromProgramText(text),
                    boxButtons(buttons), nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(windowIcon());
    // A short text makes a narrow box, and the window manager cuts its title down to "信…":
    // room for the title beside the frame's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        constexpr int kFrameControls = 160;
        const int titleWidth =
            QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) +
            kFrameControls;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (keptOnTop_) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    return answerOf(box.exec());
}

void MainWindow::showMessage(std::string_view text, MessageIcon icon) {
    ask(text, MessageButtons::Ok, icon);
}

void MainWindow::setStatusText(int part, std::string_view text) {
    status_->setText(part, dialogs::toQString(text));
}

void MainWindow::setStatusIcon(int image) {
    status_->setIcon(image);
}

void MainWindow::setStatusWidths(const std::array<int, 3>& widths) {
    status_->setWidths(widths);
}

std::string MainWindow::clipboardText() {
    const QString text = QApplication::clipboard()->text();
    // A long text took a while to come over; converting it takes another.
    if (text.size() > kLongText) {
        keepResponsive();
    }
    return toProgramText(text);
}

void MainWindow::setClipboardText(std::string_view text) {
    // The IDE reads CR LF line ends; the stored text goes out as it is kept.
    QApplication::clipboard()->setText(dialogs::toQString(text::toCrlf(text)));
}

std::string MainWindow::codeText() {
    return editor_->codeText();
}

void MainWindow::setCodeText(std::string text) {
    ++fillingEditor_;
    editor_->setCodeText(std::move(text));
    --fillingEditor_;
}

void MainWindow::showCodeSpan(std::size_t offset, std::size_t length) {
    editor_->selectCodeBytes(offset, length);
}

void MainWindow::setLabelEditingEnabled(bool enabled) {
    tree_->setLabelEditingEnabled(enabled);
}

void MainWindow::startLabelEdit(int itemIndex) {
    tree_->startLabelEdit(itemIndex);
}

void MainWindow::focusTree() {
    tree_->setFocus();
}

void MainWindow::setCurrentTab(int tab) {
    ++settingTab_;
    tabs_->setCurrentIndex(tab);
    --settingTab_;
}

void MainWindow::keepResponsive() {
    // The running command owns the library: no idle work in between.
    ++keepingResponsive_;
    // A stoppable command reads the keys for Esc; its event filter drops the rest.
    QCoreApplication::processEvents(stoppable_ > 0 ? QEventLoop::AllEvents
                                                   : QEventLoop::ExcludeUserInputEvents);
    --keepingResponsive_;
}

void MainWindow::setBusy(bool busy) {
    if (busy) {
        if (busy_++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            busySince_.start();
        }
    } else if (busy_ > 0 && --busy_ == 0) {
        QApplication::restoreOverrideCursor();
        status_->clearProgress();
    }
}

void MainWindow::showProgress(std::size_t done, std::size_t total) {
    if (busy_ > 0 && busySince_.elapsed() >= kShowProgressAfterMs) {
        status_->setProgress(done, total);
    }
}

}  // namespace codelark::app

// WindowUserInterface's messages, status bar, clipboard, text view, label editing and tabs.

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QMessageBox>
#include <QTabWidget>
#include <utility>

#include "app/code_editor.h"
#include "app/code_tree_view.h"
#include "app/status_strip.h"
#include "app/window_user_interface.h"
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

WindowUserInterface::WindowUserInterface(const QWidget& window, MessageBoxFunction messageBox)
    : window_(window), messageBox_(std::move(messageBox)) {}

Answer WindowUserInterface::ask(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    // The program is on its way out: nobody is there to answer.
    if (closeRequested_) {
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    if (messageBox_) {
        return messageBox_(text, buttons, icon);
    }
    QMessageBox box(boxIcon(icon), dialogs::toQString(GB("信息：")), fromProgramText(text),
                    boxButtons(buttons), nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(window_.windowIcon());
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
    if (window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    return answerOf(box.exec());
}

void WindowUserInterface::showMessage(std::string_view text, MessageIcon icon) {
    ask(text, MessageButtons::Ok, icon);
}

void WindowUserInterface::setStatusText(int part, std::string_view text) {
    widgets_.status->setText(part, dialogs::toQString(text));
}

void WindowUserInterface::setStatusIcon(int image) {
    widgets_.status->setIcon(image);
}

void WindowUserInterface::setStatusWidths(const std::array<int, 3>& widths) {
    widgets_.status->setWidths(widths);
}

std::string WindowUserInterface::clipboardText() {
    const QString text = QApplication::clipboard()->text();
    // A long text took a while to come over; converting it takes another.
    if (text.size() > kLongText) {
        keepResponsive();
    }
    return toProgramText(text);
}

void WindowUserInterface::setClipboardText(std::string_view text) {
    // The IDE reads CR LF line ends; the stored text goes out as it is kept.
    QApplication::clipboard()->setText(dialogs::toQString(text::toCrlf(text)));
}

std::string WindowUserInterface::codeText() {
    return widgets_.editor->codeText();
}

void WindowUserInterface::setCodeText(std::string text) {
    ++fillingCode_;
    widgets_.editor->setCodeText(std::move(text));
    --fillingCode_;
}

void WindowUserInterface::showCodeSpan(std::size_t offset, std::size_t length) {
    widgets_.editor->selectCodeBytes(offset, length);
}

void WindowUserInterface::setLabelEditingEnabled(bool enabled) {
    widgets_.tree->setLabelEditingEnabled(enabled);
}

void WindowUserInterface::startLabelEdit(int itemIndex) {
    widgets_.tree->startLabelEdit(itemIndex);
}

void WindowUserInterface::focusTree() {
    widgets_.tree->setFocus();
}

void WindowUserInterface::setCurrentTab(int tab) {
    ++settingTab_;
    widgets_.tabs->setCurrentIndex(tab);
    --settingTab_;
}

}  // namespace codelark::app

#include "dialogs/widgets/text_input_window_service.h"

#include <QEventLoop>

#include "dialogs/widgets/text_input_dialog.h"

namespace codelark::dialogs {

TextInputWindowService::TextInputWindowService(QWidget* mainWindow, FileChooser& files,
                                               MessageBoxes& ui)
    : mainWindow_(mainWindow), files_(files), ui_(ui) {}

TextInputWindowService::~TextInputWindowService() {
    delete window_.data();
}

TextInputDialog* TextInputWindowService::openWindow() const {
    return window_.data();
}

bool TextInputWindowService::open(const TextInputRequest& request, bool modal) {
    if (window_ != nullptr) {
        return false;  // one text input window at a time
    }
    QWidget* owner = request.parentWindow == OwnerWindow::MainWindow ? mainWindow_.data() : nullptr;
    auto* window = new TextInputDialog(request, files_, ui_, owner);
    window_ = window;
    bool confirmed = false;
    // The results are taken when the window ends (a confirm, a cancel or an accepted close); a
    // window that goes away with its owner ends unconfirmed.
    QObject::connect(window, &QDialog::finished, window, [this, window, &confirmed](int) {
        confirmed = window->confirmed();
        resultText_ = window->resultText();
    });
    resultText_.clear();

    if (!request.visible) {
        // A hidden window could never be answered: end it at once, not confirmed.
        delete window;
        return false;
    }
    if (modal) {
        window->setWindowModality(Qt::ApplicationModal);
        window->exec();
    } else {
        // Wait in an event loop of our own: the rest of the program stays usable meanwhile.
        QEventLoop wait;
        QObject::connect(window, &QDialog::finished, &wait, &QEventLoop::quit);
        QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
        window->show();
        wait.exec();
    }
    delete window_.data();
    return confirmed;
}

}  // namespace codelark::dialogs

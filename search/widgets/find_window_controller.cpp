#include "search/widgets/find_window_controller.h"

#include "search/widgets/find_dialog.h"

namespace codelark::search {

FindWindowController::FindWindowController(QWidget* mainWindow, FindOptions& options,
                                           SettingsFile& settings, MessageBoxes& ui,
                                           std::function<void()> runSearch)
    : QObject(mainWindow),
      mainWindow_(mainWindow),
      options_(options),
      settings_(settings),
      ui_(ui),
      runSearch_(std::move(runSearch)) {}

FindWindowController::~FindWindowController() {
    closeFindDialog();
}

FindDialog* FindWindowController::dialog() const {
    return dialog_.data();
}

FindDialog* FindWindowController::makeDialog() {
    auto* window = new FindDialog(options_, settings_, ui_, runSearch_, mainWindow_.data());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Once it has ended the window is on its way out, even before it is deleted.
    QObject::connect(window, &QDialog::finished, this, [this] { dialog_ = nullptr; });
    dialog_ = window;
    return window;
}

bool FindWindowController::raiseOpenDialog() {
    if (dialog_ == nullptr) {
        return false;
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return true;
}

void FindWindowController::openFindDialog() {
    if (raiseOpenDialog()) {
        return;
    }
    FindDialog* window = makeDialog();
    window->setModal(false);
    window->show();
}

void FindWindowController::openFindDialogModal() {
    // A second window on the same options would only compete with the open one.
    if (raiseOpenDialog()) {
        return;
    }
    makeDialog()->exec();  // deletes the window on its way out
}

void FindWindowController::closeFindDialog() {
    if (dialog_ != nullptr) {
        dialog_->close();
    }
}

}  // namespace codelark::search

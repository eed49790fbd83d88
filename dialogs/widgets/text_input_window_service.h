#pragma once
// The text input service on top of TextInputDialog: opens the window for a request and returns
// when it is gone.

#include <QPointer>
#include <QWidget>
#include <string>

#include "dialogs/file_chooser.h"
#include "dialogs/text_input.h"
#include "library/message_boxes.h"

namespace codelark::dialogs {

class TextInputDialog;

class TextInputWindowService final : public TextInputService {
public:
    /// `mainWindow` is the owner a request may name; it may be null or go away.
    TextInputWindowService(QWidget* mainWindow, FileChooser& files, MessageBoxes& ui);
    ~TextInputWindowService() override;
    TextInputWindowService(const TextInputWindowService&) = delete;
    TextInputWindowService& operator=(const TextInputWindowService&) = delete;

    std::string lastInputText() const override { return resultText_; }

    /// The window while it is open (for tests and for bringing it forward), else null.
    TextInputDialog* openWindow() const;

protected:
    bool open(const TextInputRequest& request, bool modal) override;

private:
    QPointer<QWidget> mainWindow_;
    FileChooser& files_;
    MessageBoxes& ui_;
    QPointer<TextInputDialog> window_;
    std::string resultText_;
};

}  // namespace codelark::dialogs

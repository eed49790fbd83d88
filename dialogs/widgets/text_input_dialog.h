#pragma once
// The text input window: a prompt above a multi-line input area, and a bar of four buttons that
// read a file (or pick file names), save the text, confirm and cancel.

#include <QDialog>
#include <string>

#include "dialogs/file_chooser.h"
#include "dialogs/text_input.h"
#include "dialogs/text_input_layout.h"
#include "library/message_boxes.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace codelark::dialogs {

class TextInputDialog final : public QDialog {
    Q_OBJECT

public:
    /// Builds the window from `request`; messages and questions go through `ui`, file dialogs
    /// through `files`.
    TextInputDialog(const TextInputRequest& request, FileChooser& files, MessageBoxes& ui,
                    QWidget* owner);

    bool confirmed() const { return confirmed_; }
    /// The input area's text, GB18030 with CR LF line ends.
    std::string inputText() const;
    /// Set when the window ends: the input text if confirmed, else the empty text.
    const std::string& resultText() const { return resultText_; }

    /// The buttons' actions, also reached by the keys of the input area.
    void openDefault();
    void openOther();
    void save();
    void confirm();
    void cancel();

    /// A request to close (close box, Esc): asks first when the text has changed.
    void reject() override;
    /// The program is closing and nobody can answer a question: the window ends as its confirm
    /// button ends it, so that what was typed is kept.
    void endForClosingProgram();
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLayout();
    void readTextFile(bool byDefault);
    void pickFileNames();
    bool inputKey(int key);
    void setInputText(std::string_view gb);

    FileChooser& files_;
    MessageBoxes& ui_;
    std::string prompt_;
    bool chooseFileMode_ = false;
    bool confirmed_ = false;
    std::string unchangedText_;
    std::string resultText_;
    TextInputGeometry geometry_;

    QPlainTextEdit* promptArea_ = nullptr;
    QPlainTextEdit* inputArea_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace codelark::dialogs

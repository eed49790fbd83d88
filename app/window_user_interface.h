#pragma once
// The Qt side of UserInterface: message boxes, the status strip, the clipboard, the code editor,
// the tree view's label editing and focus, the tabs, the busy cursor and stopping a long command
// with Esc. Texts cross here between GB18030 with CR LF and the widgets' UTF-16 with LF.
// MainWindow builds the widgets and attaches them; until then nothing may be shown.

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <string_view>

#include "library/user_interface.h"

class QTabWidget;
class QWidget;

namespace codelark::app {

class CodeEditor;
class CodeTreeView;
class StatusStrip;

/// Shows a message box in place of the real one (tests script the answers).
using MessageBoxFunction =
    std::function<Answer(std::string_view text, MessageButtons buttons, MessageIcon icon)>;

class WindowUserInterface final : public QObject, public UserInterface {
public:
    /// The widgets it shows on; all of them live as long as the main window.
    struct Widgets {
        StatusStrip* status = nullptr;
        CodeEditor* editor = nullptr;
        CodeTreeView* tree = nullptr;
        QTabWidget* tabs = nullptr;
    };

    /// `window`: the main window, whose icon and keep-on-top the message boxes take over.
    /// `messageBox`: when set, asked instead of a modal QMessageBox without owner.
    WindowUserInterface(const QWidget& window, MessageBoxFunction messageBox);
    void attach(const Widgets& widgets) { widgets_ = widgets; }

    /// The program is on its way out: no question is asked any more, and a stoppable command
    /// stops.
    void requestClose() { closeRequested_ = true; }
    /// Whether the text view is being filled from code, not typed into.
    bool fillingCode() const { return fillingCode_ > 0; }
    /// Whether the tab is being set from code, not chosen by the user.
    bool settingTab() const { return settingTab_ > 0; }
    bool isBusy() const { return busy_ > 0; }
    /// Whether events are being handled inside a long piece of work (keepResponsive).
    bool keepingResponsive() const { return keepingResponsive_ > 0; }

    // MessageBoxes
    Answer ask(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    void showMessage(std::string_view text, MessageIcon icon) override;
    // StatusBarView
    void setStatusText(int part, std::string_view text) override;
    void setStatusIcon(int image) override;
    void setStatusWidths(const std::array<int, 3>& widths) override;
    // SystemClipboard
    std::string clipboardText() override;
    void setClipboardText(std::string_view text) override;
    // CodeView
    std::string codeText() override;
    void setCodeText(std::string text) override;
    void showCodeSpan(std::size_t offset, std::size_t length) override;
    // TreeViewControls and TabControl
    void setLabelEditingEnabled(bool enabled) override;
    void startLabelEdit(int itemIndex) override;
    void focusTree() override;
    void setCurrentTab(int tab) override;
    // ProgressDisplay and StopRequests (window_user_interface_work.cpp)
    void setBusy(bool busy) override;
    void keepResponsive() override;
    void showProgress(std::size_t done, std::size_t total) override;
    void setStoppable(bool stoppable) override;
    bool stopRequested() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& window_;
    MessageBoxFunction messageBox_;
    Widgets widgets_;

    int settingTab_ = 0;
    int fillingCode_ = 0;
    int keepingResponsive_ = 0;
    int busy_ = 0;
    QElapsedTimer busySince_;  // since the busy cursor came up
    int stoppable_ = 0;
    bool stopRequested_ = false;
    bool closeRequested_ = false;
};

}  // namespace codelark::app

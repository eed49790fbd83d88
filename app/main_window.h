#pragma once
// The main window: tool bar, tree view, splitter, the tabs "文本显示", "网页显示" and "剪辑区"
// (edit box, web view, clip list) and the status bar. It builds and wires the widgets, shows
// the program's UserInterface through a WindowUserInterface on them and is the Qt side of
// WindowControls; everything it does beyond showing goes through its AppSession.
// Creating it runs the start steps; closing it (or destroying it) runs the closing sequence.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/commands/command_id.h"
#include "app/layout/window_controls.h"
#include "app/layout/window_layout.h"
#include "app/startup/library_preload.h"
#include "app/startup/program_paths.h"
#include "app/window_user_interface.h"

class QListWidget;
class QTabWidget;
class QTimer;

namespace codelark::app {

class CodeEditor;
class CodeTreeView;
class CommandMenus;
class CommandToolBar;
class ImageList;
class PageView;
class QuickFindBox;
class SplitterHandle;
class StatusStrip;
class TrayIcon;
class TreeItemModel;
class AppSession;

struct MainWindowOptions {
    ProgramPaths paths;
    /// Whether Ctrl is held at the layout restore; by default the keyboard is asked (twice,
    /// the second answer counts).
    std::function<bool()> ctrlHeld;
    /// Shows a message box; by default a modal QMessageBox without owner.
    MessageBoxFunction messageBox;
    /// Put an icon into the notification area (when the desktop has one).
    bool trayIcon = true;
    /// Opens the library while the rest starts; without it the window opens the library itself.
    std::unique_ptr<LibraryPreloader> preloader;
};

class MainWindow final : public QWidget, public WindowControls {
    Q_OBJECT

public:
    /// The form's layout, before the saved one is applied.
    static constexpr Rect kFormGeometry{50, 50, 552, 387};
    static constexpr int kFormSplitterLeft = 180;
    /// How long typing pauses before the text view's edits are stored.
    static constexpr int kEditPauseMs = 1000;

    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    /// Every command runs through the session's runCommand, whatever input asks for it.
    AppSession& session() { return *session_; }
    /// What the commands show and ask through.
    WindowUserInterface& ui() { return *ui_; }
    /// Shows the window if hidden, un-minimises it and brings it to the front.
    void bringToFront();

    // The parts, for the other subsystems' widgets and for tests.
    CodeTreeView* treeView() const { return tree_; }
    TreeItemModel* treeModel() const { return treeModel_; }
    CodeEditor* editor() const { return editor_; }
    PageView* pageView() const { return pageView_; }
    QTabWidget* tabs() const { return tabs_; }
    QListWidget* clipList() const { return clipList_; }
    StatusStrip* statusStrip() const { return status_; }
    CommandToolBar* toolBar() const { return toolBar_; }
    CommandMenus& menus() const { return *menus_; }
    SplitterHandle* splitter() const { return splitter_; }
    TrayIcon* trayIcon() const { return tray_; }
    const ImageList& images() const { return *images_; }

    /// Closes the window as the user would, once the command in progress has ended: asked by
    /// the system (a stop signal, the end of the desktop session). A running search stops, open
    /// dialogs are cancelled, and no question is asked meanwhile.
    void closeWhenIdle();
    /// The process ends now, without its event loop: the closing sequence runs at once.
    void closeDownNow();

    // WindowControls
    LayoutState layoutState() const override;
    void setToolBarShown(bool shown) override;
    void setStatusBarShown(bool shown) override;
    void setKeptOnTop(bool onTop) override;
    void closeWindow() override;
    void openDirectory(const std::filesystem::path& directory) override;
    std::filesystem::path pickDirectory(std::string_view title,
                                        const std::filesystem::path& start) override;
    void storeWriteProblem() override;

signals:
    /// The closing sequence has run and the window is gone.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildWidgets();
    void start();
    void runClosingSequence();
    void codeTyped();
    void storeTyping();
    void runLayout();
    void restoreLayout();
    void restoreEditorZoom();
    void setOuterGeometry(const Rect& outer);
    void showFileMenu(const QPoint& globalPos);
    void scheduleIdleWork();
    bool commandInProgress() const;
    /// A command, or other work that keeps the window answering meanwhile, uses the library:
    /// the typing's autosave and the idle work wait.
    bool commandOwnsLibrary() const;
    void cancelOpenDialogs();

    MainWindowOptions options_;
    std::unique_ptr<ImageList> images_;
    std::unique_ptr<WindowUserInterface> ui_;  // before the session, which shows through it
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<CommandMenus> menus_;

    CommandToolBar* toolBar_ = nullptr;
    TreeItemModel* treeModel_ = nullptr;
    CodeTreeView* tree_ = nullptr;
    SplitterHandle* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CodeEditor* editor_ = nullptr;
    PageView* pageView_ = nullptr;
    QListWidget* clipList_ = nullptr;
    StatusStrip* status_ = nullptr;
    TrayIcon* tray_ = nullptr;
    QuickFindBox* quickFind_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    QTimer* editPauseTimer_ = nullptr;  // runs from the user's last keystroke in the text view

    bool toolBarShown_ = true;
    bool statusBarShown_ = true;
    bool keptOnTop_ = false;
    int splitterLeft_ = kFormSplitterLeft;
    int closingFromCode_ = 0;
    QTimer* closeTimer_ = nullptr;
    /// The outer frame asked for before the window manager told the frame's size.
    std::optional<Rect> pendingOuter_;
};

}  // namespace codelark::app

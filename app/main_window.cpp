#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "app/code_editor.h"
#include "app/code_tree_view.h"
#include "app/command_menus.h"
#include "app/image_list.h"
#include "app/page_view.h"
#include "app/quick_find_box.h"
#include "app/splitter_handle.h"
#include "app/startup/about_text.h"
#include "app/startup/app_session.h"
#include "app/status_strip.h"
#include "app/tray_icon.h"
#include "app/tree_item_model.h"
#include "app/widget_seams.h"
#include "dialogs/widgets/qt_text.h"
#include "library/settings_keys.h"
#include "text/gb_literal.h"

namespace codelark::app {

MainWindow::MainWindow(MainWindowOptions options)
    : QWidget(nullptr),
      options_(std::move(options)),
      images_(std::make_unique<ImageList>()),
      ui_(std::make_unique<WindowUserInterface>(*this, std::move(options_.messageBox))) {
    session_ = std::make_unique<AppSession>(
        options_.paths, *ui_, *this,
        options_.preloader ? options_.preloader->take() : std::unique_ptr<OpenedLibrary>());
    options_.preloader.reset();
    buildWidgets();
    start();
}

MainWindow::~MainWindow() {
    runClosingSequence();
    session_->onPagePublished({});  // the page view goes with the children
    // Every child may listen to the session's objects: the children go first.
    while (!children().isEmpty()) {
        delete children().constFirst();
    }
}

void MainWindow::buildWidgets() {
    setWindowTitle(dialogs::toQString(app::windowTitle()));
    setWindowIcon(images_->programIcon());

    menus_ = std::make_unique<CommandMenus>(
        *images_, [this](CommandId command) { session_->runCommand(command); }, this);
    toolBar_ = new CommandToolBar(
        *images_, *menus_, [this](CommandId command) { session_->runCommand(command); }, this);

    treeModel_ = new TreeItemModel(session_->tree(), *images_, this);
    treeModel_->setLabelEditedHandler([this](int item, const std::string& text) {
        session_->runCommand(CommandId::RenameNode, {.item = item, .text = text});
    });
    tree_ = new CodeTreeView(session_->tree(), *treeModel_, this);
    tree_->setObjectName(QStringLiteral("树型框"));
    connect(tree_, &CodeTreeView::commandRequested, this,
            [this](CommandId command) { session_->runCommand(command); });
    connect(tree_, &CodeTreeView::menuRequested, this, &MainWindow::showFileMenu);
    connect(tree_, &CodeTreeView::itemDoubleClicked, this,
            [this] { session_->runCommand(CommandId::AddNodeToClipArea); });

    splitter_ = new SplitterHandle(this);
    splitter_->setObjectName(QStringLiteral("分隔条"));
    connect(splitter_, &SplitterHandle::dragged, this, [this](int left) {
        splitterLeft_ = left;
        runLayout();
    });

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("选择夹"));
    editor_ = new CodeEditor(tabs_);
    editor_->setObjectName(QStringLiteral("编辑框"));
    editor_->setBreather([this] { ui_->keepResponsive(); });
    pageView_ = new PageView(options_.paths.pagePath, tabs_);
    pageView_->setObjectName(QStringLiteral("网页框"));
    clipList_ = new QListWidget(tabs_);
    clipList_->setObjectName(QStringLiteral("列表框"));
    clipList_->setSelectionMode(QAbstractItemView::MultiSelection);
    // The web view draws through OpenGL. A window that is not made for that from the start is
    // built anew when the page is first shown, and comes back unmaximised at its first place.
    // (Only where OpenGL works: a platform without it cannot flush such a window at all.)
    if (QOpenGLContext context; context.create()) {
        auto* surface = new QOpenGLWidget(pageView_);
        surface->setObjectName(QStringLiteral("openGlSurface"));
        surface->hide();
    }
    tabs_->addTab(editor_, dialogs::toQString(GB("文本显示")));
    tabs_->addTab(pageView_, dialogs::toQString(GB("网页显示")));
    tabs_->addTab(clipList_, dialogs::toQString(GB("剪辑区")));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!ui_->settingTab()) {
            session_->tabChosen(tab);
        }
    });
    connect(editor_, &CodeEditor::textChanged, this, &MainWindow::codeTyped);
    connect(editor_, &CodeEditor::editRefused, this, [this] { session_->refuseWrite(); });
    connect(editor_, &CodeEditor::pasteAsNewNodeRequested, this,
            [this] { session_->runCommand(CommandId::PasteAsNewNamed); });
    // At once after a page written on this thread; queued after one made in the background.
    session_->onPagePublished([this] {
        QMetaObject::invokeMethod(pageView_, &PageView::pageChanged, Qt::AutoConnection);
    });
    session_->nodeDisplay().setPaintWaiter([this](std::function<void()> work) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    });

    // Tab leads from the tree straight into the code.
    setTabOrder(tree_, editor_);

    status_ = new StatusStrip(*images_, this);
    status_->setObjectName(QStringLiteral("状态条"));
    ui_->attach({.status = status_, .editor = editor_, .tree = tree_, .tabs = tabs_});

    WidgetSeams seams{*this, *tabs_, *clipList_, *session_, *ui_};
    attachClipboardWidgets(seams);
    attachSearchWidgets(seams);
    attachDialogWidgets(seams);

    // Ctrl+P wherever the focus is in the window, the code view included.
    quickFind_ = new QuickFindBox(
        {.library = session_->library(), .searchIndex = session_->searchIndex()},
        {.takeOverIndexBuild = [this] { return session_->takeOverIndexBuild(); },
         .isClosed = [this] { return session_->isClosed(); },
         .runCommand = [this](CommandId command,
                              const CommandInput& input) { session_->runCommand(command, input); }},
        *images_, tree_, this);
    auto* quickFindKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    quickFindKey->setContext(Qt::WindowShortcut);
    connect(quickFindKey, &QShortcut::activated, quickFind_, &QuickFindBox::open);
}

void MainWindow::start() {
    setOuterGeometry(kFormGeometry);
    splitterLeft_ = kFormSplitterLeft;

    session_->openLibraryAtStart();
    if (session_->store().isReadOnly()) {
        setWindowTitle(dialogs::toQString(readOnlyWindowTitle()));
        // Typing that could never be stored is refused as it is typed, not at the next node.
        editor_->setReadOnly(true);
    }
    session_->restoreSelection();
    session_->readSearchOptions();
    restoreLayout();
    runLayout();
    restoreEditorZoom();

    // Slices of left-over work run between the user's commands, each short enough not to be
    // felt, until none is left.
    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(20);
    connect(idleTimer_, &QTimer::timeout, this, [this] {
        // Not while a command waits on a question in its own event loop.
        if (commandOwnsLibrary()) {
            return;
        }
        if (!session_->runIdleWork()) {
            idleTimer_->stop();
        }
    });
    scheduleIdleWork();
    quickFind_->watchIndexBuild();
    session_->onCommandEnded([this] {
        scheduleIdleWork();
        quickFind_->watchIndexBuild();
    });

    editPauseTimer_ = new QTimer(this);
    editPauseTimer_->setSingleShot(true);
    editPauseTimer_->setInterval(kEditPauseMs);
    connect(editPauseTimer_, &QTimer::timeout, this, &MainWindow::storeTyping);

    if (options_.trayIcon) {
        tray_ = new TrayIcon(images_->programIcon(), dialogs::toQString(trayTip()), this);
        connect(tray_, &TrayIcon::toggleRequested, this, [this] {
            if (isVisible()) {
                hide();
            } else {
                bringToFront();
            }
        });
        // Closing from the tray is the exit command.
        connect(tray_, &TrayIcon::closeRequested, this,
                [this] { session_->runCommand(CommandId::Exit); });
    }
}

void MainWindow::storeWriteProblem() {
    // Settled once the event that wrote (a rename, a selection change) has ended; a running
    // command settles it itself when it ends.
    QTimer::singleShot(0, this, [this] {
        if (session_ && !commandOwnsLibrary()) {
            session_->settleStoreFaults();
        }
    });
}

bool MainWindow::commandOwnsLibrary() const {
    return session_->isCommandRunning() || ui_->keepingResponsive();
}

void MainWindow::scheduleIdleWork() {
    if (idleTimer_ != nullptr && !idleTimer_->isActive() && session_->hasIdleWork()) {
        idleTimer_->start();
    }
}

void MainWindow::restoreEditorZoom() {
    SettingsFile& settings = session_->settings();
    editor_->setZoomSteps(settings.readInteger(keys::editorSection(), keys::editorZoom(), 0));
    connect(editor_, &CodeEditor::zoomStepsChanged, this, [this](int steps) {
        session_->settings().writeInteger(keys::editorSection(), keys::editorZoom(), steps);
    });
}

void MainWindow::codeTyped() {
    // The display shows what it fills in itself, page and all.
    if (ui_->fillingCode()) {
        return;
    }
    session_->codeTyped();
    if (editPauseTimer_ != nullptr) {
        editPauseTimer_->start();
    }
}

void MainWindow::storeTyping() {
    // A command owns the library while it runs, also while it waits for an answer.
    if (commandOwnsLibrary()) {
        editPauseTimer_->start();
        return;
    }
    session_->storeTyping();
}

void MainWindow::showFileMenu(const QPoint& globalPos) {
    const editing::UndoHistory& history = session_->history();
    if (QAction* undo = menus_->action(CommandId::Undo)) {
        undo->setText(dialogs::toQString(history.undoCaption()));
        undo->setEnabled(history.canUndo());
    }
    if (QAction* redo = menus_->action(CommandId::Redo)) {
        redo->setText(dialogs::toQString(history.redoCaption()));
        redo->setEnabled(history.canRedo());
    }
    menus_->fileMenu()->popup(globalPos);
}

void MainWindow::bringToFront() {
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
    // A window manager that refuses focus to a window that did not ask through a user's action
    // still shows that the program wants attention.
    QApplication::alert(this);
}

void MainWindow::runClosingSequence() {
    if (session_ && !session_->isClosed()) {
        session_->closeDown(layoutState());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closed from outside while a command runs (its event loop lets the window manager's close
    // through): the command stops first, and then the window closes.
    if (closingFromCode_ == 0 && commandInProgress()) {
        event->ignore();
        closeWhenIdle();
        return;
    }
    runClosingSequence();
    event->accept();
    // Closed from the tray icon while hidden, no window-closed signal would end the program.
    QTimer::singleShot(0, this, &MainWindow::closed);
}

void MainWindow::closeWindow() {
    // The exit command and the tray icon close at once: nothing runs after them.
    ++closingFromCode_;
    close();
    --closingFromCode_;
}

}  // namespace codelark::app

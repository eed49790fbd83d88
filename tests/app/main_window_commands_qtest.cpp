// The main window's inputs: every tree key, the menu and the tool bar reach their commands; the
// tabs, the tray icon and the double click.

#include <QAction>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "app/code_tree_view.h"
#include "app/command_menus.h"
#include "app/commands/key_map.h"
#include "app/commands/menu_table.h"
#include "app/commands/tool_bar_table.h"
#include "app/image_list.h"
#include "app/startup/app_session.h"
#include "app/tray_icon.h"
#include "app/tree_item_model.h"
#include "dialogs/widgets/qt_text.h"
#include "library/settings_keys.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

using testing::qs;

namespace {

// Replaces every handler with one that records which command ran.
std::vector<CommandId>* recordCommands(MainWindow& w, std::vector<CommandId>& ran) {
    // The loop starts at 1, so command id 0 keeps whatever handler it had. Every other id is
    // rebound, so a key, menu entry or button that reaches any command leaves exactly one entry in
    // `ran`.
    for (int i = 1; i < kCommandCount; ++i) {
        const auto command = static_cast<CommandId>(i);
        w.session().commands().bind(command, [&ran, command] { ran.push_back(command); });
    }
    return &ran;
}

// A holding "a", then B with more leaves than one pass of parent positions covers: moving "a" out
// of A leaves parent positions for the window's idle work.
void addFolderAndALargeFolder(CodeLibrary& library) {
    {
        // The Command object lives only for the additions and is destroyed at the closing brace,
        // before syncParentLinks runs on the finished set.
        CodeLibrary::Command command(library);
        library.addNode(0, "A", 1);
        library.addNode(1, "a", 2);
        library.addNode(0, "B", 1);
        // Items are numbered in order of addition: A is 1, "a" is 2 under it, B is 3, and every
        // "b" goes under 3. If one pass covers N positions, the N+50 leaves need at least two
        // passes.
        for (int i = 0; i < kParentPositionsPerPass + 50; ++i) {
            library.addNode(3, "b", 2);
        }
    }
    // After this call the parent fields start out matching the tree, so any stale field seen later
    // comes from the move.
    library.syncParentLinks();
}

Qt::Key qtKeyOf(int virtualKey) {
    // Digits and letters map by offset: '7' gives Key_0 + 7 and 'C' gives Key_A + 2.
    if (virtualKey >= '0' && virtualKey <= '9') {
        return static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - '0'));
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<Qt::Key>(Qt::Key_A + (virtualKey - 'A'));
    }
    switch (virtualKey) {
        case vk::kReturn:
            return Qt::Key_Return;
        case vk::kDelete:
            return Qt::Key_Delete;
        case vk::kLeft:
            return Qt::Key_Left;
        case vk::kUp:
            return Qt::Key_Up;
        case vk::kRight:
            return Qt::Key_Right;
        case vk::kDown:
            return Qt::Key_Down;
        case vk::kF1:
            return Qt::Key_F1;
        case vk::kF3:
            return Qt::Key_F3;
        // Any other virtual key becomes Key_unknown. A binding on such a key would click nothing
        // useful, and its comparison would fail.
        default:
            return Qt::Key_unknown;
    }
}

Qt::KeyboardModifiers qtModifiersOf(KeyModifier m) {
    switch (m) {
        case KeyModifier::Ctrl:
            return Qt::ControlModifier;
        case KeyModifier::Shift:
            return Qt::ShiftModifier;
        case KeyModifier::Alt:
            return Qt::AltModifier;
        case KeyModifier::CtrlShift:
            return Qt::ControlModifier | Qt::ShiftModifier;
        // None, and any value not listed, falls through to NoModifier.
        case KeyModifier::None:
            break;
    }
    return Qt::NoModifier;
}

// Compares a built QMenu with its table entry level by level: same number of actions, separators
// in the same places, and for each other action its caption, icon, check state and submenu.
void compareMenu(QMenu* menu, const MenuEntry& entry, const ImageList& images) {
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), static_cast<qsizetype>(entry.children.size()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const MenuEntry& e = entry.children[static_cast<std::size_t>(i)];
        QAction* a = actions[i];
        QCOMPARE(a->isSeparator(), e.type == MenuEntry::Type::Separator);
        if (a->isSeparator()) {
            continue;
        }
        QCOMPARE(a->text(), dialogs::toQString(e.caption));
        // A negative icon index means no icon. Otherwise the two icons are compared as 16-pixel
        // images, since QIcon objects cannot be compared directly.
        QCOMPARE(a->icon().isNull(), e.icon < 0);
        if (e.icon >= 0) {
            QCOMPARE(a->icon().pixmap(16).toImage(), images.icon(e.icon).pixmap(16).toImage());
        }
        QCOMPARE(a->isCheckable(), e.checkable);
        QCOMPARE(a->isChecked(), e.checkedAtStart);
        QCOMPARE(a->menu() != nullptr, e.type == MenuEntry::Type::Submenu);
        if (a->menu() != nullptr) {
            // A submenu is checked against its own entry, whose children list its actions.
            compareMenu(a->menu(), e, images);
        }
    }
}

}  // namespace

class MainWindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void everyTreeKeyReachesItsCommand() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        std::vector<CommandId> ran;
        recordCommands(*w, ran);
        // `ran` is cleared for each binding, so each key must run its own command and nothing
        // more.
        for (const KeyBinding& b : treeKeyBindings()) {
            ran.clear();
            QTest::keyClick(w->treeView(), qtKeyOf(b.virtualKey), qtModifiersOf(b.modifier));
            QCOMPARE(ran, std::vector<CommandId>{b.command});
        }
    }

    void keysThatRunNothing() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        std::vector<CommandId> ran;
        recordCommands(*w, ran);
        // Keypad 6, Ctrl+Shift+1, Ctrl+Alt+C, plain 9 and Meta+Up all match no binding, because
        // the modifiers count in the match.
        QTest::keyClick(w->treeView(), Qt::Key_6, Qt::KeypadModifier);
        QTest::keyClick(w->treeView(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w->treeView(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(w->treeView(), Qt::Key_9);
        QTest::keyClick(w->treeView(), Qt::Key_Up, Qt::MetaModifier);
        QVERIFY(ran.empty());
        // Plain 6 does run NewMethod, so the empty list above is not a sign of the recorder
        // failing, and the keypad modifier alone kept the earlier 6 from matching.
        QTest::keyClick(w->treeView(), Qt::Key_6);
        QCOMPARE(ran, std::vector<CommandId>{CommandId::NewMethod});
    }

    void treeKeepsItsOwnKeyHandling() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        w->session().library().addNode(0, "A", 2, "code A");
        w->session().library().addNode(0, "B", 2, "code B");
        w->session().tree().select(1);
        std::vector<CommandId> ran;
        recordCommands(*w, ran);
        // Down is no binding: the view moves the selection, and the display follows.
        QTest::keyClick(w->treeView(), Qt::Key_Down);
        // Only the two leaves A (item 1) and B (item 2) exist, so Down from 1 lands on 2, and the
        // code display shows B's code.
        QCOMPARE(w->session().tree().selected(), 2);
        QCOMPARE(w->session().ui().codeText(), std::string("code B"));
        // Ctrl+C runs the clip area's copy, and the view copies nothing itself.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(w->treeView(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ran, std::vector<CommandId>{CommandId::ClipCopy});
        // The clipboard is preset so that a copy by the view itself would show up as a changed
        // text.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void aMoveLeavesNoParentPositionBehindOnceTheWindowIsIdle() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        CodeLibrary& library = w->session().library();
        TreeModel& tree = w->session().tree();
        addFolderAndALargeFolder(library);
        // "a" leaves A for the end of the root: every leaf of B gets a new parent position.
        tree.select(2);
        // The key is looked up from the binding table instead of written out, so this test follows
        // any change to the MoveLeft key.
        const auto moveLeft =
            std::find_if(treeKeyBindings().begin(), treeKeyBindings().end(),
                         [](const KeyBinding& b) { return b.command == CommandId::MoveLeft; });
        QVERIFY(moveLeft != treeKeyBindings().end());
        QTest::keyClick(w->treeView(), qtKeyOf(moveLeft->virtualKey),
                        qtModifiersOf(moveLeft->modifier));
        // "a" is now the last item, below every leaf of B.
        QCOMPARE(tree.text(tree.count() - 1), std::string("a"));
        // The idle work exists right after the key. QTRY_VERIFY then polls the event loop until it
        // has run out, which needs more than one pass.
        QVERIFY(w->session().hasIdleWork());
        QTRY_VERIFY(!w->session().hasIdleWork());
        // Each item's stored parent field must equal its parent in the tree, written as a decimal
        // number.
        for (int i = 1; i < tree.count(); ++i) {
            QCOMPARE(library.readItemField(i, kFieldParent), std::to_string(tree.parentOf(i)));
        }
    }

    // The clip list's keys go through the same door as the tree's: nothing once the window has
    // closed, and the window's idle work afterwards.
    void theClipListRunsItsCommandsThroughTheWindowsDoor() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        // The idle work queued at start is drained first, so any idle work seen later comes from
        // the move.
        QTRY_VERIFY(!w->session().hasIdleWork());  // the start's own
        CodeLibrary& library = w->session().library();
        TreeModel& tree = w->session().tree();
        addFolderAndALargeFolder(library);
        // A move made behind the window's back leaves its parent positions for later.
        tree.select(2);
        // The command runs straight through the session, not through a window input.
        w->session().commands().run(CommandId::MoveLeft);
        QVERIFY(w->session().hasIdleWork());
        // After 100 ms of event processing the work is still there, so nothing has run it yet.
        QTest::qWait(100);
        QVERIFY(w->session().hasIdleWork());
        clipboard::ClipArea& clips = w->session().clipArea();
        clips.append(std::vector<clipboard::ClipEntry>{{"A", 1}, {"B", 3}});
        // A clip list key goes through the window's door: the clip command selects both entries,
        // and the pending idle work then drains.
        QTest::keyClick(w->clipList(), Qt::Key_1);
        QVERIFY(clips.isSelected(0) && clips.isSelected(1));
        QTRY_VERIFY(!w->session().hasIdleWork());

        w->close();
        QVERIFY(w->session().isClosed());
        // Once the session is closed, this key changes nothing, and the selection stays as it was.
        QTest::keyClick(w->clipList(), Qt::Key_2);
        QVERIFY(clips.isSelected(0) && clips.isSelected(1));
    }

    void menuIsBuiltFromItsTable() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        compareMenu(w->menus().fileMenu(), fileMenu(), w->images());
        // The menu titles and captions come from the table with their & mnemonics, and the About
        // caption carries its key text after spaces.
        QCOMPARE(w->menus().fileMenu()->title(), qs("&W.文件"));
        QCOMPARE(w->menus().action(CommandId::About)->text(), qs("&G.关于           F1"));
        QCOMPARE(w->menus().action(CommandId::ManualBackup)->text(), qs("&S.手动备份\\恢复..."));

        std::vector<CommandId> ran;
        recordCommands(*w, ran);
        // Triggering the actions runs their commands in trigger order.
        w->menus().action(CommandId::MoveLeft)->trigger();
        w->menus().action(CommandId::RestoreBackup)->trigger();
        QCOMPARE(ran, (std::vector<CommandId>{CommandId::MoveLeft, CommandId::RestoreBackup}));
    }

    void toolBarIsBuiltFromItsTable() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        std::vector<CommandId> ran;
        recordCommands(*w, ran);
        const auto& specs = toolBarButtons();
        // The table and the bar must agree on the number of buttons before they are walked index
        // by index.
        QCOMPARE(static_cast<int>(specs.size()), kToolButtonCount);
        for (int n = 0; n < kToolButtonCount; ++n) {
            const ToolButtonSpec& spec = specs[static_cast<std::size_t>(n)];
            QAction* action = w->toolBar()->buttonAction(n);
            QCOMPARE(action->isSeparator(), spec.separator);
            if (spec.separator) {
                continue;
            }
            QCOMPARE(action->toolTip(), dialogs::toQString(spec.hint));
            QCOMPARE(action->icon().pixmap(16).toImage(),
                     w->images().icon(spec.icon).pixmap(16).toImage());
            // Of all the buttons, only the one at kKeepOnTopButton is checkable.
            QCOMPARE(action->isCheckable(), n == kKeepOnTopButton);
            ran.clear();
            action->trigger();
            QCOMPARE(ran, std::vector<CommandId>{spec.command});

            QToolButton* button = w->toolBar()->button(n);
            QVERIFY(button != nullptr);
            if (spec.dropDown != SubmenuId::None) {
                QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
                // A button with a drop-down uses MenuButtonPopup: a click runs the command and the
                // arrow opens the menu. Its menu is the same object the menu bar owns, so the two
                // are compared by pointer.
                QCOMPARE(button->menu(), w->menus().submenu(spec.dropDown));
            } else {
                QVERIFY(button->menu() == nullptr);
            }
        }
        QCOMPARE(w->menus().submenu(SubmenuId::ConvertTo)->title(), qs("&Z.转为"));
        QCOMPARE(w->menus().submenu(SubmenuId::PasteAsNew)->title(), qs("&X.粘贴并新建为"));
        QCOMPARE(w->menus().submenu(SubmenuId::BatchPaste)->title(), qs("&F.批量粘贴"));
        QCOMPARE(w->menus().submenu(SubmenuId::GoTo)->title(), qs("&Z.转到节点"));
    }

    void clickingATabStoresIt() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTabBar* bar = w->tabs()->tabBar();
        // Only a click by the user stores the tab: index 2 is written as "2" under the tab
        // section.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(w->tabs()->currentIndex(), 2);
        QCOMPARE(run.setting(keys::tabSection(), keys::currentItem()), std::string("2"));
        // Set from code (as adding to the clip area does), nothing is stored.
        w->ui().setCurrentTab(0);
        QCOMPARE(run.setting(keys::tabSection(), keys::currentItem()), std::string("2"));
    }

    void doubleClickAndRightClickOnTheTree() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        w->session().library().addNode(0, "A", 2, "code A");
        w->session().library().addNode(0, "B", 2, "code B");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        std::vector<CommandId> ran;
        recordCommands(*w, ran);
        QWidget* viewport = w->treeView()->viewport();
        const QPoint onB = w->treeView()->visualRect(w->treeModel()->indexForItem(2)).center();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, onB);
        // Only the count of AddNodeToClipArea is checked, because the double click may run other
        // commands as well.
        QVERIFY(std::count(ran.begin(), ran.end(), CommandId::AddNodeToClipArea) == 1);
        QCOMPARE(w->session().tree().selected(), 2);

        // A right click selects the item under it, then the menu opens on release.
        const QPoint onA = w->treeView()->visualRect(w->treeModel()->indexForItem(1)).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, onA);
        QCOMPARE(w->session().tree().selected(), 1);
        QVERIFY(!w->menus().fileMenu()->isVisible());
        QTest::mouseRelease(viewport, Qt::RightButton, {}, onA);
        // The menu opens after the release, so QTRY_VERIFY polls until it is visible. It is closed
        // below so that no popup outlives the test.
        QTRY_VERIFY(w->menus().fileMenu()->isVisible());
        w->menus().fileMenu()->close();
    }

    void trayIconTogglesAndCloses() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        TrayIcon tray(w->images().programIcon(), QStringLiteral("tip"));
        // The test wires the tray's signals itself, so it checks how TrayIcon turns activation
        // reasons into signals and how closeWindow acts on them.
        connect(&tray, &TrayIcon::toggleRequested, w.get(),
                [&] { w->isVisible() ? w->hide() : w->bringToFront(); });
        connect(&tray, &TrayIcon::closeRequested, w.get(), &MainWindow::closeWindow);
        w->show();
        // With the window shown, Trigger hides it, DoubleClick leaves it hidden, and the next
        // Trigger brings it back. The Trigger at 593 hides it again.
        tray.activate(QSystemTrayIcon::Trigger);
        QVERIFY(!w->isVisible());
        tray.activate(QSystemTrayIcon::DoubleClick);
        QVERIFY(!w->isVisible());
        tray.activate(QSystemTrayIcon::Trigger);
        QVERIFY(w->isVisible());
        tray.activate(QSystemTrayIcon::Trigger);

        QSignalSpy closed(w.get(), &MainWindow::closed);
        // Context closes the session at once, while the closed signal arrives later through the
        // event loop, hence QTRY_COMPARE.
        tray.activate(QSystemTrayIcon::Context);  // closes while hidden
        QVERIFY(w->session().isClosed());
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!std::filesystem::exists(dir / "$ide.Html"));
        // Closing while hidden still stores the window state as "0".
        QCOMPARE(run.setting(keys::layoutSection(), keys::windowState()), std::string("0"));
    }

    void aboutAndExit() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        w->show();
        // F1 shows exactly one message box, with no icon, an Ok button and the about text.
        QTest::keyClick(w->treeView(), Qt::Key_F1);
        QCOMPARE(run.messages.size(), std::size_t{1});
        QCOMPARE(run.messages[0].icon, MessageIcon::None);
        QCOMPARE(run.messages[0].buttons, MessageButtons::Ok);
        QCOMPARE(run.messages[0].text, w->session().nodeDisplay().aboutText());
        QSignalSpy closed(w.get(), &MainWindow::closed);
        // Triggering toolbar button 32 hides the window at once, and closed follows through the
        // event loop.
        w->toolBar()->buttonAction(32)->trigger();
        QVERIFY(!w->isVisible());
        QTRY_COMPARE(closed.count(), 1);
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::MainWindowCommandsTest)
#include "main_window_commands_qtest.moc"

// The main window's layout: saved at close, applied at the next start, the view switches.

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include "app/code_tree_view.h"
#include "app/command_menus.h"
#include "app/splitter_handle.h"
#include "app/startup/app_session.h"
#include "app/status_strip.h"
#include "library/settings_keys.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

using codelark::testing::gb;

namespace {

// Reads a key from the layout section of the settings that the run keeps.
std::string layoutKey(const testing::WindowRun& run, const std::string& key) {
    return run.setting(keys::layoutSection(), key);
}

}  // namespace

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void formLayoutAndItsArithmetic() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        const int t = w->toolBar()->sizeHint().height();
        const int s = w->statusStrip()->sizeHint().height();
        // The band between the tool bar (height t) and the status strip (height s) is a high. The
        // tree fills x 0 to 179, the 2-pixel splitter sits at 180, and the tabs start at 182.
        const int a = w->height() - t - s;
        QCOMPARE(w->splitter()->geometry(), QRect(180, t, 2, a));
        QCOMPARE(w->treeView()->geometry(), QRect(0, t, 180, a));
        QCOMPARE(w->tabs()->geometry(), QRect(182, t, w->width() - 182, a));
        QCOMPARE(w->statusStrip()->geometry().bottom(), w->height() - 1);

        // Hiding the tool bar moves the band up to the top edge.
        w->session().runCommand(CommandId::ToggleToolBar);
        QVERIFY(!w->menus().action(CommandId::ToggleToolBar)->isChecked());
        QCOMPARE(w->treeView()->geometry(), QRect(0, 0, 180, a + t));
        QCOMPARE(w->splitter()->geometry().top(), 0);
        w->session().runCommand(CommandId::ToggleStatusBar);
        QVERIFY(!w->menus().action(CommandId::ToggleStatusBar)->isChecked());
        // With the status strip also hidden, the tabs take the whole client height.
        QCOMPARE(w->tabs()->geometry().height(), w->height());

        // A resize lays out again.
        w->show();
        w->resize(700, 500);
        // At 700 by 500 the tabs span 700 - 182 = 518 wide and the full 500 high.
        QCOMPARE(w->tabs()->geometry(), QRect(182, 0, 700 - 182, 500));
    }

    // A window narrower than the status parts cuts the last ones off at its edge; no part is
    // drawn over another's text.
    void statusPartsNeverOverlap() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        w->show();
        StatusStrip* status = w->statusStrip();
        status->setText(1, testing::qs("这是一个顶级父节点，其他所有节点均建立在其下。"));
        status->setText(2, testing::qs("批量添加子程序完毕，共 2091 个。"));
        // The parts ask for 90 + 300 + 200 = 590 pixels. At a width of 900 they all fit, and at
        // 300 the later parts are cut at the edge.
        status->setWidths({90, 300, 200});
        for (const int width : {900, 300}) {
            w->resize(width, 400);
            QTRY_COMPARE(w->width(), width);
            const QList<QFrame*> parts = status->findChildren<QFrame*>(Qt::FindDirectChildrenOnly);
            QCOMPARE(parts.size(), qsizetype{3});
            for (qsizetype i = 0; i < parts.size(); ++i) {
                // Each part's real width must equal what partWidth reports.
                QCOMPARE(parts[i]->width(), status->partWidth(static_cast<int>(i)));
                if (i > 0) {
                    // Each part must start at or after the right edge of the part before it.
                    QVERIFY(parts[i]->x() >= parts[i - 1]->geometry().right());
                }
            }
            QCOMPARE(status->x(), 0);
        }
    }

    void splitterDragMovesTheBand() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        SplitterHandle* bar = w->splitter();
        // The press at x 1 and the move to x -59 drag the handle 60 pixels left, so the tree goes
        // from 180 to 120, the splitter to 120 and the tabs to 122. The move is sent by hand so
        // that it carries the held left button.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(1, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(-59, 10), bar->mapToGlobal(QPointF(-59, 10)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(-59, 10));
        QCOMPARE(w->treeView()->width(), 120);
        QCOMPARE(w->splitter()->x(), 120);
        QCOMPARE(w->tabs()->x(), 122);
        w->close();
        // Closing stores the dragged position.
        QCOMPARE(layoutKey(run, keys::splitterLeft()), std::string("120"));
    }

    void switchesAreSavedAndRestored() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        {
            auto w = run.open();
            w->session().runCommand(CommandId::ToggleToolBar);
            w->session().runCommand(CommandId::ToggleStatusBar);
            w->session().runCommand(CommandId::KeepOnTop);
            // Toolbar button 26 follows the KeepOnTop state and is checked alongside the menu
            // entry.
            QVERIFY(w->toolBar()->buttonAction(26)->isChecked());
            QVERIFY(w->menus().action(CommandId::KeepOnTop)->isChecked());
            QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
            w->close();
        }
        QCOMPARE(layoutKey(run, keys::toolBar()), gb("假"));
        QCOMPARE(layoutKey(run, keys::statusBar()), gb("假"));
        QCOMPARE(layoutKey(run, keys::keepOnTop()), gb("真"));
        // The values not toggled are stored as they were shown: splitter 180, state "0", left 50
        // and width 552.
        QCOMPARE(layoutKey(run, keys::splitterLeft()), std::string("180"));
        QCOMPARE(layoutKey(run, keys::windowState()), std::string("0"));
        QCOMPARE(layoutKey(run, keys::left()), std::string("50"));
        QCOMPARE(layoutKey(run, keys::width()), std::string("552"));

        auto w = run.open();
        QVERIFY(!w->menus().action(CommandId::ToggleToolBar)->isChecked());
        QVERIFY(!w->menus().action(CommandId::ToggleStatusBar)->isChecked());
        QVERIFY(w->menus().action(CommandId::KeepOnTop)->isChecked());
        QVERIFY(w->toolBar()->buttonAction(26)->isChecked());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // The tool bar starts hidden, so the tree starts at the top edge.
        QCOMPARE(w->treeView()->y(), 0);

        // Button 26 switches it off again, with the menu's check mark.
        w->toolBar()->buttonAction(26)->trigger();
        QVERIFY(!w->menus().action(CommandId::KeepOnTop)->isChecked());
        QVERIFY(!w->toolBar()->buttonAction(26)->isChecked());
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void maximisedKeepsTheLastNormalPosition() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        {
            auto w = run.open();
            // The first run stores a normal geometry of 100, 120, 600 by 400.
            w->setGeometry(100, 120, 600, 400);
            w->close();
        }
        {
            auto w = run.open();
            QCOMPARE(w->frameGeometry(), QRect(100, 120, 600, 400));
            w->showMaximized();
            w->close();
        }
        // The maximised close stores state "3" but keeps the last normal left 100 and height 400,
        // so leaving the maximised state restores the earlier place.
        QCOMPARE(layoutKey(run, keys::windowState()), std::string("3"));
        QCOMPARE(layoutKey(run, keys::left()), std::string("100"));
        QCOMPARE(layoutKey(run, keys::height()), std::string("400"));
        auto w = run.open();
        QVERIFY(w->windowState() & Qt::WindowMaximized);
    }

    void minimisedOpensNormalAtTheStoredPlace() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        {
            auto w = run.open();
            w->setGeometry(70, 80, 500, 350);
            w->close();
        }
        {
            auto w = run.open();
            w->show();
            w->setWindowState(Qt::WindowMinimized);
            w->close();
        }
        // A minimised close stores "2", yet the next start opens neither minimised nor maximised.
        // It opens at the stored normal frame 70, 80, 500 by 350.
        QCOMPARE(layoutKey(run, keys::windowState()), std::string("2"));
        auto w = run.open();
        QVERIFY(!(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)));
        QCOMPARE(w->frameGeometry(), QRect(70, 80, 500, 350));
    }

    void splitterValues() {
        // A tree view with no width, or none that can be read, would hide the library at every
        // start: the form's width comes instead, and closing saves what was shown.
        const std::pair<const char*, int> cases[] = {
            {"-5", 180}, {"0", 180}, {"abc", 180}, {"3", 180}, {"260", 260}};
        // "-5", "0", "abc" and "3" all give 180, while "260" is kept. Each case uses a fresh
        // directory, so no case sees the settings of another.
        for (const auto& [value, expected] : cases) {
            codelark::testing::TempDir dir;
            SettingsFile(dir / "Codelark.ini")
                .writeSetting(keys::layoutSection(), keys::splitterLeft(), value);
            testing::WindowRun run(dir.path());
            {
                auto w = run.open();
                QCOMPARE(w->splitter()->x(), expected);
                QCOMPARE(w->treeView()->width(), expected);
                w->close();
            }
            QCOMPARE(layoutKey(run, keys::splitterLeft()), std::to_string(expected));
        }
    }

    void ctrlHeldKeepsTheFormAndClosingSavesIt() {
        codelark::testing::TempDir dir;
        SettingsFile settings(dir / "Codelark.ini");
        for (const auto& [key, value] :
             {std::pair{keys::toolBar(), gb("假")}, std::pair{keys::statusBar(), gb("假")},
              std::pair{keys::keepOnTop(), gb("真")},
              std::pair{keys::splitterLeft(), std::string("9")},
              std::pair{keys::left(), std::string("300")}}) {
            settings.writeSetting(keys::layoutSection(), key, value);
        }
        testing::WindowRun run(dir.path());
        // With Ctrl held at start, every stored layout value is ignored. The form opens with its
        // defaults: tool bar and status strip shown, not on top, splitter at 180 and frame 50, 50,
        // 552 by 387.
        run.ctrlHeld = true;
        {
            auto w = run.open();
            QVERIFY(w->menus().action(CommandId::ToggleToolBar)->isChecked());
            QVERIFY(w->menus().action(CommandId::ToggleStatusBar)->isChecked());
            QVERIFY(!w->menus().action(CommandId::KeepOnTop)->isChecked());
            QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
            QCOMPARE(w->splitter()->x(), 180);
            QCOMPARE(w->frameGeometry(), QRect(50, 50, 552, 387));
            w->close();
        }
        // Closing then overwrites the stored values with the defaults that were shown.
        QCOMPARE(layoutKey(run, keys::toolBar()), gb("真"));
        QCOMPARE(layoutKey(run, keys::statusBar()), gb("真"));
        QCOMPARE(layoutKey(run, keys::keepOnTop()), gb("假"));
        QCOMPARE(layoutKey(run, keys::splitterLeft()), std::string("180"));
        QCOMPARE(layoutKey(run, keys::left()), std::string("50"));
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::MainWindowLayoutTest)
#include "main_window_layout_qtest.moc"

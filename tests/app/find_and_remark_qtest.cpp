// The find window and the text input window on the real main window: the keys reach them, the
// search options come from the settings file and go back when the window closes with the main
// window, and a remark goes through the text input window into the record.

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <deque>

#include "app/code_tree_view.h"
#include "app/main_window.h"
#include "app/page_view.h"
#include "app/startup/app_session.h"
#include "app/startup/program_paths.h"
#include "app/status_strip.h"
#include "dialogs/widgets/qt_text.h"
#include "dialogs/widgets/text_input_dialog.h"
#include "library/code_library.h"
#include "search/widgets/find_dialog.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

using codelark::testing::gb;

namespace {

using testing::qs;
using testing::WindowRun;

// Returns the first FindDialog among the main window's descendants, or null when there is none.
// The tests use it both to see that a find window was made and, through the same child search, to
// count that only one exists.
search::FindDialog* findWindowOf(QWidget& mainWindow) {
    const auto windows = mainWindow.findChildren<search::FindDialog*>();
    return windows.isEmpty() ? nullptr : windows.constFirst();
}

/// Runs `step` with the modal window that is open once the event loop waits for it.
template <typename Window>
void whenModal(std::function<void(Window&)> step) {
    // A zero-delay timer fires only once an event loop runs. Here that is the loop of the modal
    // window opened by the very next action, so whenModal must be called before that action, which
    // blocks until the window closes. A failing QVERIFY records the failure and returns from this
    // lambda only.
    QTimer::singleShot(0, [step] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        QVERIFY(window != nullptr);
        step(*window);
    });
}

}  // namespace

class FindAndRemarkTest : public QObject {
    Q_OBJECT

private slots:
    // The settings are written before WindowRun opens the window, so the session reads them at
    // start. The stored target 5 comes back as 0. For the two switches, the stored gb("真") reads
    // as true, while the plain word "true" reads as false.
    void searchOptionsComeFromTheSettingsFile() {
        codelark::testing::TempDir dir;
        SettingsFile settings(dir / "Codelark.ini");
        settings.writeSetting(gb("查找"), gb("查找对象"), "5");
        settings.writeSetting(gb("查找"), gb("查找模式"), "2");
        settings.writeSetting(gb("查找"), gb("查找内容"), gb("名字"));
        settings.writeSetting(gb("查找"), gb("区分大小写"), gb("真"));
        settings.writeSetting(gb("查找"), gb("精确匹配"), "true");
        WindowRun run(dir.path());
        auto w = run.open();
        const search::FindOptions& options = w->session().findOptions();
        QCOMPARE(options.target, 0);
        QCOMPARE(options.mode, 2);
        QCOMPARE(options.searchText, gb("名字"));
        QVERIFY(options.caseSensitive);
        QVERIFY(!options.exactMatch);
    }

    void ctrlFOpensOneNonModalFindWindow() {
        codelark::testing::TempDir dir;
        WindowRun run(dir.path());
        auto w = run.open();
        QTest::keyClick(w->treeView(), Qt::Key_F, Qt::ControlModifier);
        search::FindDialog* window = findWindowOf(*w);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), qs("查找"));
        // A second Ctrl+F reuses the open find window instead of making another, so the child
        // count stays at 1.
        QTest::keyClick(w->treeView(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w->findChildren<search::FindDialog*>().size(), 1);
    }

    void f3SearchesOrOpensTheWindowAsADialog() {
        codelark::testing::TempDir dir;
        WindowRun run(dir.path());
        auto w = run.open();
        CodeLibrary& library = w->session().library();
        library.addNode(0, "a", 2, "x");
        library.addNode(0, "b", 2, "y");
        library.addNode(0, "c", 2, "findme");
        w->session().tree().select(0);

        bool opened = false;
        // This is set up before the key click because, with the options as they start, F3 opens
        // the find window modally. keyClick returns only after the step has closed it, and the
        // selection stays on the root.
        whenModal<search::FindDialog>([&opened](search::FindDialog& window) {
            opened = true;
            window.close();
        });
        QTest::keyClick(w->treeView(), Qt::Key_F3);
        QVERIFY(opened);
        QCOMPARE(w->session().tree().selected(), 0);

        // Items 1 to 3 are "a", "b" and "c" with codes x, y and findme. A code search for "findme"
        // moves the selection to item 3, and both status part 2 and the code display report that
        // item.
        w->session().findOptions().target = search::kSearchCode;
        w->session().findOptions().searchText = "findme";
        QTest::keyClick(w->treeView(), Qt::Key_F3);
        QCOMPARE(w->session().tree().selected(), 3);
        QCOMPARE(w->statusStrip()->text(2), qs("在第 4 条找到：c"));
        QCOMPARE(w->session().ui().codeText(), std::string("findme"));

        // A further F3 finds no match past item 3, so the selection goes back to the root 0 and
        // the last message box carries the text compared here.
        QTest::keyClick(w->treeView(), Qt::Key_F3);
        QCOMPARE(w->session().tree().selected(), 0);
        QCOMPARE(run.messages.back().text, gb("查找完毕，没有发现目标！程序将返回顶级父节点。"));
    }

    void theFindWindowWritesItsKeysWhenTheMainWindowCloses() {
        codelark::testing::TempDir dir;
        WindowRun run(dir.path());
        {
            // The inner block ends the window's life right after close, so the settings read below
            // are the ones written at that close.
            auto w = run.open();
            w->show();
            QTest::keyClick(w->treeView(), Qt::Key_F, Qt::ControlModifier);
            QVERIFY(findWindowOf(*w) != nullptr);
            w->session().findOptions().searchText = "abc";
            w->session().findOptions().globalMatch = true;
            w->close();
        }
        QCOMPARE(run.setting(gb("查找"), gb("查找内容")), std::string("abc"));
        QCOMPARE(run.setting(gb("查找"), gb("全局匹配")), gb("真"));
        // The target was never changed here, so it is written back as "0".
        QCOMPARE(run.setting(gb("查找"), gb("查找对象")), std::string("0"));
    }

    void ctrlBEditsTheRemarkInTheTextInputWindow() {
        codelark::testing::TempDir dir;
        WindowRun run(dir.path());
        auto w = run.open();
        CodeLibrary& library = w->session().library();
        library.addNode(0, gb("节点"), 2, "x");
        library.writeItemField(1, kFieldRemark, gb("旧\r\n备注"));
        w->session().tree().select(1);

        // The remark is stored with \r\n breaks but shown with \n. After moving to the end, Return
        // adds a line break inside the box and Ctrl+Return accepts it. So "旧\r\n备注" shows as
        // "旧\n备注", becomes "旧\n备注\n新", and is stored back as "旧\r\n备注\r\n新".
        whenModal<dialogs::TextInputDialog>([&w](dialogs::TextInputDialog& window) {
            QCOMPARE(window.windowTitle(), qs("输入："));
            QCOMPARE(window.parentWidget(), w.get());
            auto* prompt = window.findChild<QPlainTextEdit*>(QStringLiteral("promptArea"));
            QCOMPARE(prompt->toPlainText(), qs("“节点”的备注信息："));
            auto* input = window.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
            QCOMPARE(input->toPlainText(), qs("旧\n备注"));
            input->moveCursor(QTextCursor::End);
            QTest::keyClick(input, Qt::Key_Return);
            input->insertPlainText(qs("新"));
            QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
        });
        // Ctrl+B opens the text input window modally, so this click returns only after the step
        // above has accepted it.
        QTest::keyClick(w->treeView(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(library.readItemField(1, kFieldRemark), gb("旧\r\n备注\r\n新"));
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::FindAndRemarkTest)
#include "find_and_remark_qtest.moc"

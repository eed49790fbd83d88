// The quick-find box as part of the window: it closes when the user goes elsewhere in the
// program, and it stays inside the window when the window's size changes.

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "app/code_editor.h"
#include "app/code_tree_view.h"
#include "app/startup/app_session.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

namespace {

QFrame* quickFindBox(MainWindow& w) {
    return w.findChild<QFrame*>(QStringLiteral("快速查找"));
}

QLineEdit* quickFindInput(MainWindow& w) {
    return w.findChild<QLineEdit*>(QStringLiteral("快速查找内容"));
}

// Opens the shown window and presses Ctrl+P in the tree.
std::unique_ptr<MainWindow> openWithTheBox(testing::WindowRun& run) {
    auto w = run.open();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) {
        return nullptr;
    }
    w->treeView()->setFocus();
    QTest::keyClick(w->treeView(), Qt::Key_P, Qt::ControlModifier);
    return w;
}

}  // namespace

class QuickFindBoxTest : public QObject {
    Q_OBJECT

private slots:
    void aClickElsewhereClosesTheBoxAndKeepsItsFocus() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = openWithTheBox(run);
        QVERIFY(w != nullptr);
        QVERIFY(quickFindBox(*w)->isVisible());
        QVERIFY(quickFindInput(*w)->hasFocus());
        QTest::keyClicks(quickFindInput(*w), QStringLiteral("abc"));
        QVERIFY(quickFindBox(*w)->isVisible());

        // The input's own menu is no leaving.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5));
        QApplication::sendEvent(quickFindInput(*w), &menuEvent);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QVERIFY(quickFindBox(*w)->isVisible());
        QApplication::activePopupWidget()->close();
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(quickFindBox(*w)->isVisible());

        QTest::mouseClick(w->editor()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QTRY_VERIFY(!quickFindBox(*w)->isVisible());
        QVERIFY(w->editor()->hasFocus());
        QCOMPARE(w->session().tree().selected(), 0);

        // Opened again, Esc still gives the focus back to where it was.
        QTest::keyClick(w->editor(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(quickFindBox(*w)->isVisible());
        QTest::keyClick(quickFindInput(*w), Qt::Key_Escape);
        QVERIFY(!quickFindBox(*w)->isVisible());
        QVERIFY(w->editor()->hasFocus());
    }

    // Enter selects through the normal selection: what was typed into the code view is stored
    // before the other node is shown.
    void enterKeepsTheTypingOfTheNodeLeft() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = openWithTheBox(run);
        QVERIFY(w != nullptr);
        AppSession& session = w->session();
        session.library().addNode(0, "alpha", 2, "code alpha");
        session.library().addNode(0, "beta", 2, "code beta");
        QTest::keyClick(quickFindInput(*w), Qt::Key_Escape);
        session.tree().select(1);
        QCOMPARE(w->editor()->codeText(), std::string("code alpha"));
        w->editor()->setFocus();
        w->editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(w->editor(), QStringLiteral(" typed"));

        QTest::keyClick(w->editor(), Qt::Key_P, Qt::ControlModifier);
        QTest::keyClicks(quickFindInput(*w), QStringLiteral("beta"));
        QTest::keyClick(quickFindInput(*w), Qt::Key_Return);
        QVERIFY(!quickFindBox(*w)->isVisible());
        QCOMPARE(session.tree().selected(), 2);
        QCOMPARE(w->editor()->codeText(), std::string("code beta"));
        QCOMPARE(session.store().readText(1, kFieldCode), std::string("code alpha typed"));
    }

    // The index built in the background at the start is taken over though nobody searches (so
    // it follows the writes, and the next start finds it current); then nothing polls any more.
    void theIndexBuiltAtTheStartIsTakenOverWithoutASearch() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        QFrame* box = quickFindBox(*w);
        QVERIFY(!box->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(w->session().searchIndex().state(),
                                  index::SearchIndex::State::Ready, 20000);
        const auto polling = [box] {
            const QList<QTimer*> timers = box->findChildren<QTimer*>();
            return std::any_of(timers.begin(), timers.end(),
                               [](const QTimer* t) { return t->isActive(); });
        };
        QTRY_VERIFY(!polling());
    }

    void theBoxFollowsTheWindowsSize() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = openWithTheBox(run);
        QVERIFY(w != nullptr);
        QFrame* box = quickFindBox(*w);
        QVERIFY(box->isVisible());
        for (const QSize size : {QSize(1000, 700), QSize(520, 300), QSize(800, 600)}) {
            w->resize(size);
            QTRY_COMPARE(w->size(), size);
            const QPoint treeTop = w->treeView()->mapTo(w.get(), QPoint(0, 0));
            QCOMPARE(box->geometry().topLeft(), treeTop);
            QVERIFY(box->geometry().right() < w->width());
            QVERIFY(box->geometry().bottom() < w->height());
            QVERIFY(box->width() >= std::min(w->treeView()->width(), w->width() - treeTop.x()));
        }
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::QuickFindBoxTest)
#include "quick_find_box_qtest.moc"

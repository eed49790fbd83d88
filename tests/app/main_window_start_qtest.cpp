// The main window's start, node display, text boundary and page file.

#include <QClipboard>
#include <QKeyEvent>
#include <QTabWidget>
#include <fstream>
#include <sstream>

#include "app/code_editor.h"
#include "app/code_tree_view.h"
#include "app/startup/about_text.h"
#include "app/startup/app_session.h"
#include "app/startup_progress_window.h"
#include "app/status_strip.h"
#include "app/tree_item_model.h"
#include "dialogs/widgets/qt_text.h"
#include "editing/move_commands.h"
#include "library/settings_keys.h"
#include "render/ide_renderer.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

using codelark::testing::gb;
using testing::qs;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode so CR bytes compare exactly; a missing file gives an empty
// string, which fails any comparison with a rendered page.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the code field by record number, not by tree ItemIndex, so the checks see where a write
// really landed.
std::string recordCode(AppSession& session, int record) {
    return session.store().readText(record, kFieldCode);
}

// Types text the way a keyboard with an input method does: key events that carry the text.
void typeText(QWidget* widget, const QString& text) {
    // Each character goes as its own key press with key code 0, so only the event's text reaches
    // the widget, and sendEvent delivers it at once.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Sets the view's current index; the tests then read the outcome from the session's tree and the
// editor.
void selectInView(MainWindow& w, int itemIndex) {
    w.treeView()->setCurrentIndex(w.treeModel()->indexForItem(itemIndex));
}

}  // namespace

class MainWindowStartTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh directory: the start creates both store files, reports no message and makes no
    // backup copy yet.
    void firstStartWithNoFiles() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        QVERIFY(run.messages.empty());
        QVERIFY(fs::exists(dir / "Codelark.edb"));
        QVERIFY(fs::exists(dir / "Codelark.edt"));
        QVERIFY(!fs::exists(dir / "Codelark.edb.bak"));

        QVERIFY(w->windowTitle().startsWith(qs("Codelark 1.4")));
        QCOMPARE(w->frameGeometry(), QRect(50, 50, 552, 387));
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QCOMPARE(w->tabs()->tabText(0), qs("文本显示"));
        QCOMPARE(w->tabs()->tabText(1), qs("网页显示"));
        QCOMPARE(w->tabs()->tabText(2), qs("剪辑区"));

        // The root, ItemIndex 0, is selected, and the editor shows the about text built for this
        // directory, both as code bytes and as the converted Qt string.
        QCOMPARE(w->session().tree().selected(), 0);
        QCOMPARE(w->treeView()->currentIndex(), w->treeModel()->indexForItem(0));
        const std::string about = aboutText(dir.path());
        QCOMPARE(w->editor()->codeText(), about);
        QCOMPARE(w->editor()->text(), dialogs::toQString(about));

        StatusStrip* status = w->statusStrip();
        QCOMPARE(status->text(0), qs("易语言代码"));
        QCOMPARE(status->text(1), qs("这是一个顶级父节点，其他所有节点均建立在其下。"));
        QCOMPARE(status->text(2), qs("子节点数目：0"));
        QCOMPARE(status->icon(), 0);
        // Widths count each wide character as two units and a digit as one, at 6 pixels a unit
        // plus 30: five characters give 10×6+30 = 90, and six characters plus the digit give
        // 13×6+30 = 108.
        QCOMPARE(status->partWidth(0), 10 * 6 + 30);
        QCOMPARE(status->partWidth(2), 13 * 6 + 30);

        // The page of the about text is on disk, as the renderer makes it.
        IdeRenderer renderer;
        QCOMPARE(fileBytes(dir / "$ide.Html"), renderer.renderForView(about));
        // The tree's saved selection is the root's index; no tab has been stored yet, so the tab
        // setting reads as the fallback value.
        QCOMPARE(run.setting(keys::treeSection(), keys::currentItem()), std::string("0"));
        QCOMPARE(run.setting(keys::tabSection(), keys::currentItem()), std::string("missing"));

        // Closing removes the page file and stores the window state.
        w->close();
        QVERIFY(!fs::exists(dir / "$ide.Html"));
        QCOMPARE(run.setting(keys::layoutSection(), keys::windowState()), std::string("0"));
    }

    void longCommandShowsItsProgressAfterHalfASecond() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        StatusStrip* status = w->statusStrip();
        // While busy, the first progress report shows no bar; after 550 ms, past the half-second
        // mark, the next report shows it, and leaving the busy state hides it again.
        w->ui().setBusy(true);
        w->ui().showProgress(1, 4);
        QVERIFY(!status->progressShown());  // a short command shows no bar
        QTest::qWait(550);
        w->ui().showProgress(1, 4);
        QVERIFY(status->progressShown());
        w->ui().setBusy(false);
        QVERIFY(!status->progressShown());
        w->close();
    }

    // Before the main window exists, the start-up copy has a window of its own, with the same
    // half-second rule.
    void startupCopyWindowAppearsAfterHalfASecond() {
        StartupProgressWindow window;
        window.setBusy(true);
        window.showProgress(1, 4);
        QVERIFY(window.isHidden());
        // Being busy sets the wait cursor at once, though the window itself stays hidden.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTest::qWait(550);
        window.showProgress(1, 4);
        QVERIFY(!window.isHidden());
        // One of four steps is shown as 1/4 = 25.
        QCOMPARE(window.shownShare(), 25);
        window.setBusy(false);
        QVERIFY(window.isHidden());
        // Leaving the busy state restores the cursor: no override cursor remains.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void editReachesTheRecordOfTheShownNodeAfterItMoved() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        AppSession& session = w->session();
        // Three nodes under the root get records 1, 2 and 3 at ItemIndex 1, 2 and 3.
        session.library().addNode(0, "A", 2, "code A");
        session.library().addNode(0, "B", 2, "code B");
        session.library().addNode(0, "C", 2, "code C");

        selectInView(*w, 3);  // C, record 3
        QCOMPARE(w->editor()->codeText(), std::string("code C"));
        w->editor()->setFocus();
        // The caret goes to the end first so Return and the typed word append, giving a CR LF
        // break before them.
        w->editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClick(w->editor(), Qt::Key_Return);
        QTest::keyClicks(w->editor(), QStringLiteral("more"));

        // C moves up past B: record 2 now stands at C's old ItemIndex.
        editing::moveNode(session.commandContext(), editing::SiblingDirection::Previous);
        // After the move ItemIndex 3 holds record 2 while the selected item holds record 3; the
        // edit must follow the record, not the index.
        QCOMPARE(session.tree().value(3), 2);
        QCOMPARE(session.tree().value(session.tree().selected()), 3);

        // Leaving the node writes the edit back: it lands in record 3, and records 1 and 2 stay as
        // they were.
        selectInView(*w, 1);
        QCOMPARE(recordCode(session, 3), std::string("code C\r\nmore"));
        QCOMPARE(recordCode(session, 2), std::string("code B"));
        QCOMPARE(recordCode(session, 1), std::string("code A"));
    }

    void unchangedTextKeepsItsExactBytes() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        AppSession& session = w->session();
        // Mixed breaks: CR LF, a bare LF, and a CR before a CR LF.
        const std::string mixed = "a\r\nb\nc\r\r\n" + gb("中文\xC2\xA0") + "\r\n";
        session.library().addNode(0, "mixed", 2, mixed);
        session.library().addNode(0, "other", 2, "x");

        // Showing and then leaving the node without typing stores the same bytes back.
        selectInView(*w, 1);
        QCOMPARE(w->editor()->codeText(), mixed);
        selectInView(*w, 2);
        QCOMPARE(recordCode(session, 1), mixed);

        // Once typed in, every line break is CR LF.
        selectInView(*w, 1);
        w->editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
        QTest::keyClicks(w->editor(), QStringLiteral("z"));
        selectInView(*w, 2);
        // After one typed character every break becomes CR LF, and the bare CR counts as a break
        // of its own: c\r\r\n turns into c\r\n\r\n.
        QCOMPARE(recordCode(session, 1), "za\r\nb\r\nc\r\n\r\n" + gb("中文\xC2\xA0") + "\r\n");
    }

    void typingRewritesThePageFile() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        // The page file is rendered from the shown node's code as soon as the node is selected.
        w->session().library().addNode(0, "S", 2, gb(".子程序 甲"));
        selectInView(*w, 1);
        IdeRenderer renderer;
        QCOMPARE(fileBytes(dir / "$ide.Html"), renderer.renderForView(gb(".子程序 甲")));
        w->editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        // One typed character is enough to rewrite the page with the new code.
        typeText(w->editor(), qs("乙"));
        QCOMPARE(fileBytes(dir / "$ide.Html"), renderer.renderForView(gb(".子程序 甲乙")));
    }

    void savedSelectionIsShownAtTheNextStart() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        {
            // The first run leaves ItemIndex 2 and the third tab selected when it closes.
            auto w = run.open();
            w->session().library().addNode(0, "A", 2, "code A");
            w->session().library().addNode(0, "B", 2, "code B");
            selectInView(*w, 2);
            w->tabs()->setCurrentIndex(2);  // as a click on the tab does
            w->close();
        }
        // The tab index is saved as text when the window closes.
        QCOMPARE(run.setting(keys::tabSection(), keys::currentItem()), std::string("2"));
        auto w = run.open();
        QCOMPARE(w->tabs()->currentIndex(), 2);
        QCOMPARE(w->session().tree().selected(), 2);
        QCOMPARE(w->editor()->codeText(), std::string("code B"));
        // The second start finds a store to back up, so the .bak file now exists, unlike at the
        // first start.
        QVERIFY(fs::exists(dir / "Codelark.edb.bak"));
    }

    void clipboardTextCrossesTheBoundary() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        auto w = run.open();
        // Incoming text with a bare LF comes out with every break as CR LF.
        QApplication::clipboard()->setText(qs("甲\n乙\r\n丙"));
        QCOMPARE(w->ui().clipboardText(), gb("甲\r\n乙\r\n丙"));
        // Going out, line ends stay CR LF, as the development environment reads them.
        w->ui().setClipboardText(gb("中\r\n文\n"));
        QCOMPARE(QApplication::clipboard()->text(), qs("中\r\n文\r\n"));
        // An empty clipboard gives an empty string.
        QApplication::clipboard()->clear();
        QCOMPARE(w->ui().clipboardText(), std::string());
    }

    // An edit that no selection change has written back yet is stored when the window closes.
    void closingWritesThePendingEdit() {
        codelark::testing::TempDir dir;
        testing::WindowRun run(dir.path());
        std::string typed;
        {
            auto w = run.open();
            w->session().library().addNode(0, "A", 2, "code A");
            selectInView(*w, 1);
            QTest::keyClicks(w->editor(), QStringLiteral("typed"));
            typed = w->editor()->codeText();
            w->close();
        }
        // Makes sure the keys did change the text, so the check below cannot pass on the unchanged
        // code.
        QVERIFY(typed != "code A");
        // The store is opened afresh from disk after the window is gone, so the check reads what
        // the close wrote.
        RecordStore store;
        QVERIFY(store.openStore(dir / "Codelark.edb", true));
        QCOMPARE(store.readText(1, kFieldCode), typed);
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::MainWindowStartTest)
#include "main_window_start_qtest.moc"

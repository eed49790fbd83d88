// The system clipboard as the main window hands it to the commands (GB18030 with CR LF, whatever
// line ends the other program used) and takes it back; the clip list's keys and a paste in the
// real window.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

#include "app/main_window.h"
#include "app/startup/app_session.h"
#include "library/node_kind.h"
#include "tests/app/window_fixture.h"

namespace codelark::clipboard {

using codelark::testing::gb;
using codelark::testing::utf8;

namespace {

// U+1F600 and U+20000 lie outside GBK; GB18030 gives them four bytes each.
const char* const kOutsideGbk = "笑\xF0\x9F\x98\x80 字\xF0\xA0\x80\x80";

}  // namespace

// Each slot runs against a real MainWindow opened by a WindowRun; QtTest calls init before and
// cleanup after every slot, so each test starts with a fresh tree and directory.
class ClipboardWindowTest final : public QObject {
    Q_OBJECT

private:
    // A fresh program directory for every test.
    std::unique_ptr<codelark::testing::TempDir> dir_;
    // Opens the window and holds the messages shown and the queued answers (messages, answers)
    // that the tests set and inspect.
    std::unique_ptr<app::testing::WindowRun> runner_;
    // Made by runner_->open(); cleanup resets it before the runner.
    std::unique_ptr<app::MainWindow> window_;

    // The application-wide clipboard that the window reads and writes, so text set here is what
    // the commands see.
    QClipboard* clipboard() { return QApplication::clipboard(); }

private slots:
    // Clearing the messages after open drops whatever the window reported while starting, so each
    // test sees only the messages its own steps cause.
    void init() {
        dir_ = std::make_unique<codelark::testing::TempDir>();
        runner_ = std::make_unique<app::testing::WindowRun>(dir_->path());
        window_ = runner_->open();
        runner_->messages.clear();
    }
    // Tears down in reverse order of construction: the window, then the runner that opened it,
    // then the directory it used.
    void cleanup() {
        window_.reset();
        runner_.reset();
        dir_.reset();
    }

    // Each row pairs what another program put on the clipboard with what the window hands on. A
    // lone LF becomes CR LF, an existing CR LF is not doubled, four-byte characters survive, and
    // an empty clipboard gives empty text.
    void textComesInWithCrlf_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("program");
        QTest::newRow("LF") << QString::fromUtf8("甲\n乙\n") << QString::fromUtf8("甲\r\n乙\r\n");
        QTest::newRow("CRLF") << QString::fromUtf8("甲\r\n乙") << QString::fromUtf8("甲\r\n乙");
        QTest::newRow("outside GBK") << QString::fromUtf8(kOutsideGbk) + QStringLiteral("\n")
                                     << QString::fromUtf8(kOutsideGbk) + QStringLiteral("\r\n");
        QTest::newRow("empty") << QString() << QString();
    }
    // clipboardText gives encoded bytes; utf8 turns them back so both sides compare as UTF-8
    // std::strings.
    void textComesInWithCrlf() {
        QFETCH(QString, system);
        QFETCH(QString, program);
        clipboard()->setText(system);
        QCOMPARE(utf8(window_->ui().clipboardText()), program.toStdString());
    }

    // In the other direction, bytes already in CR LF reach the clipboard with no extra CR.
    void textGoesOutWithCrlf() {
        window_->ui().setClipboardText(gb("甲\r\n乙\r\n"));
        QCOMPARE(clipboard()->text(), QString::fromUtf8("甲\r\n乙\r\n"));
    }

    // A round trip in through clipboardText and out through setClipboardText must give back the
    // same QString, so characters outside GBK must be neither lost nor replaced.
    void textOutsideGbkSurvivesPasteAndCopy() {
        const QString original = QString::fromUtf8(kOutsideGbk) + QStringLiteral("\r\n");
        clipboard()->setText(original);
        window_->ui().setClipboardText(window_->ui().clipboardText());
        QCOMPARE(clipboard()->text(), original);
    }

    // Image-only clipboard data has no text, so clipboardText is empty. The paste command then
    // refuses, leaving the tree at its single node and the empty-clipboard message in status field
    // 2.
    void clipboardWithoutTextIsEmpty() {
        auto* data = new QMimeData;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        clipboard()->setMimeData(data);
        QCOMPARE(window_->ui().clipboardText(), std::string());

        window_->session().runCommand(app::CommandId::PasteAsNewAuto);
        QCOMPARE(window_->session().tree().count(), 1);
        QCOMPARE(utf8(window_->session().status().text(2)),
                 std::string("剪辑板为空，不能粘贴为新建项目！"));
    }

    // Checks the stored record, not only the view: record 1 is the node just pasted (count goes
    // from 1 to 2), and its code field holds the LF text turned into CR LF.
    void pastedNodeKeepsTheTextWithCrlf() {
        clipboard()->setText(QString::fromUtf8(".子程序 甲, 整数型\n返回 (1)\n"));
        window_->session().runCommand(app::CommandId::PasteAsNewAuto);
        app::AppSession& session = window_->session();
        QCOMPARE(session.tree().count(), 2);
        QCOMPARE(utf8(session.library().readItemField(1, kFieldCode)),
                 std::string(".子程序 甲, 整数型\r\n返回 (1)\r\n"));
    }

    // A batch paste of two subroutines, then AddToClipArea with the root selected and Yes queued,
    // fills the clip list with both and switches the tabs to index 2.
    void clipListKeysReachTheClipArea() {
        app::AppSession& session = window_->session();
        clipboard()->setText(QString::fromUtf8(".子程序 甲\r\n.子程序 乙\r\n"));
        window_->session().runCommand(app::CommandId::BatchPasteSubroutines);
        session.tree().select(0);
        runner_->answers = {Answer::Yes};
        window_->session().runCommand(app::CommandId::AddToClipArea);
        QListWidget* list = window_->clipList();
        QCOMPARE(list->count(), 2);
        QCOMPARE(window_->tabs()->currentIndex(), 2);

        // After keys 1 and 0 the clipboard holds both pieces, joined by two extra CR LF pairs.
        QTest::keyClick(list, Qt::Key_1);
        QTest::keyClick(list, Qt::Key_0);
        QCOMPARE(utf8(window_->ui().clipboardText()),
                 std::string(".子程序 甲\r\n\r\n\r\n.子程序 乙\r\n"));

        // The messages are cleared first so that any box shown by Ctrl+Return would be seen; it
        // must ask nothing and leave both items.
        runner_->messages.clear();
        QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(runner_->messages.empty());
        QCOMPARE(list->count(), 2);

        // Plain Return asks once whether to empty the list, and with Ok queued the list ends
        // empty.
        runner_->answers = {Answer::Ok};
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(runner_->messages.size(), std::size_t{1});
        QCOMPARE(utf8(runner_->messages[0].text),
                 std::string("您确定要清空列表吗？（清空列表不会导致对应记录被删除）"));
        QCOMPARE(list->count(), 0);
    }
};

}  // namespace codelark::clipboard

CODELARK_QTEST_MAIN(codelark::clipboard::ClipboardWindowTest)
#include "clipboard_window_qtest.moc"

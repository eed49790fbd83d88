// The text input window: built from its request, laid out, its keys and buttons, reading and
// saving files, the question on closing with changes; and the service that opens it modal or not.

#include "dialogs/widgets/text_input_dialog.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>

#include "dialogs/widgets/file_dialog_chooser.h"
#include "dialogs/widgets/text_input_window_service.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

#include "tests/support/qt_test_main.h"

namespace codelark::dialogs {
namespace {

using testing::FakeUserInterface;
using testing::gb;
using testing::TempDir;

/// Answers the file dialogs from queues and records what they were opened with.
class FakeFileChooser final : public FileChooser {
public:
    // One recorded chooser call: which method ran (open, openMany or save) and the title, filter
    // and suffix it was given; openMany has no suffix and records it empty.
    struct Call {
        std::string kind;
        std::string title;
        std::string filter;
        std::string suffix;
    };
    std::vector<Call> calls;
    // Answers for chooseOpenFile and chooseSaveFile, taken in call order from one shared queue; a
    // queued nullopt acts as a cancelled dialog, and so does an empty queue.
    std::deque<std::optional<std::filesystem::path>> files;
    // Answers for chooseOpenFiles; an empty queue gives an empty list.
    std::deque<std::vector<std::filesystem::path>> fileLists;

    std::optional<std::filesystem::path> chooseOpenFile(std::string_view title,
                                                        std::string_view filter,
                                                        std::string_view suffix) override {
        calls.push_back({"open", std::string(title), std::string(filter), std::string(suffix)});
        return next(files);
    }
    std::vector<std::filesystem::path> chooseOpenFiles(std::string_view title,
                                                       std::string_view filter) override {
        calls.push_back({"openMany", std::string(title), std::string(filter), {}});
        return next(fileLists).value_or(std::vector<std::filesystem::path>{});
    }
    std::optional<std::filesystem::path> chooseSaveFile(std::string_view title,
                                                        std::string_view filter,
                                                        std::string_view suffix) override {
        calls.push_back({"save", std::string(title), std::string(filter), std::string(suffix)});
        return next(files);
    }

private:
    // Pops the front of the file-list queue, or gives nullopt when the queue is empty.
    template <typename T>
    static std::optional<T> next(std::deque<T>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    // Overload for the single-file queue, whose elements are already optional: it returns the
    // element itself, so a queued nullopt comes back as nullopt rather than wrapped in another
    // optional.
    static std::optional<std::filesystem::path> next(
        std::deque<std::optional<std::filesystem::path>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        auto value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Binary mode keeps zero bytes and CR LF exactly as given.
void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Widgets are found by object name, so the dialog must keep the names inputArea, promptArea and
// the button names used here; findChild gives null for a missing name.
QPlainTextEdit* input(QDialog& dialog) {
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
}
QPushButton* button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}
/// Types at the end of the input area.
void type(QDialog& dialog, const QString& text) {
    // Moving to the end first makes typed text append to the initial text, which the abcd and ab
    // results rely on.
    input(dialog)->moveCursor(QTextCursor::End);
    QTest::keyClicks(input(dialog), text);
}

/// Runs `step` on the open window once the event loop is waiting for it.
void whenOpen(TextInputWindowService& service, std::function<void(TextInputDialog&)> step) {
    // singleShot(0) runs the step from the event loop once showTextInput is waiting, so openWindow
    // gives the window it made. The service is captured by reference, so the test must still be
    // inside showTextInput when the timer fires.
    QTimer::singleShot(0, [&service, step] {
        TextInputDialog* window = service.openWindow();
        // QVERIFY returns from the lambda on failure, so step never runs with a null window.
        QVERIFY(window != nullptr);
        step(*window);
    });
}

/// The fake windows the dialog talks to, new for every test.
struct Fixture {
    // Both are handed by reference to every dialog made, so they must outlive it.
    FakeUserInterface ui;
    FakeFileChooser files;

    // The null parent makes a dialog with no owner window.
    std::unique_ptr<TextInputDialog> make(const TextInputRequest& request) {
        return std::make_unique<TextInputDialog>(request, files, ui, nullptr);
    }
};

}  // namespace

// Each slot makes its own Fixture, so questions, messages and chooser calls start empty in every
// test.
class TextInputDialogTest final : public QObject {
    Q_OBJECT

private slots:
    // Underscores and descenders of a prompt were cut off when its lines were given 12 pixels.
    void thePromptShowsItsWholeLines_data() {
        QTest::addColumn<QByteArray>("prompt");
        QTest::newRow("quoted name") << QByteArray("“FF_GetRealtimeFps”的备注信息：");
        QTest::newRow("descenders") << QByteArray("一行\r\ng_y_p_q");
    }
    // The prompt area must be at least as tall as its lines at the font's real line spacing, and
    // must end above the input area's top.
    void thePromptShowsItsWholeLines() {
        QFETCH(QByteArray, prompt);
        Fixture f;
        TextInputRequest request("");
        request.prompt = gb(prompt.toStdString());
        auto dialog = f.make(request);
        dialog->show();
        auto* area = dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"));
        const int lines = area->document()->blockCount();
        QVERIFY(area->height() >= lines * area->fontMetrics().lineSpacing());
        QVERIFY(area->geometry().bottom() <= input(*dialog)->geometry().top());
    }

    // The request's CR LF text shows in the editor with plain line feeds, while inputText gives it
    // back with CR LF. The open button's tag is 1 here, against 0 in choose-file mode, and an
    // unsized request gives a 484 by 342 window.
    void builtFromTheRequest() {
        Fixture f;
        TextInputRequest request(gb("第一行\r\n第二行"));
        request.prompt = gb("提示");
        request.title = gb("标题：");
        auto dialog = f.make(request);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("标题："));
        QCOMPARE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"))->toPlainText(),
                 QStringLiteral("提示"));
        QCOMPARE(input(*dialog)->toPlainText(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(dialog->inputText(), gb("第一行\r\n第二行"));
        QCOMPARE(button(*dialog, "openButton")->text(), QStringLiteral("打开(&D)..."));
        QCOMPARE(button(*dialog, "openButton")->property("tag").toString(), QStringLiteral("1"));
        QVERIFY(!button(*dialog, "saveButton")->isHidden());
        QCOMPARE(button(*dialog, "saveButton")->text(), QStringLiteral("另存到(&L)..."));
        QCOMPARE(button(*dialog, "confirmButton")->text(), QStringLiteral("确认(&1)"));
        QCOMPARE(button(*dialog, "cancelButton")->text(), QStringLiteral("取消(&2)"));
        QCOMPARE(dialog->size(), QSize(484, 342));
        QVERIFY(!dialog->confirmed());
    }

    // A request built from its text alone gets the default prompt and title, mode 0, visible, no
    // file choosing, content size 0 and no owner.
    void defaultsOfTheRequest() {
        const TextInputRequest request("");
        QCOMPARE(request.prompt,
                 gb("请输入文本，或读入文本，编辑完毕后请按下 Ctrl + 回车键返回："));
        QCOMPARE(request.title, gb("输入："));
        QCOMPARE(request.inputMode, 0);
        QVERIFY(request.visible);
        QVERIFY(!request.chooseFileMode);
        QCOMPARE(request.contentWidth, 0);
        QCOMPARE(request.contentHeight, 0);
        QCOMPARE(request.parentWindow, OwnerWindow::None);
    }

    // The stay-on-top flag is taken from the owner when the dialog is built; the second dialog
    // shows it is not set otherwise.
    void staysOnTopWithAnOwnerThatDoes() {
        Fixture f;
        QWidget owner;
        owner.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        TextInputDialog onTop(TextInputRequest(""), f.files, f.ui, &owner);
        QVERIFY(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        owner.setWindowFlag(Qt::WindowStaysOnTopHint, false);
        TextInputDialog normal(TextInputRequest(""), f.files, f.ui, &owner);
        QVERIFY(!normal.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void chooseFileModeHidesSaveAndPicksNamesByDefault() {
        Fixture f;
        TextInputRequest request("");
        request.chooseFileMode = true;
        auto dialog = f.make(request);
        QCOMPARE(button(*dialog, "openButton")->text(), QStringLiteral("选择(&X)..."));
        QCOMPARE(button(*dialog, "openButton")->property("tag").toString(), QStringLiteral("0"));
        QVERIFY(button(*dialog, "saveButton")->isHidden());

        dialog->save();  // as Ctrl+S: nothing while the button is hidden
        QTest::mouseClick(button(*dialog, "openButton"), Qt::LeftButton);
        // A left click opens the multi-file chooser and a right click the single-file one; the
        // save while hidden made no call, so there are exactly two.
        QTest::mouseClick(button(*dialog, "openButton"), Qt::RightButton);
        QCOMPARE(f.files.calls.size(), std::size_t{2});
        QCOMPARE(f.files.calls[0].kind, std::string("openMany"));
        QCOMPARE(f.files.calls[1].kind, std::string("open"));
        QCOMPARE(f.files.calls[1].title, gb("选择文件名："));
    }

    // The window takes the client size initialClientSize gives for a 300 by 200 content and a
    // 600-pixel prompt: 310 by 268.
    void contentSizeSetsTheWindowSize() {
        Fixture f;
        TextInputRequest request("");
        request.prompt = std::string(100, 'x');
        request.contentWidth = 300;
        request.contentHeight = 200;
        auto dialog = f.make(request);
        QCOMPARE(dialog->size(), QSize(310, 24 + 200 + 34 + 10));
        // "About" the asked height: the margins above and below the prompt take one pixel more,
        // and the prompt's two lines take what the font needs beyond 12 pixels each.
        auto* prompt = dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"));
        // extra is how far two real font lines plus 2 exceed the 24 the layout measured, never
        // below 0. The input area moves down by it and loses as much height, so its bottom stays
        // at 234.
        const int extra = std::max(0, 2 * prompt->fontMetrics().lineSpacing() + 2 - 24);
        QCOMPARE(input(*dialog)->geometry(), QRect(5, 4 + 24 + extra + 7, 300, 199 - extra));
    }

    // Without a prompt, the prompt area is hidden and the input area starts at 7, as in the layout
    // test.
    void emptyPromptHidesThePromptArea() {
        Fixture f;
        TextInputRequest request("");
        request.prompt = "";
        auto dialog = f.make(request);
        dialog->show();
        QVERIFY(!dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"))->isVisible());
        QCOMPARE(input(*dialog)->y(), 7);
    }

    // Resizing lays the buttons out again, with cancel 88 wide at the right edge of the 590-wide
    // bar; at 1 by 1 the input area shrinks to 0 high and the call returns.
    void layoutFollowsResizeWithoutHangingWhenTiny() {
        Fixture f;
        auto dialog = f.make(TextInputRequest("x"));
        dialog->show();
        dialog->resize(600, 400);
        QCOMPARE(button(*dialog, "cancelButton")->geometry(), QRect(590 - 88, 5, 88, 25));
        dialog->resize(1, 1);
        QCOMPARE(input(*dialog)->height(), 0);
    }

    // Confirming without edits returns the initial bytes exactly, CR LF included, and accepts the
    // dialog.
    void confirmWithoutChangesGivesTheInitialText() {
        Fixture f;
        const std::string initial = gb("备注\r\n第二行\r\n");
        auto dialog = f.make(TextInputRequest(initial));
        QTest::mouseClick(button(*dialog, "confirmButton"), Qt::LeftButton);
        QVERIFY(dialog->confirmed());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->resultText(), initial);
    }

    // Cancel closes without the discard question even after typing, and resultText is empty
    // because nothing was confirmed.
    void cancelAfterChangesAsksNothingAndGivesTheEmptyText() {
        Fixture f;
        auto dialog = f.make(TextInputRequest("abc"));
        dialog->show();
        type(*dialog, QStringLiteral("def"));
        QTest::mouseClick(button(*dialog, "cancelButton"), Qt::LeftButton);
        QVERIFY(f.ui.questions.empty());
        QVERIFY(!dialog->confirmed());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->resultText(), std::string());
    }

    void closeBoxAfterChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("no") << int(Answer::No) << true;
        QTest::newRow("yes") << int(Answer::Yes) << false;
    }
    // The close box asks before discarding: No keeps the window open with the edited text, and Yes
    // closes it with an empty result. The question uses YesNo buttons and the question icon.
    void closeBoxAfterChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        Fixture f;
        auto dialog = f.make(TextInputRequest("abc"));
        dialog->show();
        type(*dialog, QStringLiteral("d"));
        f.ui.answers.push_back(static_cast<Answer>(answer));
        dialog->close();
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
        QCOMPARE(f.ui.questions[0].text, gb("您已经对文档做了修改，请问真的要放弃吗？"));
        QCOMPARE(f.ui.questions[0].buttons, MessageButtons::YesNo);
        QCOMPARE(f.ui.questions[0].icon, MessageIcon::Question);
        QCOMPARE(dialog->isVisible(), staysOpen);
        QCOMPARE(dialog->inputText(), std::string("abcd"));
        QVERIFY(!dialog->confirmed());
        if (!staysOpen) {
            QCOMPARE(dialog->resultText(), std::string());
        }
    }

    // Typing x and then Backspace brings back the original text, so the dialog counts as unchanged
    // and closes without asking.
    void closeBoxWithoutChangesClosesAtOnce() {
        Fixture f;
        auto dialog = f.make(TextInputRequest(gb("原文\r\n")));
        dialog->show();
        type(*dialog, QStringLiteral("x"));
        QTest::keyClick(input(*dialog), Qt::Key_Backspace);
        dialog->close();
        QVERIFY(f.ui.questions.empty());
        QVERIFY(!dialog->isVisible());
    }

    // Escape takes the same path as the close box: with No queued the question appears once and
    // the window stays open.
    void escapeGoesThroughTheCloseQuestion() {
        Fixture f;
        auto dialog = f.make(TextInputRequest(""));
        dialog->show();
        type(*dialog, QStringLiteral("x"));
        f.ui.answers.push_back(Answer::No);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
        QVERIFY(dialog->isVisible());
    }

    void ctrlEnterConfirms_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    // Ctrl with Return or with keypad Enter confirms from inside the editor, and the result
    // includes what was typed.
    void ctrlEnterConfirms() {
        QFETCH(int, key);
        Fixture f;
        auto dialog = f.make(TextInputRequest("a"));
        dialog->show();
        type(*dialog, QStringLiteral("b"));
        QTest::keyClick(input(*dialog), static_cast<Qt::Key>(key), Qt::ControlModifier);
        QVERIFY(dialog->confirmed());
        QCOMPARE(dialog->resultText(), std::string("ab"));
    }

    // Return alone, Ctrl+Shift+Return and Ctrl+Alt+O stay with the editor: no confirm, no chooser
    // call, and the window stays open.
    void otherModifiersLeaveTheKeysToTheInputArea() {
        Fixture f;
        auto dialog = f.make(TextInputRequest(""));
        dialog->show();
        type(*dialog, QStringLiteral("a"));
        QTest::keyClick(input(*dialog), Qt::Key_Return);
        QTest::keyClick(input(*dialog), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(input(*dialog), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!dialog->confirmed());
        QVERIFY(f.files.calls.empty());
        QVERIFY(dialog->isVisible());
    }

    // Ctrl+A selects all in the editor, then Ctrl+S asks for a save file and Ctrl+O for an open
    // file, recorded in that order.
    void ctrlKeysRunTheirActions() {
        Fixture f;
        TempDir dir;
        auto dialog = f.make(TextInputRequest("abc"));
        dialog->show();
        QTest::keyClick(input(*dialog), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(input(*dialog)->textCursor().selectedText(), QStringLiteral("abc"));
        f.files.files.push_back(dir / "out.txt");
        QTest::keyClick(input(*dialog), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(input(*dialog), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.files.calls.size(), std::size_t{2});
        QCOMPARE(f.files.calls[0].kind, std::string("save"));
        QCOMPARE(f.files.calls[1].kind, std::string("open"));
    }

    // The open button reads the chosen file only up to its zero byte and replaces old; the length
    // 5 puts the zero and the tail into the file.
    void readingAFileKeepsTheTextBeforeAZeroByte() {
        Fixture f;
        TempDir dir;
        writeRaw(dir / "in.txt", gb("读入\r\n文本") + std::string("\0tail", 5));
        auto dialog = f.make(TextInputRequest("old"));
        f.files.files.push_back(dir / "in.txt");
        QTest::mouseClick(button(*dialog, "openButton"), Qt::LeftButton);
        QCOMPARE(f.files.calls.size(), std::size_t{1});
        QCOMPARE(f.files.calls[0].title, gb("读入文本："));
        QCOMPARE(f.files.calls[0].filter, gb("Win文本(*.txt)|*.txt|\r\n所有文档(*.*)|*.*|"));
        QCOMPARE(f.files.calls[0].suffix, std::string("txt"));
        QCOMPARE(dialog->inputText(), gb("读入\r\n文本"));
    }

    void unreadableFileEmptiesAndCancelKeeps() {
        Fixture f;
        TempDir dir;
        auto dialog = f.make(TextInputRequest("old"));
        // A cancelled chooser leaves the text alone.
        f.files.files.push_back(std::nullopt);
        dialog->openDefault();
        QCOMPARE(dialog->inputText(), std::string("old"));
        // A missing file empties the text without any message box.
        f.files.files.push_back(dir / "missing.txt");
        dialog->openDefault();
        QCOMPARE(dialog->inputText(), std::string());
        QVERIFY(f.ui.messages.empty());
    }

    // The picked names are joined with CR LF. A second pick is appended after a CR LF, and a
    // cancelled pick (empty queue, empty list) changes nothing.
    void pickingThreeNamesIntoAnEmptyArea() {
        Fixture f;
        auto dialog = f.make(TextInputRequest(""));
        f.files.fileLists.push_back({"/a/one.txt", "/b/two", std::filesystem::path(u8"/c/三.txt")});
        QTest::mouseClick(button(*dialog, "openButton"), Qt::RightButton);
        QCOMPARE(f.files.calls.size(), std::size_t{1});
        QCOMPARE(f.files.calls[0].title, gb("请选择文件名（允许多个连选）："));
        QCOMPARE(f.files.calls[0].filter, gb("全部文件|*.*|TXT文件|*.txt|"));
        QCOMPARE(dialog->inputText(), gb("/a/one.txt\r\n/b/two\r\n/c/三.txt"));

        f.files.fileLists.push_back({"/d"});
        dialog->openOther();
        QCOMPARE(dialog->inputText(), gb("/a/one.txt\r\n/b/two\r\n/c/三.txt\r\n/d"));
        dialog->openOther();  // cancelled
        QCOMPARE(dialog->inputText(), gb("/a/one.txt\r\n/b/two\r\n/c/三.txt\r\n/d"));
    }

    // Three saves: a writable path, a path in a missing folder, and a cancel. Only the first two
    // show a message, success then failure, both with the information icon, and the file holds the
    // exact text bytes.
    void savingWritesTheBytesAndSaysHowItWent() {
        Fixture f;
        TempDir dir;
        const std::string text = gb("中文\r\n第二行");
        auto dialog = f.make(TextInputRequest(text));
        f.files.files.push_back(dir / "out.txt");
        f.files.files.push_back(dir / "no-such-folder" / "out.txt");
        f.files.files.push_back(std::nullopt);
        dialog->save();
        dialog->save();
        dialog->save();
        QCOMPARE(f.files.calls.size(), std::size_t{3});
        QCOMPARE(f.files.calls[0].title, gb("另存编辑框中的文本数据到文件："));
        QCOMPARE(f.files.calls[0].suffix, std::string("txt"));
        std::ifstream in(dir / "out.txt", std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), text);
        QCOMPARE(f.ui.messages.size(), std::size_t{2});
        QCOMPARE(f.ui.messages[0].text, gb("写出成功！"));
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Information);
        QCOMPARE(f.ui.messages[1].text, gb("写出失败！"));
        QCOMPARE(f.ui.messages[1].icon, MessageIcon::Information);
    }

    // Names lose the stored CR LF. A name that already holds its pattern in parentheses is used as
    // it is; others get a space and the pattern in parentheses.
    void fileFilterNamesKeepTheirPatternAndLoseTheLineBreak() {
        QCOMPARE(qtFileFilter(gb("Win文本(*.txt)|*.txt|\r\n所有文档(*.*)|*.*|")),
                 QStringLiteral("Win文本(*.txt);;所有文档(*.*)"));
        QCOMPARE(qtFileFilter(gb("全部文件|*.*|TXT文件|*.txt|")),
                 QStringLiteral("全部文件 (*.*);;TXT文件 (*.txt)"));
    }

    // --- The service ---------------------------------------------------------------------------

    void serviceModalConfirmReturnsTrueAndTheText() {
        // The owner is set only because parentWindow asks for the main window. The edit happens
        // inside the open modal window, and once showTextInput returns, the service reports no
        // open window.
        Fixture f;
        QWidget mainWindow;
        TextInputWindowService service(&mainWindow, f.files, f.ui);
        TextInputRequest request(gb("旧\r\n备注"));
        request.parentWindow = OwnerWindow::MainWindow;
        whenOpen(service, [&](TextInputDialog& window) {
            QCOMPARE(window.parentWidget(), &mainWindow);
            QVERIFY(window.isModal());
            input(window)->moveCursor(QTextCursor::End);
            QTest::keyClicks(input(window), QStringLiteral("!"));
            window.confirm();
        });
        QVERIFY(service.showTextInput(request));
        QCOMPARE(service.lastInputText(), gb("旧\r\n备注!"));
        QCOMPARE(service.openWindow(), nullptr);
    }

    void programClosingEndsTheWindowKeepingItsText_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed") << QStringLiteral("!");
        QTest::newRow("unchanged") << QString();
    }
    void programClosingEndsTheWindowKeepingItsText() {
        // Nobody is there to answer the close question: the text is kept as on confirm.
        QFETCH(QString, typed);
        Fixture f;
        TextInputWindowService service(nullptr, f.files, f.ui);
        whenOpen(service, [&](TextInputDialog& window) {
            type(window, typed);
            // The window ends without the close question, and showTextInput still returns true.
            window.endForClosingProgram();
        });
        QVERIFY(service.showTextInput(TextInputRequest(gb("旧\r\n备注"))));
        QCOMPARE(service.lastInputText(), gb("旧\r\n备注") + typed.toStdString());
        QVERIFY(f.ui.questions.empty());
    }

    // A confirm and then a cancel on the same service: the second run returns false and empties
    // lastInputText, so no text from the earlier run remains.
    void serviceCancelReturnsFalseAndTheEmptyText() {
        Fixture f;
        TextInputWindowService service(nullptr, f.files, f.ui);
        whenOpen(service, [](TextInputDialog& window) { window.confirm(); });
        QVERIFY(service.showTextInput(TextInputRequest("a")));
        whenOpen(service, [](TextInputDialog& window) {
            QCOMPARE(window.parentWidget(), nullptr);
            window.cancel();
        });
        QVERIFY(!service.showTextInput(TextInputRequest("b")));
        QCOMPARE(service.lastInputText(), std::string());
    }

    // With false as the second argument the window is not modal, yet showTextInput returns only
    // after it has closed. Closing after typing asks once, and Yes ends it with no result.
    void serviceNonModalWaitsUntilTheWindowIsGone() {
        Fixture f;
        TextInputWindowService service(nullptr, f.files, f.ui);
        whenOpen(service, [&](TextInputDialog& window) {
            QVERIFY(!window.isModal());
            f.ui.answers.push_back(Answer::Yes);
            QTest::keyClicks(input(window), QStringLiteral("x"));
            window.close();
        });
        QVERIFY(!service.showTextInput(TextInputRequest(""), false));
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
        QCOMPARE(service.lastInputText(), std::string());
    }

    // With visible false no window opens and showTextInput returns false at once, so no timer step
    // is needed.
    void serviceHiddenWindowEndsAtOnce() {
        Fixture f;
        TextInputWindowService service(nullptr, f.files, f.ui);
        TextInputRequest request("a");
        request.visible = false;
        QVERIFY(!service.showTextInput(request));
        QCOMPARE(service.openWindow(), nullptr);
    }

    // The main window given to the service is destroyed before the request; asking for it as owner
    // must then give a window with no parent.
    void serviceOwnerGoneMeansNoOwner() {
        Fixture f;
        auto mainWindow = std::make_unique<QWidget>();
        TextInputWindowService service(mainWindow.get(), f.files, f.ui);
        mainWindow.reset();
        TextInputRequest request("a");
        request.parentWindow = OwnerWindow::MainWindow;
        whenOpen(service, [](TextInputDialog& window) {
            QCOMPARE(window.parentWidget(), nullptr);
            window.confirm();
        });
        QVERIFY(service.showTextInput(request));
    }
};

}  // namespace codelark::dialogs

CODELARK_QTEST_MAIN(codelark::dialogs::TextInputDialogTest)
#include "text_input_dialog_qtest.moc"

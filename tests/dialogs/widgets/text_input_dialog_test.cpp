/*
 * Tests the text input dialog and the window service that runs it. The tests drive real Qt widgets
 * with QTest key and mouse events, while a fake user interface and a queue-fed fake file chooser
 * stand in for message boxes and file dialogs. Each dialog test builds a TextInputRequest,
 * constructs the dialog through the fixture's make helper, finds child widgets by object name, and
 * checks texts, geometry, the confirmed flag and the result text. File tests queue answers in
 * FakeFileChooser before triggering open or save, then inspect the recorded calls in order.
 * Service tests use whenOpen to schedule a zero-delay step that runs inside the event loop
 * showTextInput waits in.
 */
#include "dialogs/widgets/text_input_dialog.h"

#include <gtest/gtest.h>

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

namespace codelark::dialogs {
namespace {

using testing::FakeUserInterface;
using testing::gb;
using testing::TempDir;

/// Answers the file dialogs from queues and records what they were opened with.
class FakeFileChooser final : public FileChooser {
public:
    // One recorded dialog request. kind is "open", "openMany" or "save", and suffix stays empty
    // for the multi-file call, which takes none.
    struct Call {
        std::string kind;
        std::string title;
        std::string filter;
        std::string suffix;
    };
    // Appended in call order, so tests index it to check which dialog ran first and with what
    // arguments.
    std::vector<Call> calls;
    // Answers shared by chooseOpenFile and chooseSaveFile, taken front first. A queued nullopt
    // acts as a cancelled dialog, and an empty queue gives the same nullopt.
    std::deque<std::optional<std::filesystem::path>> files;
    // Answers for chooseOpenFiles. When the queue is empty, the call returns an empty list.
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
        // next yields nullopt on an empty queue, which value_or turns into an empty vector.
        return next(fileLists).value_or(std::vector<std::filesystem::path>{});
    }
    std::optional<std::filesystem::path> chooseSaveFile(std::string_view title,
                                                        std::string_view filter,
                                                        std::string_view suffix) override {
        calls.push_back({"save", std::string(title), std::string(filter), std::string(suffix)});
        return next(files);
    }

private:
    // Generic pop from the front of a queue, returning nullopt when nothing is queued.
    template <typename T>
    static std::optional<T> next(std::deque<T>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    // For the files queue this non-template overload wins over the template, an exact non-template
    // match being preferred. It returns the stored optional itself instead of wrapping it, so a
    // queued nullopt comes back as nullopt.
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

// Binary mode writes the bytes unchanged, so embedded zero bytes and \r\n reach the file exactly
// as given.
void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TextInputDialogTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    FakeFileChooser files;

    // Passes nullptr as owner. The fake chooser and UI are fixture members, so their queues and
    // records carry over between dialogs made in one test.
    std::unique_ptr<TextInputDialog> make(const TextInputRequest& request) {
        return std::make_unique<TextInputDialog>(request, files, ui, nullptr);
    }
    // Looks the widget up by object name and returns null if the dialog has no such child.
    static QPlainTextEdit* input(QDialog& dialog) {
        return dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputArea"));
    }
    static QPushButton* button(QDialog& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }
    /// Types at the end of the input area.
    static void type(QDialog& dialog, const QString& text) {
        // Moves to the end so typed text is appended; keyClicks alone inserts wherever the cursor
        // happens to be.
        input(dialog)->moveCursor(QTextCursor::End);
        QTest::keyClicks(input(dialog), text);
    }
};

// Underscores and descenders of a prompt were cut off when its lines were given 12 pixels.
TEST_F(TextInputDialogTest, ThePromptShowsItsWholeLines) {
    // The second prompt's \r\n gives two blocks, so the height check below must cover two line
    // spacings.
    for (const char* prompt : {"“FF_GetRealtimeFps”的备注信息：", "一行\r\ng_y_p_q"}) {
        TextInputRequest request("");
        request.prompt = gb(prompt);
        auto dialog = make(request);
        dialog->show();
        auto* area = dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"));
        const int lines = area->document()->blockCount();
        EXPECT_GE(area->height(), lines * area->fontMetrics().lineSpacing()) << prompt;
        // The prompt's bottom edge must not reach below the input area's top, so the two never
        // overlap.
        EXPECT_LE(area->geometry().bottom(), input(*dialog)->geometry().top()) << prompt;
    }
}

TEST_F(TextInputDialogTest, BuiltFromTheRequest) {
    // The initial text uses \r\n. The editor is expected to show \n, while inputText gives \r\n
    // back unchanged.
    TextInputRequest request(gb("第一行\r\n第二行"));
    request.prompt = gb("提示");
    request.title = gb("标题：");
    auto dialog = make(request);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("标题："));
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"))->toPlainText(),
              QStringLiteral("提示"));
    EXPECT_EQ(input(*dialog)->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(dialog->inputText(), gb("第一行\r\n第二行"));
    EXPECT_EQ(button(*dialog, "openButton")->text(), QStringLiteral("打开(&D)..."));
    // The tag is "1" in the normal mode and "0" in choose-file mode, as the later test checks.
    EXPECT_EQ(button(*dialog, "openButton")->property("tag").toString(), QStringLiteral("1"));
    EXPECT_FALSE(button(*dialog, "saveButton")->isHidden());
    EXPECT_EQ(button(*dialog, "saveButton")->text(), QStringLiteral("另存到(&L)..."));
    EXPECT_EQ(button(*dialog, "confirmButton")->text(), QStringLiteral("确认(&1)"));
    EXPECT_EQ(button(*dialog, "cancelButton")->text(), QStringLiteral("取消(&2)"));
    // Default size when contentWidth and contentHeight are both 0.
    EXPECT_EQ(dialog->size(), QSize(484, 342));
    EXPECT_FALSE(dialog->confirmed());
}

TEST_F(TextInputDialogTest, DefaultsOfTheRequest) {
    const TextInputRequest request("");
    EXPECT_EQ(request.prompt, gb("请输入文本，或读入文本，编辑完毕后请按下 Ctrl + 回车键返回："));
    EXPECT_EQ(request.title, gb("输入："));
    EXPECT_EQ(request.inputMode, 0);
    EXPECT_TRUE(request.visible);
    EXPECT_FALSE(request.chooseFileMode);
    EXPECT_EQ(request.contentWidth, 0);
    EXPECT_EQ(request.contentHeight, 0);
    EXPECT_EQ(request.parentWindow, OwnerWindow::None);
}

// The stay-on-top flag is read from the owner at construction, so each dialog is built after the
// owner's flag is set.
TEST_F(TextInputDialogTest, StaysOnTopWithAnOwnerThatDoes) {
    QWidget owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    TextInputDialog onTop(TextInputRequest(""), files, ui, &owner);
    EXPECT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    TextInputDialog normal(TextInputRequest(""), files, ui, &owner);
    EXPECT_FALSE(normal.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(TextInputDialogTest, ChooseFileModeHidesSaveAndPicksNamesByDefault) {
    TextInputRequest request("");
    request.chooseFileMode = true;
    auto dialog = make(request);
    EXPECT_EQ(button(*dialog, "openButton")->text(), QStringLiteral("选择(&X)..."));
    EXPECT_EQ(button(*dialog, "openButton")->property("tag").toString(), QStringLiteral("0"));
    EXPECT_TRUE(button(*dialog, "saveButton")->isHidden());

    dialog->save();  // as Ctrl+S: nothing while the button is hidden
    // In choose-file mode, a left click asks for several names and a right click asks for a single
    // name with the name-picking title. Together with the ignored save, this leaves the order
    // openMany then open.
    QTest::mouseClick(button(*dialog, "openButton"), Qt::LeftButton);
    QTest::mouseClick(button(*dialog, "openButton"), Qt::RightButton);
    ASSERT_EQ(files.calls.size(), 2u);
    EXPECT_EQ(files.calls[0].kind, "openMany");
    EXPECT_EQ(files.calls[1].kind, "open");
    EXPECT_EQ(files.calls[1].title, gb("选择文件名："));
}

TEST_F(TextInputDialogTest, ContentSizeSetsTheWindowSize) {
    TextInputRequest request("");
    request.prompt = std::string(100, 'x');
    request.contentWidth = 300;
    request.contentHeight = 200;
    auto dialog = make(request);
    // Width is contentWidth plus 10 (310), and height is 24 + 200 + 34 + 10 = 268.
    EXPECT_EQ(dialog->size(), QSize(310, 24 + 200 + 34 + 10));
    // "About" the asked height: the margins above and below the prompt take one pixel more, and
    // the prompt's two lines take what the font needs beyond 12 pixels each.
    auto* prompt = dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"));
    // If the line spacing were 15, extra = max(0, 30 + 2 - 24) = 8, so the input sits at y 43 with
    // height 191.
    const int extra = std::max(0, 2 * prompt->fontMetrics().lineSpacing() + 2 - 24);
    EXPECT_EQ(input(*dialog)->geometry(), QRect(5, 4 + 24 + extra + 7, 300, 199 - extra));
}

TEST_F(TextInputDialogTest, EmptyPromptHidesThePromptArea) {
    TextInputRequest request("");
    request.prompt = "";
    auto dialog = make(request);
    dialog->show();
    EXPECT_FALSE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("promptArea"))->isVisible());
    // With the prompt hidden, the input starts at y 7, the same offset that follows the prompt in
    // the sized case.
    EXPECT_EQ(input(*dialog)->y(), 7);
}

TEST_F(TextInputDialogTest, LayoutFollowsResizeWithoutHangingWhenTiny) {
    auto dialog = make(TextInputRequest("x"));
    dialog->show();
    dialog->resize(600, 400);
    // At width 600 the cancel button is 88 wide with its left edge at 502, so it ends 10 pixels
    // short of the right edge.
    EXPECT_EQ(button(*dialog, "cancelButton")->geometry(), QRect(590 - 88, 5, 88, 25));
    dialog->resize(1, 1);
    // At 1 by 1 the input height is expected to clamp to 0, and the test finishing at all shows
    // the layout does not loop.
    EXPECT_EQ(input(*dialog)->height(), 0);
}

TEST_F(TextInputDialogTest, ConfirmWithoutChangesGivesTheInitialText) {
    const std::string initial = gb("备注\r\n第二行\r\n");
    auto dialog = make(TextInputRequest(initial));
    QTest::mouseClick(button(*dialog, "confirmButton"), Qt::LeftButton);
    EXPECT_TRUE(dialog->confirmed());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The result keeps the initial text byte for byte, trailing \r\n included.
    EXPECT_EQ(dialog->resultText(), initial);
}

TEST_F(TextInputDialogTest, CancelAfterChangesAsksNothingAndGivesTheEmptyText) {
    auto dialog = make(TextInputRequest("abc"));
    dialog->show();
    type(*dialog, QStringLiteral("def"));
    QTest::mouseClick(button(*dialog, "cancelButton"), Qt::LeftButton);
    // The cancel button closes without any question even after edits, and the result text is
    // empty.
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(dialog->confirmed());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->resultText(), "");
}

TEST_F(TextInputDialogTest, CloseBoxAfterChangesAsks) {
    struct Case {
        Answer answer;
        bool staysOpen;
    };
    // No keeps the window open and Yes closes it. questions is cleared on each pass because ui is
    // shared by both dialogs.
    for (const Case c : {Case{Answer::No, true}, Case{Answer::Yes, false}}) {
        ui.questions.clear();
        auto dialog = make(TextInputRequest("abc"));
        dialog->show();
        type(*dialog, QStringLiteral("d"));
        ui.answers.push_back(c.answer);
        dialog->close();
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].text, gb("您已经对文档做了修改，请问真的要放弃吗？"));
        EXPECT_EQ(ui.questions[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(ui.questions[0].icon, MessageIcon::Question);
        EXPECT_EQ(dialog->isVisible(), c.staysOpen);
        // The typed "d" is kept in inputText whichever answer is given.
        EXPECT_EQ(dialog->inputText(), "abcd");
        EXPECT_FALSE(dialog->confirmed());
        if (!c.staysOpen) {
            EXPECT_EQ(dialog->resultText(), "");
        }
    }
}

TEST_F(TextInputDialogTest, CloseBoxWithoutChangesClosesAtOnce) {
    auto dialog = make(TextInputRequest(gb("原文\r\n")));
    dialog->show();
    type(*dialog, QStringLiteral("x"));
    // Typing and then deleting restores the original text, and the test expects that to count as
    // unchanged, so no question is asked.
    QTest::keyClick(input(*dialog), Qt::Key_Backspace);
    dialog->close();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TextInputDialogTest, EscapeGoesThroughTheCloseQuestion) {
    auto dialog = make(TextInputRequest(""));
    dialog->show();
    type(*dialog, QStringLiteral("x"));
    ui.answers.push_back(Answer::No);
    // Escape is expected to ask the same question as the close box, and answering No keeps the
    // window shown.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TextInputDialogTest, CtrlEnterConfirms) {
    // Both the main Return key and the keypad Enter key must confirm when Ctrl is held.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto dialog = make(TextInputRequest("a"));
        dialog->show();
        type(*dialog, QStringLiteral("b"));
        QTest::keyClick(input(*dialog), key, Qt::ControlModifier);
        EXPECT_TRUE(dialog->confirmed());
        // The result is "ab" with no line break, so Ctrl+Return confirms without inserting a
        // newline.
        EXPECT_EQ(dialog->resultText(), "ab");
    }
}

TEST_F(TextInputDialogTest, OtherModifiersLeaveTheKeysToTheInputArea) {
    auto dialog = make(TextInputRequest(""));
    dialog->show();
    type(*dialog, QStringLiteral("a"));
    QTest::keyClick(input(*dialog), Qt::Key_Return);
    // Plain Return, Ctrl+Shift+Return and Ctrl+Alt+O must neither confirm nor open any file
    // dialog.
    QTest::keyClick(input(*dialog), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(input(*dialog), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(dialog->confirmed());
    EXPECT_TRUE(files.calls.empty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TextInputDialogTest, CtrlKeysRunTheirActions) {
    TempDir dir;
    auto dialog = make(TextInputRequest("abc"));
    dialog->show();
    QTest::keyClick(input(*dialog), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(input(*dialog)->textCursor().selectedText(), QStringLiteral("abc"));
    // Only the save gets a queued path. The following Ctrl+O finds an empty queue and counts as
    // cancelled, but its call is still recorded.
    files.files.push_back(dir / "out.txt");
    QTest::keyClick(input(*dialog), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(input(*dialog), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(files.calls.size(), 2u);
    EXPECT_EQ(files.calls[0].kind, "save");
    EXPECT_EQ(files.calls[1].kind, "open");
}

TEST_F(TextInputDialogTest, ReadingAFileKeepsTheTextBeforeAZeroByte) {
    TempDir dir;
    // The count-taking string constructor keeps the zero byte; a plain literal would stop at it.
    writeRaw(dir / "in.txt", gb("读入\r\n文本") + std::string("\0tail", 5));
    auto dialog = make(TextInputRequest("old"));
    files.files.push_back(dir / "in.txt");
    QTest::mouseClick(button(*dialog, "openButton"), Qt::LeftButton);
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].title, gb("读入文本："));
    EXPECT_EQ(files.calls[0].filter, gb("Win文本(*.txt)|*.txt|\r\n所有文档(*.*)|*.*|"));
    EXPECT_EQ(files.calls[0].suffix, "txt");
    // Only the text before the zero byte is loaded, with its \r\n intact.
    EXPECT_EQ(dialog->inputText(), gb("读入\r\n文本"));
}

TEST_F(TextInputDialogTest, UnreadableFileEmptiesAndCancelKeeps) {
    TempDir dir;
    auto dialog = make(TextInputRequest("old"));
    // A cancelled open keeps the old text, while a chosen but missing file empties it without
    // showing any message.
    files.files.push_back(std::nullopt);
    dialog->openDefault();
    EXPECT_EQ(dialog->inputText(), "old");
    files.files.push_back(dir / "missing.txt");
    dialog->openDefault();
    EXPECT_EQ(dialog->inputText(), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TextInputDialogTest, PickingThreeNamesIntoAnEmptyArea) {
    auto dialog = make(TextInputRequest(""));
    // The three names are joined with \r\n and no trailing break, and the u8 name comes through
    // intact.
    files.fileLists.push_back({"/a/one.txt", "/b/two", std::filesystem::path(u8"/c/三.txt")});
    QTest::mouseClick(button(*dialog, "openButton"), Qt::RightButton);
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].title, gb("请选择文件名（允许多个连选）："));
    EXPECT_EQ(files.calls[0].filter, gb("全部文件|*.*|TXT文件|*.txt|"));
    EXPECT_EQ(dialog->inputText(), gb("/a/one.txt\r\n/b/two\r\n/c/三.txt"));

    files.fileLists.push_back({"/d"});
    // A second pick is appended after a \r\n. The next call finds the queue empty, gets an empty
    // list, and leaves the text as it was.
    dialog->openOther();
    EXPECT_EQ(dialog->inputText(), gb("/a/one.txt\r\n/b/two\r\n/c/三.txt\r\n/d"));
    dialog->openOther();  // cancelled
    EXPECT_EQ(dialog->inputText(), gb("/a/one.txt\r\n/b/two\r\n/c/三.txt\r\n/d"));
}

TEST_F(TextInputDialogTest, SavingWritesTheBytesAndSaysHowItWent) {
    TempDir dir;
    const std::string text = gb("中文\r\n第二行");
    auto dialog = make(TextInputRequest(text));
    files.files.push_back(dir / "out.txt");
    // The first save succeeds, the second fails because its folder does not exist, and the third
    // is cancelled and shows nothing, so exactly two messages are recorded.
    files.files.push_back(dir / "no-such-folder" / "out.txt");
    files.files.push_back(std::nullopt);
    dialog->save();
    dialog->save();
    dialog->save();
    ASSERT_EQ(files.calls.size(), 3u);
    EXPECT_EQ(files.calls[0].title, gb("另存编辑框中的文本数据到文件："));
    EXPECT_EQ(files.calls[0].suffix, "txt");
    std::ifstream in(dir / "out.txt", std::ios::binary);
    // The file must hold exactly the text's bytes, \r\n included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, gb("写出成功！"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(ui.messages[1].text, gb("写出失败！"));
    EXPECT_EQ(ui.messages[1].icon, MessageIcon::Information);
}

// Pipe-separated name and pattern pairs become a ";;" list. A name that already shows its pattern
// in parentheses is kept as is, others get " (pattern)" appended, and the \r\n between pairs is
// dropped.
TEST(QtFileFilterTest, NamesKeepTheirPatternAndLoseTheLineBreak) {
    EXPECT_EQ(qtFileFilter(gb("Win文本(*.txt)|*.txt|\r\n所有文档(*.*)|*.*|")),
              QStringLiteral("Win文本(*.txt);;所有文档(*.*)"));
    EXPECT_EQ(qtFileFilter(gb("全部文件|*.*|TXT文件|*.txt|")),
              QStringLiteral("全部文件 (*.*);;TXT文件 (*.txt)"));
}

// --- The service ---------------------------------------------------------------------------

/// Runs `step` on the open window once the event loop is waiting for it.
void whenOpen(TextInputWindowService& service, std::function<void(TextInputDialog&)> step) {
    // A zero-delay single shot runs only once control returns to an event loop, here the one
    // showTextInput waits in. It captures service by reference, so the service must outlive the
    // call.
    QTimer::singleShot(0, [&service, step] {
        TextInputDialog* window = service.openWindow();
        // A failed ASSERT only returns from this lambda, so step is skipped when no window is
        // open.
        ASSERT_NE(window, nullptr);
        step(*window);
    });
}

// Reuses the fixture's fakes and lookup helpers for the service tests.
class TextInputServiceTest : public TextInputDialogTest {};

TEST_F(TextInputServiceTest, ModalConfirmReturnsTrueAndTheText) {
    QWidget mainWindow;
    TextInputWindowService service(&mainWindow, files, ui);
    TextInputRequest request(gb("旧\r\n备注"));
    request.parentWindow = OwnerWindow::MainWindow;
    whenOpen(service, [&](TextInputDialog& window) {
        // The MainWindow owner maps to the widget handed to the service constructor, and the
        // window is modal by default.
        EXPECT_EQ(window.parentWidget(), &mainWindow);
        EXPECT_TRUE(window.isModal());
        input(window)->moveCursor(QTextCursor::End);
        QTest::keyClicks(input(window), QStringLiteral("!"));
        window.confirm();
    });
    // showTextInput returns only after the window finishes, and returns true when it was
    // confirmed.
    EXPECT_TRUE(service.showTextInput(request));
    EXPECT_EQ(service.lastInputText(), gb("旧\r\n备注!"));
    // Once showTextInput has returned, no open window is reported.
    EXPECT_EQ(service.openWindow(), nullptr);
}

TEST_F(TextInputServiceTest, CancelReturnsFalseAndTheEmptyText) {
    TextInputWindowService service(nullptr, files, ui);
    // The first call confirms "a", so the following cancel shows that lastInputText is reset to
    // empty rather than keeping "a".
    whenOpen(service, [](TextInputDialog& window) { window.confirm(); });
    ASSERT_TRUE(service.showTextInput(TextInputRequest("a")));
    whenOpen(service, [](TextInputDialog& window) {
        EXPECT_EQ(window.parentWidget(), nullptr);
        window.cancel();
    });
    EXPECT_FALSE(service.showTextInput(TextInputRequest("b")));
    EXPECT_EQ(service.lastInputText(), "");
}

TEST_F(TextInputServiceTest, NonModalWaitsUntilTheWindowIsGone) {
    TextInputWindowService service(nullptr, files, ui);
    whenOpen(service, [&](TextInputDialog& window) {
        EXPECT_FALSE(window.isModal());
        ui.answers.push_back(Answer::Yes);
        QTest::keyClicks(input(window), QStringLiteral("x"));
        window.close();
    });
    // Passing false makes the window non-modal, yet the call still blocks until the window is
    // gone. The queued Yes answers the discard question the edit triggers.
    EXPECT_FALSE(service.showTextInput(TextInputRequest(""), false));
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(service.lastInputText(), "");
}

TEST_F(TextInputServiceTest, HiddenWindowEndsAtOnce) {
    TextInputWindowService service(nullptr, files, ui);
    TextInputRequest request("a");
    request.visible = false;
    // With visible false, the call returns false without opening a window, so no whenOpen step is
    // needed.
    EXPECT_FALSE(service.showTextInput(request));
    EXPECT_EQ(service.openWindow(), nullptr);
}

TEST_F(TextInputServiceTest, OwnerGoneMeansNoOwner) {
    auto mainWindow = std::make_unique<QWidget>();
    TextInputWindowService service(mainWindow.get(), files, ui);
    // The main window is destroyed before the call, and the dialog is expected to get no parent
    // rather than the deleted one.
    mainWindow.reset();
    TextInputRequest request("a");
    request.parentWindow = OwnerWindow::MainWindow;
    whenOpen(service, [](TextInputDialog& window) {
        EXPECT_EQ(window.parentWidget(), nullptr);
        window.confirm();
    });
    EXPECT_TRUE(service.showTextInput(request));
}

}  // namespace
}  // namespace codelark::dialogs

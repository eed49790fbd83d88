// The edit box: a long text goes in piece by piece while the box gives back the whole text, takes
// no typing and offers nothing to undo; a new text replaces one still going in.

#include <QSignalSpy>
#include <QTest>
#include <string>

#include "app/code_editor.h"
#include "dialogs/widgets/qt_text.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

namespace {

// Numbered lines, with CR LF line ends and a line of Chinese now and then, of about `bytes`.
std::string longText(std::size_t bytes, const std::string& tag) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line) {
        text += line % 7 == 0 ? codelark::testing::gb("' 注释 中文") : tag + std::to_string(line);
        text += "\r\n";
    }
    return text;
}

}  // namespace

class CodeEditorTest : public QObject {
    Q_OBJECT

private slots:
    void longTextGoesInPieceByPiece() {
        CodeEditor editor;
        QSignalSpy changed(&editor, &QPlainTextEdit::textChanged);
        const std::string text = longText(4 * CodeEditor::kPieceBytes + 1000, "a");
        editor.setCodeText(text);
        QCOMPARE(changed.count(), 1);
        QVERIFY(editor.isFilling());
        QVERIFY(editor.isReadOnly());
        QCOMPARE(editor.codeText(), text);
        QTRY_VERIFY(!editor.isFilling());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!editor.isReadOnly());
        QVERIFY(!editor.document()->isModified());
        QVERIFY(!editor.document()->isUndoAvailable());
        QCOMPARE(editor.toPlainText(), dialogs::toQString(text::toLf(text)));
        QCOMPARE(editor.codeText(), text);

        // Typing works again, and the typed text comes back with CR LF line ends.
        editor.moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor, QStringLiteral("z"));
        QCOMPARE(editor.codeText(), text + "z");
    }

    void aNewTextReplacesOneStillGoingIn() {
        CodeEditor editor;
        editor.setReadOnly(true);
        editor.setCodeText(longText(4 * CodeEditor::kPieceBytes, "old"));
        QVERIFY(editor.isFilling());
        const std::string second = longText(2 * CodeEditor::kPieceBytes, "new");
        editor.setCodeText(second);
        QTRY_VERIFY(!editor.isFilling());
        QCOMPARE(editor.toPlainText(), dialogs::toQString(text::toLf(second)));
        QVERIFY(editor.isReadOnly());  // as it was before either text

        editor.setCodeText("short\r\ntext");
        QVERIFY(!editor.isFilling());
        QCOMPARE(editor.toPlainText(), QStringLiteral("short\ntext"));
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::CodeEditorTest)
#include "code_editor_qtest.moc"

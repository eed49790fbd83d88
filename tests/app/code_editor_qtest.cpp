// The edit box: a long text is in at once and editable at once; the bytes given come back
// exactly, real sources and bytes that are not GB18030 included, also after an edit and its
// undo; a find hit is selected by its byte offsets; Ctrl+wheel zooms.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/code_editor.h"
#include "dialogs/widgets/qt_text.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

namespace {

namespace fs = std::filesystem;

// Numbered lines, with CR LF line ends and a line of Chinese now and then, of about `bytes`.
std::string longText(std::size_t bytes, const std::string& tag) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line) {
        text += line % 7 == 0 ? codelark::testing::gb("' 注释 中文") : tag + std::to_string(line);
        text += "\r\n";
    }
    return text;
}

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path realSources() {
    if (const char* dir = std::getenv("CODELARK_REAL_SOURCES")) {
        return dir;
    }
    return CODELARK_REAL_SOURCES;
}

void typeAt(CodeEditor& editor, int position, const QString& keys) {
    editor.SendScintilla(QsciScintilla::SCI_GOTOPOS, position);
    QTest::keyClicks(&editor, keys);
}

void undo(CodeEditor& editor, int times) {
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    }
}

}  // namespace

class CodeEditorTest : public QObject {
    Q_OBJECT

private slots:
    void longTextIsInAtOnceAndEditable() {
        CodeEditor editor;
        QSignalSpy changed(&editor, &CodeEditor::textChanged);
        const std::string text = longText(8 * 1024 * 1024, "a");
        // While the window breathes in the middle of the load, the text is already the new one.
        bool breathedRight = true;
        editor.setBreather([&] { breathedRight = breathedRight && editor.codeText() == text; });
        editor.setCodeText(text);
        QVERIFY(breathedRight);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!editor.isReadOnly());
        QVERIFY(!editor.isModified());
        QVERIFY(!editor.isUndoAvailable());
        QCOMPARE(editor.codeText(), text);
        QCOMPARE(editor.text(), dialogs::toQString(text));

        // Typing works at once, and the typed text comes back with CR LF line ends.
        editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(&editor, QStringLiteral("z"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(editor.codeText(), text + "z\r\n");
    }

    void altWithACharacterKeyTypesNothing() {
        CodeEditor editor;
        editor.setCodeText("abc");
        editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        // Alt+0 .. Alt+8 are the window's paste keys; Alt+letters are menu keys.
        for (const Qt::Key key : {Qt::Key_0, Qt::Key_3, Qt::Key_8, Qt::Key_B}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier,
                            QKeySequence(key).toString().toLower());
            QApplication::sendEvent(&editor, &press);
            QVERIFY(!press.isAccepted());
        }
        QCOMPARE(editor.codeText(), std::string("abc"));
        // Without Alt the same keys type as before.
        QTest::keyClicks(&editor, QStringLiteral("0b"));
        QCOMPARE(editor.codeText(), std::string("abc0b"));
    }

    void aNewTextReplacesTheOldAndKeepsReadOnly() {
        CodeEditor editor;
        editor.setReadOnly(true);
        editor.setCodeText(longText(100000, "old"));
        const std::string second = longText(50000, "new");
        editor.setCodeText(second);
        QCOMPARE(editor.codeText(), second);
        QVERIFY(editor.isReadOnly());
        editor.setCodeText("short\r\ntext");
        QCOMPARE(editor.text(), QStringLiteral("short\r\ntext"));
        QCOMPARE(editor.lines(), 2);
    }

    void realSourcesComeBackByteForByte() {
        if (!fs::is_directory(realSources())) {
            QSKIP("the real sources are not on this machine");
        }
        int checked = 0;
        for (const auto& entry : fs::directory_iterator(realSources())) {
            const std::string bytes = fileBytes(entry.path());
            const QByteArray name = QByteArray::fromStdString(entry.path().filename().string());
            CodeEditor editor;
            editor.setCodeText(bytes);
            QVERIFY2(editor.codeText() == bytes, name);
            // An edit in the middle of the text, and its undo.
            typeAt(editor, static_cast<int>(editor.length() / 2), QStringLiteral("x"));
            QVERIFY2(editor.codeText() != bytes, name);
            undo(editor, 1);
            QVERIFY2(editor.codeText() == bytes, name);
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    void bytesThatAreNotGb18030SurviveEditing() {
        // A lead byte before a byte that cannot trail it, a byte never used, a lone lead byte
        // that could begin UTF-8, and a cut-off character at the end.
        const std::string bytes = codelark::testing::gb("甲") + "\x81\x7F\r\n\xFF" +
                                  codelark::testing::gb("乙") + "\xC3\r\nend\xB0";
        CodeEditor editor;
        editor.setCodeText(bytes);
        QCOMPARE(editor.codeText(), bytes);
        typeAt(editor, 0, QStringLiteral("ab"));
        QCOMPARE(editor.codeText(), "ab" + bytes);
        undo(editor, 2);
        QVERIFY(!editor.isModified());
        QCOMPARE(editor.codeText(), bytes);
    }

    void aFindHitIsSelectedByItsByteOffsets() {
        CodeEditor editor;
        editor.resize(400, 300);
        const std::string text = longText(200000, "line") + codelark::testing::gb("命中文本");
        editor.setCodeText(text);
        editor.selectCodeBytes(text.size() - 8, 8);
        QCOMPARE(editor.selectedText(), QStringLiteral("命中文本"));
        int line = 0;
        int index = 0;
        editor.getCursorPosition(&line, &index);
        QCOMPARE(line, editor.lines() - 1);
    }

    void ctrlWheelZoomsAndTellsIt() {
        CodeEditor editor;
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy zoomed(&editor, &CodeEditor::zoomStepsChanged);
        const QPointF at(100, 100);
        QWheelEvent wheel(at, editor.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.viewport(), &wheel);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(editor.zoomSteps() > 0);
        QCOMPARE(zoomed.at(0).at(0).toInt(), editor.zoomSteps());
        editor.setZoomSteps(0);
        QCOMPARE(editor.zoomSteps(), 0);
        QCOMPARE(zoomed.count(), 1);  // set from the settings: not the user's zoom
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::CodeEditorTest)
#include "code_editor_qtest.moc"

// The find window's controls: captions and places, filled from the options and writing them
// back at once, the accelerators, Enter and Esc, a rejected pattern's reason, and the seven keys
// written when the window closes.

#include "search/widgets/find_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "library/settings_file.h"
#include "search/widgets/hyperlink_label.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

#include "tests/support/qt_test_main.h"

namespace codelark::search {
namespace {

using testing::FakeUserInterface;
using testing::gb;
using testing::TempDir;

/// A control of the dialog by its object name; a failure when there is none.
template <typename Widget>
Widget* control(QDialog& dialog, const char* name) {
    // Looks the child up by object name, so the dialog must set one on each control. When none is
    // found, qFail records a failure carrying that name and the null pointer is returned.
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    if (widget == nullptr) {
        QTest::qFail(name, __FILE__, __LINE__);
    }
    return widget;
}
// box and radio only fix the widget type passed to control.
QCheckBox* box(QDialog& dialog, const char* name) {
    return control<QCheckBox>(dialog, name);
}
QRadioButton* radio(QDialog& dialog, const char* name) {
    return control<QRadioButton>(dialog, name);
}
// A left click at the widget's centre, which toggles a check box, selects a radio button or
// presses a push button as a user would.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

/// The settings file, the fake windows and the options the dialog edits, new for every test.
struct Fixture {
    // dir is declared before settings, and members are built in declaration order, so the folder
    // exists when settings gets a path inside it.
    TempDir dir;
    SettingsFile settings{dir / "Codelark.ini"};
    // Collects the messages the dialog shows, for the hint test.
    FakeUserInterface ui;
    // The dialog edits this object, so each test reads a control's effect straight from it.
    FindOptions options;
    // Counts calls of the search callback handed to the dialog; counting is all that callback
    // does.
    int searches = 0;

    // Each call builds a new dialog over the same options, settings and ui, with no parent. show()
    // lays the controls out and makes isVisible meaningful.
    std::unique_ptr<FindDialog> open() {
        auto dialog = std::make_unique<FindDialog>(
            options, settings, ui, [this] { ++searches; }, nullptr);
        dialog->show();
        return dialog;
    }
    // The whole settings file read as bytes in binary mode; a file not yet written gives an empty
    // string.
    std::string fileText() const {
        std::ifstream in(dir / "Codelark.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

// Each slot makes its own Fixture, so no settings file or options carry over between tests. A slot
// with a _data twin runs once per row.
class FindDialogControlsTest final : public QObject {
    Q_OBJECT

private slots:
    void titleSizeAndLabels() {
        Fixture f;
        auto dialog = f.open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("查找"));
        QCOMPARE(dialog->size(), QSize(376, 166));

        // Collects the plain captions, skipping the hint link and the pattern-problem label, each
        // written as text@x,y,wxh. Sorting makes the check independent of the order findChildren
        // returns.
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (qobject_cast<HyperlinkLabel*>(label) == nullptr &&
                label->objectName() != QLatin1String("patternProblem")) {
                labels << label->text() + QStringLiteral("@%1,%2,%3x%4")
                                              .arg(label->x())
                                              .arg(label->y())
                                              .arg(label->width())
                                              .arg(label->height());
            }
        }
        labels.sort();
        QCOMPARE(labels, (QStringList{QStringLiteral("查找内容：@8,60,60x20"),
                                      QStringLiteral("查找对象：@8,8,60x20"),
                                      QStringLiteral("查找模式：@8,34,60x20"),
                                      QStringLiteral("查找选项：@8,88,60x20"),
                                      QStringLiteral("通配正则：@8,117,60x20")}));
    }

    void controlsHaveTheirCaptionsAndPlaces_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        auto row = [](const char* name, const QString& caption, const QRect& place) {
            QTest::newRow(name) << caption << place;
        };
        // Each row's name is the object name of the control it checks. The caption keeps its &, so
        // the accelerator letter is checked as part of the text.
        row("names", QStringLiteral("节点(&X)"), QRect(80, 8, 64, 20));
        row("code", QStringLiteral("代码(&D)"), QRect(184, 8, 72, 20));
        row("plain", QStringLiteral("常规(&C)"), QRect(80, 34, 72, 20));
        row("wildcard", QStringLiteral("通配符(&T)"), QRect(184, 34, 98, 20));
        row("regex", QStringLiteral("正则(&Z)"), QRect(281, 34, 72, 20));
        // The text box starts empty because the default options hold no text, so its expected
        // caption is empty.
        row("searchText", QString(), QRect(80, 60, 176, 20));
        row("find", QStringLiteral("查找(&K)"), QRect(280, 58, 64, 24));
        row("caseSensitive", QStringLiteral("区分大小写(&Q)"), QRect(80, 88, 104, 20));
        row("exactMatch", QStringLiteral("精确匹配(&P)"), QRect(184, 88, 93, 20));
        row("multiline", QStringLiteral("匹配多行(&P)"), QRect(80, 117, 104, 20));
        row("globalMatch", QStringLiteral("全局匹配(&J)"), QRect(184, 117, 93, 20));
        row("hint", QStringLiteral("关于查找位置"), QRect(280, 113, 80, 24));
    }
    void controlsHaveTheirCaptionsAndPlaces() {
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        Fixture f;
        auto dialog = f.open();
        // currentDataTag is the row name, which is also the control's object name.
        QWidget* widget = control<QWidget>(*dialog, QTest::currentDataTag());
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), place);
        // Buttons must match their whole text. The link text need only contain the caption, and
        // any other control is taken to be the line edit.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QCOMPARE(button->text(), caption);
        } else if (auto* link = qobject_cast<HyperlinkLabel*>(widget)) {
            QVERIFY(link->text().contains(caption));
        } else {
            QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), caption);
        }
    }

    // Rows 0, 1 and 2 tick names, code or both. 5 and -1 fall outside that range and leave both
    // boxes clear.
    void targetBoxesFilledFromTheOptions_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("code");
        QTest::newRow("names") << 0 << true << false;
        QTest::newRow("code") << 1 << false << true;
        QTest::newRow("both") << 2 << true << true;
        QTest::newRow("beyond") << 5 << false << false;
        QTest::newRow("negative") << -1 << false << false;
    }
    void targetBoxesFilledFromTheOptions() {
        QFETCH(int, target);
        QFETCH(bool, names);
        QFETCH(bool, code);
        Fixture f;
        f.options.target = target;
        auto dialog = f.open();
        QCOMPARE(box(*dialog, "names")->isChecked(), names);
        QCOMPARE(box(*dialog, "code")->isChecked(), code);
    }

    void modeFilledFromTheOptions_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("on");
        QTest::newRow("plain") << 0 << QByteArray("plain");
        QTest::newRow("wildcard") << 1 << QByteArray("wildcard");
        QTest::newRow("regex") << 2 << QByteArray("regex");
        // A mode outside 0 to 2 falls back to the plain button.
        QTest::newRow("beyond") << 7 << QByteArray("plain");
    }
    void modeFilledFromTheOptions() {
        QFETCH(int, mode);
        QFETCH(QByteArray, on);
        Fixture f;
        f.options.mode = mode;
        auto dialog = f.open();
        QVERIFY(radio(*dialog, on.constData())->isChecked());
    }

    void textAndOptionsFilledFromTheOptions() {
        Fixture f;
        f.options.searchText = gb("查找a*b");
        f.options.caseSensitive = true;
        f.options.globalMatch = true;
        auto dialog = f.open();
        QCOMPARE(control<QLineEdit>(*dialog, "searchText")->text(), QStringLiteral("查找a*b"));
        QVERIFY(box(*dialog, "caseSensitive")->isChecked());
        QVERIFY(!box(*dialog, "exactMatch")->isChecked());
        QVERIFY(!box(*dialog, "multiline")->isChecked());
        QVERIFY(box(*dialog, "globalMatch")->isChecked());
        // Filling writes nothing back but the same values.
        QCOMPARE(f.options.searchText, gb("查找a*b"));
        QCOMPARE(f.options.target, 0);
    }

    // target follows the two boxes after every click. With both unticked it becomes names and
    // code, the same value as both ticked.
    void targetFromTheTwoBoxes() {
        Fixture f;
        f.options.target = kSearchNames;
        auto dialog = f.open();
        QCheckBox* names = box(*dialog, "names");
        QCheckBox* code = box(*dialog, "code");
        click(code);  // both
        QCOMPARE(f.options.target, kSearchNamesAndCode);
        click(names);  // only code
        QCOMPARE(f.options.target, kSearchCode);
        click(code);  // neither: searches both
        QCOMPARE(f.options.target, kSearchNamesAndCode);
        click(names);  // only names
        QCOMPARE(f.options.target, kSearchNames);
    }

    // Each control writes its option as it changes, not when the window closes. Typing, insert and
    // clear each update searchText at once, and no click here runs a search.
    void everyControlWritesItsFieldAtOnce() {
        Fixture f;
        auto dialog = f.open();
        click(radio(*dialog, "regex"));
        QCOMPARE(f.options.mode, kSearchRegex);
        click(radio(*dialog, "wildcard"));
        QCOMPARE(f.options.mode, kSearchWildcard);
        click(radio(*dialog, "plain"));
        QCOMPARE(f.options.mode, kSearchPlain);

        QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
        QTest::keyClicks(text, QStringLiteral("ab"));
        QCOMPARE(f.options.searchText, std::string("ab"));
        text->insert(QStringLiteral("中"));
        QCOMPARE(f.options.searchText, gb("ab中"));
        text->clear();
        QCOMPARE(f.options.searchText, std::string());

        click(box(*dialog, "caseSensitive"));
        QVERIFY(f.options.caseSensitive);
        click(box(*dialog, "exactMatch"));
        QVERIFY(f.options.exactMatch);
        click(box(*dialog, "multiline"));
        QVERIFY(f.options.multiline);
        click(box(*dialog, "globalMatch"));
        QVERIFY(f.options.globalMatch);
        click(box(*dialog, "caseSensitive"));
        QVERIFY(!f.options.caseSensitive);
        // No control disables another, in any mode.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            QVERIFY(w->isEnabled());
        }
        QCOMPARE(f.searches, 0);
    }

    void acceleratorsClickTheirControls() {
        Fixture f;
        auto dialog = f.open();
        // Alt shortcuts go to the active window, so the test waits until the dialog is active
        // before sending keys.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // A mnemonic clicks its button after a short animation.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Q, Qt::AltModifier);
        // qWaitFor polls until the option changes, because the click lands after keyClick returns.
        QVERIFY(QTest::qWaitFor([&f] { return f.options.caseSensitive; }));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Z, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&f] { return f.options.mode == kSearchRegex; }));
        // Alt+K presses find, which runs the search callback once.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_K, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&f] { return f.searches == 1; }));
    }

    // find runs the search on each press and leaves the dialog open.
    void findButtonRunsTheSearchAndTheWindowStays() {
        Fixture f;
        auto dialog = f.open();
        click(control<QPushButton>(*dialog, "find"));
        click(control<QPushButton>(*dialog, "find"));
        QCOMPARE(f.searches, 2);
        QVERIFY(dialog->isVisible());
    }

    void enterInTheTextBoxSearchesAndEscCloses() {
        Fixture f;
        auto dialog = f.open();
        QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
        text->setFocus();
        // Return and keypad Enter both run the search while the text box has focus, and the window
        // stays open.
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.searches, 2);
        QVERIFY(dialog->isVisible());
        // Esc closes the window, and closing writes the settings file, so the search-text key is
        // now in it.
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QVERIFY(f.fileText().find(gb("查找内容")) != std::string::npos);
    }

    // The search stays silent about a pattern the engine rejects; the window says why as it is
    // typed.
    void aRejectedPatternIsMarkedWithItsReason_data() {
        // mode is the object name of the radio button to click; shown is the reason the window
        // must give, empty when the pattern is accepted.
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("shown");  // empty when the pattern is fine
        auto row = [](const char* name, const char* mode, const QString& pattern,
                      const QString& shown) {
            QTest::newRow(name) << QByteArray(mode) << pattern << shown;
        };
        row("open group", "regex", QStringLiteral("(ab"), QStringLiteral("表达式有误：缺少右括号"));
        row("stray close", "regex", QStringLiteral("ab)"),
            QStringLiteral("表达式有误：多出右括号"));
        row("open class", "regex", QStringLiteral("[ab"),
            QStringLiteral("表达式有误：缺少右方括号"));
        row("bare quantifier", "regex", QStringLiteral("*a"),
            QStringLiteral("表达式有误：量词前没有可重复的内容"));
        row("reversed count", "regex", QStringLiteral("a{3,1}"),
            QStringLiteral("表达式有误：量词的次数范围颠倒"));
        row("reversed range", "regex", QStringLiteral("[z-a]"),
            QStringLiteral("表达式有误：字符范围颠倒"));
        row("trailing escape", "regex", QStringLiteral("a\\"),
            QStringLiteral("表达式有误：无效的转义"));
        // Escaped parentheses around a group make a valid regex, so no reason shows.
        row("good regex", "regex", QStringLiteral("返回 \\((.+)\\)"), QString());
        // Wildcard text is checked by the engine after translation, so an open parenthesis is
        // still reported.
        row("wildcard open group", "wildcard", QStringLiteral("取(*"),
            QStringLiteral("表达式有误：缺少右括号"));
        row("good wildcard", "wildcard", QStringLiteral("取*文本?"), QString());
        // In plain mode no pattern is compiled, so text that fails as a regex shows nothing.
        row("plain", "plain", QStringLiteral("(ab"), QString());
    }
    void aRejectedPatternIsMarkedWithItsReason() {
        QFETCH(QByteArray, mode);
        QFETCH(QString, pattern);
        QFETCH(QString, shown);
        Fixture f;
        auto dialog = f.open();
        QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
        QLabel* problem = control<QLabel>(*dialog, "patternProblem");
        // The mode is chosen before the text is set, so the check runs on text entered in that
        // mode.
        click(radio(*dialog, mode.constData()));
        text->setText(pattern);
        // The reason shows in the label and as the text box's tool tip, and the box gets a style
        // sheet exactly when there is a reason.
        QCOMPARE(problem->text(), shown);
        QCOMPARE(text->toolTip(), shown);
        QCOMPARE(text->styleSheet().isEmpty(), shown.isEmpty());
    }

    // The text is set while plain is on, so there is no mark yet. Choosing regex marks it without
    // new typing, and going back to plain clears it at once.
    void plainModeClearsTheMarkAtOnce() {
        Fixture f;
        auto dialog = f.open();
        QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
        QLabel* problem = control<QLabel>(*dialog, "patternProblem");
        text->setText(QStringLiteral("(ab"));
        click(radio(*dialog, "regex"));
        QVERIFY(!problem->text().isEmpty());
        click(radio(*dialog, "plain"));
        QVERIFY(problem->text().isEmpty());
        // The empty label keeps its full-width place below the other rows.
        QCOMPARE(problem->geometry(), QRect(8, 142, 360, 20));
    }

    void hyperlinkShowsTheHint() {
        Fixture f;
        auto dialog = f.open();
        // A left press shows the hint as one information message; the right press below adds none.
        QTest::mousePress(control<QWidget>(*dialog, "hint"), Qt::LeftButton);
        QCOMPARE(f.ui.messages.size(), std::size_t{1});
        QCOMPARE(f.ui.messages[0].text,
                 gb("这里的查找位置是以当前选定的项目位置为基点的，程序会从此位置向下查找。\r\n"
                    "如果想要查找全部，请将顶级父节点选中。"));
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Information);
        QTest::mousePress(control<QWidget>(*dialog, "hint"), Qt::RightButton);
        QCOMPARE(f.ui.messages.size(), std::size_t{1});
    }

    void closingWritesTheSevenKeysInOrder() {
        Fixture f;
        f.options.target = kSearchCode;
        f.options.mode = kSearchWildcard;
        f.options.searchText = gb("a*中");
        f.options.exactMatch = true;
        auto dialog = f.open();
        // Opening the dialog and clicking a box write nothing; the file appears only on close.
        QVERIFY(!std::filesystem::exists(f.dir / "Codelark.ini"));
        click(box(*dialog, "globalMatch"));
        dialog->close();
        QVERIFY(!dialog->isVisible());

        const std::string section = gb("查找");
        // kSearchCode and kSearchWildcard are both stored as 1, and the booleans are stored as the
        // words 真 and 假.
        QCOMPARE(f.settings.readSetting(section, gb("查找对象")), std::string("1"));
        QCOMPARE(f.settings.readSetting(section, gb("查找模式")), std::string("1"));
        QCOMPARE(f.settings.readSetting(section, gb("查找内容")), gb("a*中"));
        QCOMPARE(f.settings.readSetting(section, gb("区分大小写")), gb("假"));
        QCOMPARE(f.settings.readSetting(section, gb("精确匹配")), gb("真"));
        QCOMPARE(f.settings.readSetting(section, gb("匹配多行")), gb("假"));
        QCOMPARE(f.settings.readSetting(section, gb("全局匹配")), gb("真"));
        const std::string file = f.fileText();
        // Each key must occur at or after the place the previous one was found, so the keys appear
        // in the file in this order.
        std::size_t at = 0;
        for (const char* key : {"查找对象", "查找模式", "查找内容", "区分大小写", "精确匹配",
                                "匹配多行", "全局匹配"}) {
            const std::size_t next = file.find(gb(key), at);
            QVERIFY2(next != std::string::npos, key);
            at = next;
        }
        // The options stay for find next.
        QVERIFY(f.options.globalMatch);
    }

    void unchangedOptionsAreWrittenTooAndBothTickedComeBack() {
        Fixture f;
        f.options.target = kSearchNamesAndCode;
        {
            auto dialog = f.open();
            // Esc with nothing changed still writes every key, target 2 and globalMatch false
            // included.
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }
        QCOMPARE(f.settings.readSetting(gb("查找"), gb("查找对象")), std::string("2"));
        QCOMPARE(f.settings.readSetting(gb("查找"), gb("全局匹配")), gb("假"));
        const FindOptions reread = readFindOptions(f.settings);
        QCOMPARE(reread.target, kSearchNamesAndCode);
        // A target of 2 read back must tick both boxes again.
        f.options = reread;
        auto dialog = f.open();
        QVERIFY(box(*dialog, "names")->isChecked());
        QVERIFY(box(*dialog, "code")->isChecked());
    }
};

}  // namespace codelark::search

CODELARK_QTEST_MAIN(codelark::search::FindDialogControlsTest)
#include "find_dialog_controls_qtest.moc"

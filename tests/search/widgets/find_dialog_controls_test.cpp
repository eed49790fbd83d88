/*
 * Drives the find dialog's controls with QTest inside GoogleTest fixtures. Each test opens a
 * FindDialog over the fixture's FindOptions, a settings file in a temporary folder and a fake user
 * interface, then clicks, types or presses keys. It checks the option fields the dialog writes as
 * each control changes, how many times the search callback ran, and what is written to the
 * settings file on close. Captions, places, the rejected-pattern mark, the hint message and
 * accelerators are checked the same way.
 */
#include "search/widgets/find_dialog.h"

#include <gtest/gtest.h>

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

namespace codelark::search {
namespace {

using testing::FakeUserInterface;
using testing::gb;
using testing::TempDir;

// A new fixture object per test, so options start at their defaults and dir is a fresh empty
// folder. dir is declared before settings, which is built from a path inside it.
class FindDialogControlsTest : public ::testing::Test {
protected:
    TempDir dir;
    SettingsFile settings{dir / "Codelark.ini"};
    FakeUserInterface ui;
    // The dialog edits these options directly, so tests read each control's effect from them.
    FindOptions options;
    // Counts calls of the search callback, the callback's only effect.
    int searches = 0;

    // Opens and shows a new dialog each call; the caller owns it, and destroying it ends that
    // window.
    std::unique_ptr<FindDialog> open() {
        auto dialog = std::make_unique<FindDialog>(
            options, settings, ui, [this] { ++searches; }, nullptr);
        dialog->show();
        return dialog;
    }
    // EXPECT_NE records the missing name but lets the test go on with a null pointer, so callers
    // that cannot go on check again with ASSERT.
    template <typename Widget>
    static Widget* control(QDialog& dialog, const char* name) {
        auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QCheckBox* box(QDialog& dialog, const char* name) {
        return control<QCheckBox>(dialog, name);
    }
    static QRadioButton* radio(QDialog& dialog, const char* name) {
        return control<QRadioButton>(dialog, name);
    }
    // A left click at the widget's centre, as a user would click.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // The whole settings file read as bytes in binary mode; a file not yet written gives an empty
    // string.
    std::string fileText() const {
        std::ifstream in(dir / "Codelark.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(FindDialogControlsTest, TitleSizeCaptionsAndPlaces) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查找"));
    EXPECT_EQ(dialog->size(), QSize(376, 166));

    struct Expected {
        const char* name;
        QString caption;
        QRect place;
    };
    // Each caption keeps its &, so the accelerator letter is checked as part of the text; the text
    // box's caption is empty because the default options hold no text.
    const Expected controls[] = {
        {"names", QStringLiteral("节点(&X)"), QRect(80, 8, 64, 20)},
        {"code", QStringLiteral("代码(&D)"), QRect(184, 8, 72, 20)},
        {"plain", QStringLiteral("常规(&C)"), QRect(80, 34, 72, 20)},
        {"wildcard", QStringLiteral("通配符(&T)"), QRect(184, 34, 98, 20)},
        {"regex", QStringLiteral("正则(&Z)"), QRect(281, 34, 72, 20)},
        {"searchText", QString(), QRect(80, 60, 176, 20)},
        {"find", QStringLiteral("查找(&K)"), QRect(280, 58, 64, 24)},
        {"caseSensitive", QStringLiteral("区分大小写(&Q)"), QRect(80, 88, 104, 20)},
        {"exactMatch", QStringLiteral("精确匹配(&P)"), QRect(184, 88, 93, 20)},
        {"multiline", QStringLiteral("匹配多行(&P)"), QRect(80, 117, 104, 20)},
        {"globalMatch", QStringLiteral("全局匹配(&J)"), QRect(184, 117, 93, 20)},
        {"hint", QStringLiteral("关于查找位置"), QRect(280, 113, 80, 24)},
    };
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.name);
        QWidget* widget = control<QWidget>(*dialog, e.name);
        // ASSERT stops this test at the first missing control instead of reaching the null pointer
        // below.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), e.place);
        // Buttons must match their whole text. The link text need only contain the caption, and
        // any other control is taken to be the line edit.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), e.caption);
        } else if (auto* link = qobject_cast<HyperlinkLabel*>(widget)) {
            EXPECT_TRUE(link->text().contains(e.caption));
        } else {
            EXPECT_EQ(qobject_cast<QLineEdit*>(widget)->text(), e.caption);
        }
    }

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
    EXPECT_EQ(labels,
              (QStringList{
                  QStringLiteral("查找内容：@8,60,60x20"), QStringLiteral("查找对象：@8,8,60x20"),
                  QStringLiteral("查找模式：@8,34,60x20"), QStringLiteral("查找选项：@8,88,60x20"),
                  QStringLiteral("通配正则：@8,117,60x20")}));
}

TEST_F(FindDialogControlsTest, FilledFromTheOptions) {
    struct Case {
        int target;
        bool names;
        bool code;
    };
    // One new dialog per row over the same options. Targets 0, 1 and 2 tick names, code or both,
    // while 5 and -1 fall outside that range and leave both boxes clear.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true},
                         Case{5, false, false}, Case{-1, false, false}}) {
        options.target = c.target;
        auto dialog = open();
        EXPECT_EQ(box(*dialog, "names")->isChecked(), c.names) << c.target;
        EXPECT_EQ(box(*dialog, "code")->isChecked(), c.code) << c.target;
    }
    struct ModeCase {
        int mode;
        const char* on;
    };
    // 7 is outside the three modes, so plain is ticked.
    for (const ModeCase c : {ModeCase{0, "plain"}, ModeCase{1, "wildcard"}, ModeCase{2, "regex"},
                             ModeCase{7, "plain"}}) {
        options.mode = c.mode;
        auto dialog = open();
        EXPECT_TRUE(radio(*dialog, c.on)->isChecked()) << c.mode;
    }

    // The loops left target at -1 and mode at 7, so the options are reset; the later check that
    // target is 0 relies on this.
    options = FindOptions{};
    options.searchText = gb("查找a*b");
    options.caseSensitive = true;
    options.globalMatch = true;
    auto dialog = open();
    EXPECT_EQ(control<QLineEdit>(*dialog, "searchText")->text(), QStringLiteral("查找a*b"));
    EXPECT_TRUE(box(*dialog, "caseSensitive")->isChecked());
    EXPECT_FALSE(box(*dialog, "exactMatch")->isChecked());
    EXPECT_FALSE(box(*dialog, "multiline")->isChecked());
    EXPECT_TRUE(box(*dialog, "globalMatch")->isChecked());
    // Filling writes nothing back but the same values.
    EXPECT_EQ(options.searchText, gb("查找a*b"));
    EXPECT_EQ(options.target, 0);
}

// Clicks go from names only, to both, to code only, to neither, which counts as names and code,
// then to names only again.
TEST_F(FindDialogControlsTest, TargetFromTheTwoBoxes) {
    options.target = kSearchNames;
    auto dialog = open();
    QCheckBox* names = box(*dialog, "names");
    QCheckBox* code = box(*dialog, "code");
    click(code);  // both
    EXPECT_EQ(options.target, kSearchNamesAndCode);
    click(names);  // only code
    EXPECT_EQ(options.target, kSearchCode);
    click(code);  // neither: searches both
    EXPECT_EQ(options.target, kSearchNamesAndCode);
    click(names);  // only names
    EXPECT_EQ(options.target, kSearchNames);
}

// Each control updates its field as it changes, not on close, and none of these clicks runs a
// search.
TEST_F(FindDialogControlsTest, EveryControlWritesItsFieldAtOnce) {
    auto dialog = open();
    click(radio(*dialog, "regex"));
    EXPECT_EQ(options.mode, kSearchRegex);
    click(radio(*dialog, "wildcard"));
    EXPECT_EQ(options.mode, kSearchWildcard);
    click(radio(*dialog, "plain"));
    EXPECT_EQ(options.mode, kSearchPlain);

    QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
    QTest::keyClicks(text, QStringLiteral("ab"));
    EXPECT_EQ(options.searchText, "ab");
    text->insert(QStringLiteral("中"));
    EXPECT_EQ(options.searchText, gb("ab中"));
    text->clear();
    EXPECT_EQ(options.searchText, "");

    click(box(*dialog, "caseSensitive"));
    EXPECT_TRUE(options.caseSensitive);
    click(box(*dialog, "exactMatch"));
    EXPECT_TRUE(options.exactMatch);
    click(box(*dialog, "multiline"));
    EXPECT_TRUE(options.multiline);
    click(box(*dialog, "globalMatch"));
    EXPECT_TRUE(options.globalMatch);
    click(box(*dialog, "caseSensitive"));
    EXPECT_FALSE(options.caseSensitive);
    // No control disables another, in any mode.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        EXPECT_TRUE(w->isEnabled());
    }
    EXPECT_EQ(searches, 0);
}

TEST_F(FindDialogControlsTest, AcceleratorsClickTheirControls) {
    auto dialog = open();
    // Alt shortcuts go to the active window, so the test waits for activation before sending keys.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // A mnemonic clicks its button after a short animation.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Q, Qt::AltModifier);
    // qWaitFor polls because the mnemonic's click lands after keyClick returns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return options.caseSensitive; }));
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return options.mode == kSearchRegex; }));
    QTest::keyClick(dialog->windowHandle(), Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return searches == 1; }));
}

// find runs the search on each press and leaves the dialog open.
TEST_F(FindDialogControlsTest, FindButtonRunsTheSearchAndTheWindowStays) {
    auto dialog = open();
    click(control<QPushButton>(*dialog, "find"));
    click(control<QPushButton>(*dialog, "find"));
    EXPECT_EQ(searches, 2);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FindDialogControlsTest, EnterInTheTextBoxSearchesAndEscCloses) {
    auto dialog = open();
    QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
    text->setFocus();
    // Return and keypad Enter both run the search while the text box has focus.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(searches, 2);
    EXPECT_TRUE(dialog->isVisible());
    // Esc closes the window, and closing writes the settings file, so the search-text key is now
    // in it.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(fileText().find(gb("查找内容")), std::string::npos);
}

// The search stays silent about a pattern the engine rejects; the window says why as it is typed.
TEST_F(FindDialogControlsTest, ARejectedPatternIsMarkedWithItsReason) {
    // radio is the object name of the mode button to click; shown is the reason the window must
    // give.
    struct Case {
        const char* radio;
        QString pattern;
        QString shown;  // "" when the pattern is fine
    };
    const Case cases[] = {
        {"regex", QStringLiteral("(ab"), QStringLiteral("表达式有误：缺少右括号")},
        {"regex", QStringLiteral("ab)"), QStringLiteral("表达式有误：多出右括号")},
        {"regex", QStringLiteral("[ab"), QStringLiteral("表达式有误：缺少右方括号")},
        {"regex", QStringLiteral("*a"), QStringLiteral("表达式有误：量词前没有可重复的内容")},
        {"regex", QStringLiteral("a{3,1}"), QStringLiteral("表达式有误：量词的次数范围颠倒")},
        {"regex", QStringLiteral("[z-a]"), QStringLiteral("表达式有误：字符范围颠倒")},
        {"regex", QStringLiteral("a\\"), QStringLiteral("表达式有误：无效的转义")},
        {"regex", QStringLiteral("返回 \\((.+)\\)"), QString()},
        {"wildcard", QStringLiteral("取(*"), QStringLiteral("表达式有误：缺少右括号")},
        {"wildcard", QStringLiteral("取*文本?"), QString()},
        {"plain", QStringLiteral("(ab"), QString()},
    };
    // One dialog serves every row, so each row clicks its mode and then replaces the text, and the
    // mark must follow the latest pair rather than an earlier one.
    auto dialog = open();
    QLineEdit* text = control<QLineEdit>(*dialog, "searchText");
    QLabel* problem = control<QLabel>(*dialog, "patternProblem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        click(radio(*dialog, c.radio));
        text->setText(c.pattern);
        EXPECT_EQ(problem->text(), c.shown);
        EXPECT_EQ(text->toolTip(), c.shown);
        // The reason shows in the label and as the tool tip, and the text box gets a style sheet
        // exactly when there is a reason.
        EXPECT_EQ(text->styleSheet().isEmpty(), c.shown.isEmpty());
    }
    // Switching to plain mode clears the mark at once.
    text->setText(QStringLiteral("(ab"));
    click(radio(*dialog, "regex"));
    EXPECT_FALSE(problem->text().isEmpty());
    click(radio(*dialog, "plain"));
    EXPECT_TRUE(problem->text().isEmpty());
    // The empty label keeps its full-width place below the other rows.
    EXPECT_EQ(problem->geometry(), QRect(8, 142, 360, 20));
}

TEST_F(FindDialogControlsTest, HyperlinkShowsTheHint) {
    auto dialog = open();
    // A left press shows the hint as one information message; the right press below adds none.
    QTest::mousePress(control<QWidget>(*dialog, "hint"), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              gb("这里的查找位置是以当前选定的项目位置为基点的，程序会从此位置向下查找。\r\n"
                 "如果想要查找全部，请将顶级父节点选中。"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    QTest::mousePress(control<QWidget>(*dialog, "hint"), Qt::RightButton);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(FindDialogControlsTest, ClosingWritesTheSevenKeysInOrder) {
    options.target = kSearchCode;
    options.mode = kSearchWildcard;
    options.searchText = gb("a*中");
    options.exactMatch = true;
    auto dialog = open();
    // Opening the dialog writes nothing; the file appears only on close.
    EXPECT_FALSE(std::filesystem::exists(dir / "Codelark.ini"));
    click(box(*dialog, "globalMatch"));
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());

    const std::string section = gb("查找");
    // kSearchCode and kSearchWildcard are both stored as 1, and the booleans are stored as the
    // words 真 and 假.
    EXPECT_EQ(settings.readSetting(section, gb("查找对象")), "1");
    EXPECT_EQ(settings.readSetting(section, gb("查找模式")), "1");
    EXPECT_EQ(settings.readSetting(section, gb("查找内容")), gb("a*中"));
    EXPECT_EQ(settings.readSetting(section, gb("区分大小写")), gb("假"));
    EXPECT_EQ(settings.readSetting(section, gb("精确匹配")), gb("真"));
    EXPECT_EQ(settings.readSetting(section, gb("匹配多行")), gb("假"));
    EXPECT_EQ(settings.readSetting(section, gb("全局匹配")), gb("真"));
    const std::string file = fileText();
    // Each key must occur at or after the place the previous one was found, so the seven keys
    // appear in this order.
    std::size_t at = 0;
    for (const char* key :
         {"查找对象", "查找模式", "查找内容", "区分大小写", "精确匹配", "匹配多行", "全局匹配"}) {
        const std::size_t next = file.find(gb(key), at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    // The options stay for find next.
    EXPECT_TRUE(options.globalMatch);
}

TEST_F(FindDialogControlsTest, UnchangedOptionsAreWrittenTooAndBothTickedComeBack) {
    options.target = kSearchNamesAndCode;
    {
        auto dialog = open();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    }
    // Esc with nothing changed still writes every key, target 2 and globalMatch false included.
    EXPECT_EQ(settings.readSetting(gb("查找"), gb("查找对象")), "2");
    EXPECT_EQ(settings.readSetting(gb("查找"), gb("全局匹配")), gb("假"));
    const FindOptions reread = readFindOptions(settings);
    EXPECT_EQ(reread.target, kSearchNamesAndCode);
    // A target of 2 read back must tick both boxes again.
    options = reread;
    auto dialog = open();
    EXPECT_TRUE(box(*dialog, "names")->isChecked());
    EXPECT_TRUE(box(*dialog, "code")->isChecked());
}

}  // namespace
}  // namespace codelark::search

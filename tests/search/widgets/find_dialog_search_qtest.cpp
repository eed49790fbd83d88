// The find window over a real library: find next selects the hit after the node display has
// shown it, says where, opens the window as a dialog when there is nothing to find, and the
// window's button searches with the options of that moment.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "search/find_window.h"
#include "search/run_search.h"
#include "search/widgets/find_dialog.h"
#include "search/widgets/find_window_controller.h"
#include "tests/search/search_fixture.h"

#include "tests/support/qt_test_main.h"

namespace codelark::search {
namespace {

using testing::gb;

/// Stands in for the node display: it writes its own text into status part 2 on every selection
/// change, as the real one writes the descendant count.
class DisplayProbe final : public TreeListener {
public:
    explicit DisplayProbe(CommandContext& ws) : ws_(ws) {}
    std::vector<int> shown;
    void selectionChanged(int itemIndex) override {
        shown.push_back(itemIndex);
        ws_.status.setText(2, "display");
    }

private:
    CommandContext& ws_;
};

/// A small library with the find window's controller over it, new for every test.
struct Fixture {
    Fixture() {
        // ItemIndex: 0 root, 1 A, 2 b, 3 c, 4 D, 5 target, 6 e
        const int a = lib.add(0, "A", 0);
        lib.add(a, "b", 2, "code b");
        lib.add(a, "c", 2, "code c");
        const int d = lib.add(0, "D", 0);
        lib.add(d, "目标节点", 2, "x");
        lib.add(0, "e", 2, "");
        lib.tree.addListener(&probe);
    }
    ~Fixture() { lib.tree.removeListener(&probe); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    testing::SearchLibrary lib;
    DisplayProbe probe{lib.ws};
    FindOptions options;
    regex::RegexMatcher matcher;
    SettingsFile settings{lib.dir / "Codelark.ini"};
    QWidget mainWindow;
    int searches = 0;
    FindWindowController controller{&mainWindow, options, settings, lib.ui, [this] {
                                        ++searches;
                                        findAndShow(lib.ws, options, matcher);
                                    }};

    void findNextHit() { findNext(lib.ws, options, matcher, controller); }
};

}  // namespace

class FindDialogSearchTest final : public QObject {
    Q_OBJECT

private slots:
    void hitSelectsTheNodeAndSaysWhereAfterItsDisplay() {
        Fixture f;
        f.options.searchText = gb("目标");
        f.lib.tree.select(2);
        f.findNextHit();
        QCOMPARE(f.lib.tree.selected(), 5);
        QCOMPARE(f.probe.shown.back(), 5);
        QCOMPARE(f.lib.ui.statusTexts[2], gb("在第 6 条找到：目标节点"));
        QCOMPARE(f.lib.ui.statusWidths[2],
                 static_cast<int>(gb("在第 6 条找到：目标节点").size()) * 6 + 30);
        QCOMPARE(f.controller.dialog(), nullptr);
        QVERIFY(f.lib.ui.busyCalls > 0);
        QCOMPARE(f.lib.ui.busyDepth, 0);
    }

    void noHitSaysSoAndSelectsTheRoot() {
        Fixture f;
        f.options.searchText = gb("目标");
        f.lib.tree.select(5);  // the hit itself: nothing below it matches
        f.findNextHit();
        QCOMPARE(f.lib.ui.messages.size(), std::size_t{1});
        QCOMPARE(f.lib.ui.messages[0].text, gb("查找完毕，没有发现目标！程序将返回顶级父节点。"));
        QCOMPARE(f.lib.ui.messages[0].icon, MessageIcon::Information);
        QCOMPARE(f.lib.tree.selected(), 0);
    }

    // A pattern that cannot be compiled is no search: its reason instead of "nothing found",
    // and the selection stays.
    void brokenRegexIsNotSearchedAndKeepsTheSelection() {
        Fixture f;
        f.options.searchText = "(a";
        f.options.mode = kSearchRegex;
        f.lib.tree.select(2);
        f.findNextHit();
        QVERIFY(f.lib.ui.messages.empty());
        QCOMPARE(f.lib.tree.selected(), 2);
        QCOMPARE(f.lib.ui.statusTexts[2], gb("表达式有误：缺少右括号，没有查找。"));
    }

    void findNextWithEmptyTextOpensTheWindowAsADialog() {
        Fixture f;
        bool sawModal = false;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            FindDialog* dialog = f.controller.dialog();
            QVERIFY(dialog != nullptr);
            sawModal = dialog->isModal() && dialog->isVisible() &&
                       QApplication::activeModalWidget() == dialog;
            parent = dialog->parentWidget();
            dialog->close();
        });
        f.findNextHit();
        QVERIFY(sawModal);
        QCOMPARE(parent, &f.mainWindow);
        QCOMPARE(f.searches, 0);
        QCOMPARE(f.controller.dialog(), nullptr);
        // Closed by its close box: the keys are written.
        QCOMPARE(f.settings.readSetting(gb("查找"), gb("查找对象")), std::string("0"));
    }

    void openFindDialogIsNonModalAndOpensOnce() {
        Fixture f;
        f.controller.openFindDialog();
        FindDialog* first = f.controller.dialog();
        QVERIFY(first != nullptr);
        QVERIFY(!first->isModal());
        QVERIFY(first->isVisible());
        QCOMPARE(first->parentWidget(), &f.mainWindow);
        f.controller.openFindDialog();
        QCOMPARE(f.controller.dialog(), first);
        QCOMPARE(f.mainWindow.findChildren<FindDialog*>().size(), 1);

        // Find next with an empty text while it is open comes back to the same window.
        f.findNextHit();
        QCOMPARE(f.mainWindow.findChildren<FindDialog*>().size(), 1);

        // The main window stays usable: find next searches while the window is open.
        f.options.searchText = "c";
        f.findNextHit();
        QCOMPARE(f.lib.tree.selected(), 3);
        QVERIFY(first->isVisible());
    }

    void theButtonSearchesWithTheOptionsOfThatMoment() {
        Fixture f;
        f.controller.openFindDialog();
        FindDialog* dialog = f.controller.dialog();
        auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("searchText"));
        auto* find = dialog->findChild<QPushButton*>(QStringLiteral("find"));
        QTest::keyClicks(text, QStringLiteral("c"));
        f.lib.tree.select(0);
        QTest::mouseClick(find, Qt::LeftButton);
        QCOMPARE(f.lib.tree.selected(), 3);
        QCOMPARE(f.lib.ui.statusTexts[2], gb("在第 4 条找到：c"));
        // Ticking "code" as well: b's name and code together hold a "c".
        QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("code")), Qt::LeftButton);
        f.lib.tree.select(0);
        QTest::mouseClick(find, Qt::LeftButton);
        QCOMPARE(f.lib.tree.selected(), 2);
        QVERIFY(dialog->isVisible());
    }

    void emptyTextByTheButtonHitsTheNextItemWithText() {
        Fixture f;
        f.controller.openFindDialog();
        f.options.target = kSearchCode;
        f.lib.tree.select(0);
        QTest::mouseClick(f.controller.dialog()->findChild<QPushButton*>(QStringLiteral("find")),
                          Qt::LeftButton);
        QCOMPARE(f.lib.tree.selected(), 2);  // A, a folder, has no code
    }

    void closingTheMainWindowSideWritesTheOptions() {
        Fixture f;
        f.controller.openFindDialog();
        f.options.caseSensitive = true;
        f.controller.closeFindDialog();
        QCOMPARE(f.controller.dialog(), nullptr);
        QCOMPARE(f.settings.readSetting(gb("查找"), gb("区分大小写")), gb("真"));
    }
};

}  // namespace codelark::search

CODELARK_QTEST_MAIN(codelark::search::FindDialogSearchTest)
#include "find_dialog_search_qtest.moc"

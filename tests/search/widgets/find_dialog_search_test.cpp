/*
 * Tests the find window over a small real library. Each test gets a new fixture: a seven-item
 * tree, a probe listening to selection changes, and a FindWindowController over a bare main
 * window. The controller's search callback counts its calls and runs findAndShow with the shared
 * options and matcher. Tests either call findNext directly or drive the dialog's own line edit,
 * check box and button through QTest. Results are read back from the fake user interface, the
 * tree's selection and the settings file.
 */
#include <gtest/gtest.h>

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

namespace codelark::search {
namespace {

using testing::gb;

/// Stands in for the node display: it writes its own text into status part 2 on every selection
/// change, as the real one writes the descendant count.
class DisplayProbe final : public TreeListener {
public:
    explicit DisplayProbe(CommandContext& ws) : ws_(ws) {}
    std::vector<int> shown;
    // Records each shown item and overwrites status part 2. So when the find message is found
    // there afterwards, it must have been written after the display reacted.
    void selectionChanged(int itemIndex) override {
        shown.push_back(itemIndex);
        ws_.status.setText(2, "display");
    }

private:
    CommandContext& ws_;
};

// gtest builds a new fixture for every TEST_F, so no selection, options or settings carry over
// between tests.
class FindWindowTest : public ::testing::Test {
protected:
    FindWindowTest() {
        // ItemIndex: 0 root, 1 A, 2 b, 3 c, 4 D, 5 target, 6 e
        const int a = lib.add(0, "A", 0);
        lib.add(a, "b", 2, "code b");
        lib.add(a, "c", 2, "code c");
        const int d = lib.add(0, "D", 0);
        lib.add(d, "目标节点", 2, "x");
        lib.add(0, "e", 2, "");
        // Registered here and removed in the destructor body, which runs before any member is
        // destroyed. The tree never holds a dangling probe.
        lib.tree.addListener(&probe);
    }
    ~FindWindowTest() override { lib.tree.removeListener(&probe); }

    testing::SearchLibrary lib;
    DisplayProbe probe{lib.ws};
    FindOptions options;
    regex::RegexMatcher matcher;
    SettingsFile settings{lib.dir / "Codelark.ini"};
    QWidget mainWindow;
    int searches = 0;
    // The counter lets a test prove that opening or closing the window ran no search of its own.
    FindWindowController controller{&mainWindow, options, settings, lib.ui, [this] {
                                        ++searches;
                                        findAndShow(lib.ws, options, matcher);
                                    }};
};

TEST_F(FindWindowTest, HitSelectsTheNodeAndSaysWhereAfterItsDisplay) {
    options.searchText = gb("目标");
    lib.tree.select(2);
    findNext(lib.ws, options, matcher, controller);
    EXPECT_EQ(lib.tree.selected(), 5);
    EXPECT_EQ(probe.shown.back(), 5);
    EXPECT_EQ(lib.ui.statusTexts[2], gb("在第 6 条找到：目标节点"));
    // The expected width is the text's byte length times 6 plus 30; a 10-byte text would give 90.
    EXPECT_EQ(lib.ui.statusWidths[2],
              static_cast<int>(gb("在第 6 条找到：目标节点").size()) * 6 + 30);
    EXPECT_EQ(controller.dialog(), nullptr);
    // Busy was turned on at least once and every on was matched by an off.
    EXPECT_GT(lib.ui.busyCalls, 0);
    EXPECT_EQ(lib.ui.busyDepth, 0);
}

TEST_F(FindWindowTest, NoHitSaysSoAndSelectsTheRoot) {
    options.searchText = gb("目标");
    // The search starts after the selected item, and item 6 does not match either.
    lib.tree.select(5);  // the hit itself: nothing below it matches
    findNext(lib.ws, options, matcher, controller);
    ASSERT_EQ(lib.ui.messages.size(), 1u);
    EXPECT_EQ(lib.ui.messages[0].text, gb("查找完毕，没有发现目标！程序将返回顶级父节点。"));
    EXPECT_EQ(lib.ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(lib.tree.selected(), 0);
}

TEST_F(FindWindowTest, BrokenRegexFindsNothingWithoutAWord) {
    options.searchText = "(a";
    options.mode = kSearchRegex;
    // With no selection, a pattern that fails to compile still ends in the not-found message and
    // the root.
    lib.tree.select(-1);
    findNext(lib.ws, options, matcher, controller);
    ASSERT_EQ(lib.ui.messages.size(), 1u);
    EXPECT_EQ(lib.ui.messages[0].text, gb("查找完毕，没有发现目标！程序将返回顶级父节点。"));
    EXPECT_EQ(lib.tree.selected(), 0);
}

TEST_F(FindWindowTest, FindNextWithEmptyTextOpensTheWindowAsADialog) {
    bool sawModal = false;
    // This timer can fire while findNext has not returned only if findNext runs an event loop, the
    // modal one, with the window open. Closing the window there is what lets findNext return.
    QTimer::singleShot(0, [&] {
        FindDialog* dialog = controller.dialog();
        ASSERT_NE(dialog, nullptr);
        sawModal =
            dialog->isModal() && dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        EXPECT_EQ(dialog->parentWidget(), &mainWindow);
        dialog->close();
    });
    findNext(lib.ws, options, matcher, controller);
    EXPECT_TRUE(sawModal);
    // Closing by the close box runs no search.
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(controller.dialog(), nullptr);
    // Closed by its close box: the keys are written.
    EXPECT_EQ(settings.readSetting(gb("查找"), gb("查找对象")), "0");
}

TEST_F(FindWindowTest, OpenFindDialogIsNonModalAndOpensOnce) {
    controller.openFindDialog();
    FindDialog* first = controller.dialog();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isModal());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &mainWindow);
    controller.openFindDialog();
    EXPECT_EQ(controller.dialog(), first);
    EXPECT_EQ(mainWindow.findChildren<FindDialog*>().size(), 1);

    // Find next with an empty text while it is open comes back to the same window.
    findNext(lib.ws, options, matcher, controller);
    EXPECT_EQ(mainWindow.findChildren<FindDialog*>().size(), 1);

    // The main window stays usable: find next searches while the window is open.
    options.searchText = "c";
    // Searching from item 3 (c) reaches the next c-match.
    findNext(lib.ws, options, matcher, controller);
    EXPECT_EQ(lib.tree.selected(), 3);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(FindWindowTest, TheButtonSearchesWithTheOptionsOfThatMoment) {
    controller.openFindDialog();
    FindDialog* dialog = controller.dialog();
    auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("searchText"));
    auto* find = dialog->findChild<QPushButton*>(QStringLiteral("find"));
    // The button reads what was typed, not options set before opening.
    QTest::keyClicks(text, QStringLiteral("c"));
    lib.tree.select(0);
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_EQ(lib.tree.selected(), 3);
    // The message counts from 1: item index 3 is reported as number 4, and index 5 earlier as 6.
    EXPECT_EQ(lib.ui.statusTexts[2], gb("在第 4 条找到：c"));
    // Ticking "code" as well: b's name and code together hold a "c".
    QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("code")), Qt::LeftButton);
    lib.tree.select(0);
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_EQ(lib.tree.selected(), 2);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FindWindowTest, EmptyTextByTheButtonHitsTheNextItemWithText) {
    controller.openFindDialog();
    // Set on the shared options while the window is open; the button picks it up.
    options.target = kSearchCode;
    lib.tree.select(0);
    QTest::mouseClick(controller.dialog()->findChild<QPushButton*>(QStringLiteral("find")),
                      Qt::LeftButton);
    EXPECT_EQ(lib.tree.selected(), 2);  // A, a folder, has no code
}

TEST_F(FindWindowTest, ClosingTheMainWindowSideWritesTheOptions) {
    controller.openFindDialog();
    options.caseSensitive = true;
    // Closing from the main window's side also writes the options to the settings file.
    controller.closeFindDialog();
    EXPECT_EQ(controller.dialog(), nullptr);
    EXPECT_EQ(settings.readSetting(gb("查找"), gb("区分大小写")), gb("真"));
}

}  // namespace
}  // namespace codelark::search

/*
 * Tests findNext with a two-entry library and a fake find window that counts how it was opened.
 * With empty search text, findNext opens the window modally and nothing more, even when the window
 * fills in text. With text, it searches on from the selected node, selects the hit and reports it
 * in status slot 2. When nothing more is found, it selects node 0 and shows a message.
 */
#include "search/find_window.h"

#include <gtest/gtest.h>

#include "tests/search/search_fixture.h"

namespace codelark::search {
namespace {

using testing::gb;

// whileModal runs inside the modal opening, to stand for a user who edits the options while the
// dialog is open.
class FakeFindWindow final : public FindWindow {
public:
    int opened = 0;
    int openedModal = 0;
    std::function<void()> whileModal;
    void openFindDialog() override { ++opened; }
    void openFindDialogModal() override {
        ++openedModal;
        if (whileModal) {
            whileModal();
        }
    }
};

class FindNextTest : public ::testing::Test {
protected:
    FindNextTest() {
        lib.add(0, "ab");
        lib.add(0, "cd");
    }
    testing::SearchLibrary lib;
    FindOptions options;
    regex::RegexMatcher matcher;
    FakeFindWindow window;
};

TEST_F(FindNextTest, EmptyTextOpensTheWindowAsADialogInstead) {
    lib.tree.select(0);
    // Whatever the window leaves in the options is not searched for by this command.
    window.whileModal = [this] { options.searchText = "cd"; };
    findNext(lib.ws, options, matcher, window);
    EXPECT_EQ(window.openedModal, 1);
    EXPECT_EQ(window.opened, 0);
    EXPECT_EQ(lib.tree.selected(), 0);
    EXPECT_TRUE(lib.ui.messages.empty());
    EXPECT_EQ(lib.ui.statusTexts[2], "");
}

TEST_F(FindNextTest, TextSearchesAtOnceFromTheSelection) {
    options.searchText = "d";
    lib.tree.select(0);
    findNext(lib.ws, options, matcher, window);
    EXPECT_EQ(window.openedModal, 0);
    // Searching "d" from node 0 passes over "ab" and selects node 2, and the status text calls it
    // entry 3.
    EXPECT_EQ(lib.tree.selected(), 2);
    EXPECT_EQ(lib.ui.statusTexts[2], gb("在第 3 条找到：cd"));
    // Nothing matches after node 2, so the selection goes back to node 0 and exactly one message
    // is shown; the search does not start over from the top.
    findNext(lib.ws, options, matcher, window);
    EXPECT_EQ(lib.tree.selected(), 0);
    ASSERT_EQ(lib.ui.messages.size(), 1u);
    EXPECT_EQ(lib.ui.messages[0].text, gb("查找完毕，没有发现目标！程序将返回顶级父节点。"));
}

}  // namespace
}  // namespace codelark::search

/*
 * Checks that the tree model numbers its items in pre-order, with the root at index 0, and keeps
 * levels, parents, selection and expansion consistent as items are added and removed. The Recorder
 * listener logs each notification as text, so a test can compare the exact order of expand, select
 * and show events. The fixture tree is built once per test, and the selection cases each build
 * their own tree because every removal reshapes it. A final test checks that a very deep chain can
 * be built, measured and cleared.
 */
#include "library/tree_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace codelark {
namespace {

// Records what listeners hear, in order.
struct Recorder final : TreeListener {
    // Each entry is the event name followed by the item index, such as "expand 3", so a whole
    // sequence compares as one vector.
    std::vector<std::string> events;
    void itemExpanding(int i, bool expand) override {
        events.push_back((expand ? "expand " : "collapse ") + std::to_string(i));
    }
    void selectionChanged(int i) override { events.push_back("select " + std::to_string(i)); }
    void itemShown(int i) override { events.push_back("show " + std::to_string(i)); }
};

// root
//   a (1)
//     a1 (2)
//     a2 (3)
//       a21 (4)
//   b (5)
//   c (6)
void buildFixture(TreeModel& tree) {
    tree.addRoot("root", 0);
    // This overload returns the new item's index, so here a is 1 and a2 is 3, which matches the
    // picture above.
    const int a = tree.appendChild(0, "a", 0, 1);
    tree.appendChild(a, "a1", 2, 2);
    const int a2 = tree.appendChild(a, "a2", 0, 3);
    tree.appendChild(a2, "a21", 2, 4);
    tree.appendChild(0, "b", 2, 5);
    tree.appendChild(0, "c", 2, 6);
}

class TreeModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildFixture(tree);
        // The listener is added after the fixture is built, so building the tree leaves no events
        // in the recorder.
        tree.addListener(&recorder);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (int i = 0; i < tree.count(); ++i) {
            out.push_back(tree.text(i));
        }
        return out;
    }
    TreeModel tree;
    Recorder recorder;
};

TEST_F(TreeModelTest, AddressesItemsInPreOrderWithLevels) {
    EXPECT_EQ(texts(), (std::vector<std::string>{"root", "a", "a1", "a2", "a21", "b", "c"}));
    // Levels count from 1 at the root: a21 is at level 4 through root, a and a2.
    const int expectedLevels[] = {1, 2, 3, 3, 4, 2, 2};
    const int expectedParents[] = {-1, 0, 1, 1, 3, 0, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tree.level(i), expectedLevels[i]) << i;
        EXPECT_EQ(tree.parentOf(i), expectedParents[i]) << i;
    }
    // The subtree of a spans indexes 1 to 4. The leaf b is its own last descendant.
    EXPECT_EQ(tree.lastDescendant(1), 4);
    EXPECT_EQ(tree.lastDescendant(5), 5);
    EXPECT_TRUE(tree.isDescendant(4, 1));
    EXPECT_FALSE(tree.isDescendant(5, 1));
    EXPECT_FALSE(tree.isDescendant(1, 1));
    EXPECT_EQ(tree.node(7), nullptr);
    EXPECT_EQ(tree.text(-1), "");
    EXPECT_EQ(tree.parentOf(99), -1);
}

TEST_F(TreeModelTest, RemovingASubtreeRenumbersTheRest) {
    // Removing a takes its four items with it, so b moves from 5 to 1.
    tree.remove(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"root", "b", "c"}));
    tree.removeChildren(0);
    EXPECT_EQ(tree.count(), 1);
    tree.remove(0);  // the root stays
    EXPECT_EQ(tree.count(), 1);
}

TEST(TreeModelSelection, RemovingTheSelectionSelectsANeighbour) {
    struct Case {
        int select;
        int remove;
        std::string expected;  // text of the new selection, "" for none
    };
    const Case cases[] = {
        {2, 2, "a2"},  // next sibling
        {3, 3, "a1"},  // last child: previous sibling
        {4, 4, "a2"},  // only child: parent
        {4, 1, "b"},   // selection inside the removed subtree: the subtree's next sibling
        {5, 1, "b"},   // selection elsewhere stays
    };
    for (const Case& c : cases) {
        TreeModel fresh;
        buildFixture(fresh);
        fresh.select(c.select);
        fresh.remove(c.remove);
        EXPECT_EQ(fresh.text(fresh.selected()), c.expected) << c.select << "/" << c.remove;
    }
}

TEST_F(TreeModelTest, SelectingOpensCollapsedAncestorsFirst) {
    tree.select(4);
    // Ancestors open from the root down, 0, then 1, then 3, before the selection is reported.
    // Showing the item comes last.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"expand 0", "expand 1", "expand 3", "select 4", "show 4"}));
    recorder.events.clear();
    tree.select(4);  // unchanged: nothing happens
    EXPECT_TRUE(recorder.events.empty());
    tree.select(-1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"select -1"}));
    EXPECT_EQ(tree.selected(), -1);
}

TEST_F(TreeModelTest, SelectionFollowsItsItemAcrossStructuralChanges) {
    tree.select(5);  // b
    // a3 goes after a21 at index 5, which pushes the selected b from 5 to 6.
    tree.appendChild(1, "a3", 2, 7);
    EXPECT_EQ(tree.selected(), 6);
    EXPECT_EQ(tree.text(tree.selected()), "b");
    // Removing a drops indexes 1 to 5, so b falls to 1.
    tree.remove(1);
    EXPECT_EQ(tree.selected(), 1);
}

TEST_F(TreeModelTest, ExpandingTwiceNotifiesOnce) {
    tree.setExpanded(1, true);
    tree.setExpanded(1, true);
    tree.setExpanded(1, false);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"expand 1", "collapse 1"}));
}

TEST(TreeModelDepth, DeepTreesNeedNoDeepRecursion) {
    TreeModel tree;
    tree.addRoot("root", 0);
    TreeNode* parent = tree.root();
    // This builds a chain 200000 deep through the pointer overload. Count, level and clear must
    // each handle it without one stack frame per level.
    for (int i = 0; i < 200000; ++i) {
        parent = tree.appendChild(parent, "n", 0, i + 1);
    }
    EXPECT_EQ(tree.count(), 200001);
    EXPECT_EQ(tree.level(200000), 200001);
    tree.clear();
    EXPECT_EQ(tree.count(), 0);
}

}  // namespace
}  // namespace codelark

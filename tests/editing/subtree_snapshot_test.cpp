/*
 * Checks the helpers that find a sibling, copy a subtree into a snapshot and rebuild it elsewhere,
 * on trees the fixture builds from outline strings. In these outlines, parentheses hold an item's
 * children. Item 0 is the root, named "root", and sits at level 1. Each test snapshots items from
 * the tree it built, rebuilds them and compares the outline that results. Indexes that are
 * negative or past the end, and empty snapshots, are expected to yield -1 or an empty result.
 */
#include "editing/subtree_snapshot.h"

#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

using editing::findSibling;
using editing::ItemSnapshot;
using editing::rebuildSubtree;
using editing::SiblingDirection;
using editing::snapshotSubtree;
using editing::SubtreeSnapshot;

class SubtreeSnapshotTest : public EditingFixture {};

TEST_F(SubtreeSnapshotTest, FindSiblingSkipsSubtreesAndStopsAtTheParent) {
    build("F(a,G(b,c),d),e");
    struct Case {
        const char* item;
        SiblingDirection direction;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {"a", SiblingDirection::Previous, ""},  {"a", SiblingDirection::Next, "G"},
        {"G", SiblingDirection::Next, "d"},     {"d", SiblingDirection::Previous, "G"},
        {"d", SiblingDirection::Next, ""},      {"e", SiblingDirection::Previous, "F"},
        {"F", SiblingDirection::Next, "e"},     {"e", SiblingDirection::Next, ""},
        {"c", SiblingDirection::Previous, "b"}, {"root", SiblingDirection::Previous, ""},
        {"root", SiblingDirection::Next, ""},
    };
    for (const auto& c : cases) {
        const int expected = *c.expected ? find(c.expected) : -1;
        EXPECT_EQ(findSibling(tree, find(c.item), c.direction), expected) << c.item;
    }
    // An index of -1, or one past the end of the tree, has no sibling in either direction.
    EXPECT_EQ(findSibling(tree, -1, SiblingDirection::Next), -1);
    EXPECT_EQ(findSibling(tree, 99, SiblingDirection::Previous), -1);
}

TEST_F(SubtreeSnapshotTest, FindSiblingOnTheRootAloneIsNone) {
    // With nothing built, the tree holds only the root at index 0.
    EXPECT_EQ(findSibling(tree, 0, SiblingDirection::Previous), -1);
    EXPECT_EQ(findSibling(tree, 0, SiblingDirection::Next), -1);
}

TEST_F(SubtreeSnapshotTest, SnapshotHoldsTheSubtreeInOrderWithLevels) {
    build("F(a,G(b)),c");
    const SubtreeSnapshot s = snapshotSubtree(tree, find("F"));
    ASSERT_EQ(s.size(), 4u);
    const char* names[] = {"F", "a", "G", "b"};
    // F is a child of the root, which is level 1, so the snapshot's levels start at 2.
    const int levels[] = {2, 3, 3, 4};
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].text, names[i]);
        EXPECT_EQ(s[i].level, levels[i]);
        EXPECT_EQ(s[i].image, impliedKind(names[i]));
        EXPECT_EQ(s[i].selectedImage, s[i].image);
        EXPECT_EQ(s[i].recordNumber, tree.value(find(names[i])));
    }
    EXPECT_EQ(snapshotSubtree(tree, find("c")).size(), 1u);
    EXPECT_TRUE(snapshotSubtree(tree, -1).empty());
    // Snapshotting the root covers all six items: root, F, a, G, b and c.
    EXPECT_EQ(snapshotSubtree(tree, 0).size(), 6u);
}

TEST_F(SubtreeSnapshotTest, RebuildAtAnotherDepthKeepsTheShape) {
    build("F(a,G(b,H(c)),d),X(Y)");
    const SubtreeSnapshot s = snapshotSubtree(tree, find("F"));
    // With false, the snapshot's top is added as a new item, so F comes back under Y with its
    // whole shape.
    const int top = rebuildSubtree(tree, find("Y"), s, false);
    EXPECT_EQ(outline(tree), "F(a,G(b,H(c)),d),X(Y(F(a,G(b,H(c)),d)))");
    // Y had no children, so the new top lands right after Y, at find("Y") + 1.
    EXPECT_EQ(top, find("Y") + 1);
    EXPECT_EQ(tree.value(top), s.front().recordNumber);
}

TEST_F(SubtreeSnapshotTest, RebuildOntoAnExistingTopAddsOnlyDescendants) {
    build("F(a,G(b)),X");
    const SubtreeSnapshot s = snapshotSubtree(tree, find("F"));
    // With true, X stands in for the snapshot's top, so only a and G(b) are added under X, and X's
    // own index is returned.
    EXPECT_EQ(rebuildSubtree(tree, find("X"), s, true), find("X"));
    EXPECT_EQ(outline(tree), "F(a,G(b)),X(a,G(b))");
}

TEST_F(SubtreeSnapshotTest, MalformedLevelsStayInsideTheSubtree) {
    build("X");
    const SubtreeSnapshot s = {
        {"T", 0, 0, 0, 5},
        {"a", 2, 2, 0, 8},
        {"b", 2, 2, 0, 3},
        {"c", 2, 2, 0, 7},
    };
    rebuildSubtree(tree, find("X"), s, false);
    // The levels jump from 0 to 2, yet every item still ends up under T, none beside T or outside
    // X.
    EXPECT_EQ(outline(tree), "X(T(a,b(c)))");
    // An empty snapshot, or a parent index past the end of the tree (42), adds nothing and returns
    // -1.
    EXPECT_EQ(rebuildSubtree(tree, find("X"), SubtreeSnapshot{}, false), -1);
    EXPECT_EQ(rebuildSubtree(tree, 42, s, false), -1);
}

}  // namespace
}  // namespace codelark::testing

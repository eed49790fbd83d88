/*
 * Tests the node move commands by building a tree from an outline string, selecting one node,
 * running one move and comparing the outline afterwards. The outline writes children in
 * parentheses, a node's kind after "#" and an expanded item with "+" when asked for. Besides the
 * shape, each case checks that the selection stays on the moved node, that every record's parent,
 * kind, name and code follow its item, and that reloading from the store gives the tree that is
 * shown. The four moves are kept as std::function values so that case tables can point at them.
 */
#include "editing/move_commands.h"

#include <functional>

#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

using editing::moveNode;
using editing::moveNodeLeft;
using editing::moveNodeRight;
using editing::SiblingDirection;

using Move = std::function<void(CommandContext&)>;

// Up and down both go through moveNode and differ only in the sibling direction. Left and right
// are the free functions themselves.
const Move up = [](CommandContext& ws) { moveNode(ws, SiblingDirection::Previous); };
const Move down = [](CommandContext& ws) { moveNode(ws, SiblingDirection::Next); };
const Move left = moveNodeLeft;
const Move right = moveNodeRight;

class MoveCommands : public EditingFixture {
protected:
    /// Every record's "上级" names its item's parent.
    void expectParentLinks() {
        // Index 0 is the root item, which has no record to check, so the loop starts at 1.
        for (int i = 1; i < tree.count(); ++i) {
            // The parent is stored as the parent item's index in decimal text. A move that shifts
            // indices must therefore rewrite the parent of every record it shifts, not only the
            // moved one's.
            EXPECT_EQ(recordField(tree.value(i), kFieldParent), std::to_string(tree.parentOf(i)))
                << utf8(tree.text(i));
        }
    }
};

// One table row: the outline to build, the node to select, the move to run, a trace label and the
// expected outline.
struct MoveCase {
    const char* outline;
    const char* selected;
    const Move* move;
    const char* name;
    const char* expected;
};

TEST_F(MoveCommands, MovesKeepSubtreesAndInnerOrder) {
    // Up and down swap a node, with its whole subtree, with its neighbouring sibling, and do
    // nothing at either end. Right puts the node last under its previous sibling, which then shows
    // as kind 0 ("P,a" gives "P#0(a)"). Left puts the node last among its grandparent's children,
    // not right after its parent: "F(G(H(x),y),z)" with H moved left gives "F(G(y),z,H(x))".
    const MoveCase cases[] = {
        {"F(a,b,c)", "a", &up, "up first child", "F(a,b,c)"},
        {"F(a,b,c)", "c", &up, "up last child", "F(a,c,b)"},
        {"a", "a", &up, "up the first node", "a"},
        {"l,F(a,G(b))", "F", &up, "up folder past leaf", "F(a,G(b)),l"},
        {"F(x),G(y,H(z)),K", "G", &up, "up folder past folder", "G(y,H(z)),F(x),K"},
        {"F(a,b,c)", "c", &down, "down last child", "F(a,b,c)"},
        {"l,F(a,b)", "l", &down, "down leaf past folder", "F(a,b),l"},
        {"F(a,b),x", "a", &down, "down inside a folder", "F(b,a),x"},
        {"F(G(a,H(b)),c)", "G", &down, "down folder past leaf", "F(c,G(a,H(b)))"},
        {"F(a,b)", "a", &right, "right first child", "F(a,b)"},
        {"P,a", "a", &right, "right into a module", "P#0(a)"},
        {"F(a,b),c", "b", &right, "right into a leaf", "F(a#0(b)),c"},
        {"F(x),G(y,H(z))", "G", &right, "right into a folder", "F(x,G(y,H(z)))"},
        {"a", "a", &left, "left under the root", "a"},
        {"F(a,b),c", "a", &left, "left to the root", "F(b),c,a"},
        {"F(G(x))", "G", &left, "left folder to the root", "F,G(x)"},
        {"F(G(H(x),y),z)", "H", &left, "left folder one level", "F(G(y),z,H(x))"},
        {"F(G(H(x,K(w)),y))", "K", &left, "left from deep", "F(G(H(x),y,K(w)))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share the fixture, so each one starts again from an empty tree.
        reset();
        build(c.outline);
        select(c.selected);

        (*c.move)(ws);

        EXPECT_EQ(outline(tree), c.expected);
        EXPECT_EQ(selectedName(), c.selected);
        expectParentLinks();
        // Kind and name must travel with the item, so a move that swapped only labels or images
        // would fail here.
        for (int i = 1; i < tree.count(); ++i) {
            EXPECT_EQ(recordField(tree.value(i), kFieldKind), std::to_string(tree.image(i)));
            EXPECT_EQ(recordField(tree.value(i), kFieldName), tree.text(i));
        }
        EXPECT_EQ(reloaded(), current());
        // No case may end in a message box or a question.
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.questions.empty());
    }
}

TEST_F(MoveCommands, NothingOrTheRootSelectedMovesNothing) {
    // An empty name selects nothing and "root" selects item 0, and each pair is tried with all
    // four moves.
    for (const char* selected : {"", "root"}) {
        for (const Move* move : {&up, &down, &left, &right}) {
            reset();
            build("F(a),b");
            select(selected);
            (*move)(ws);
            EXPECT_EQ(outline(tree), "F(a),b");
            EXPECT_EQ(selectedName(), selected);
        }
    }
}

// Items are root 0, x 1, l 2, F 3, a 4, b 5 and y 6. After l moves down past F's subtree it sits
// at 5, after F, a and b, which is 2 + 3.
TEST_F(MoveCommands, LeafMovedDownPastAFolderWithTwoChildrenIsSelectedThreeFurther) {
    build("x,l,F(a,b),y");
    select("l");
    const int before = tree.selected();
    moveNode(ws, SiblingDirection::Next);
    EXPECT_EQ(tree.selected(), before + 3);
    EXPECT_EQ(selectedName(), "l");
    EXPECT_EQ(outline(tree), "x,F(a,b),l,y");
}

// Text typed into the editor but not yet stored must land in the moved node's record and stay
// shown, whichever way the node moves.
TEST_F(MoveCommands, EditedCodeStaysWithTheMovedNode) {
    const MoveCase cases[] = {
        {"a,P", "P", &up, "up", "P,a"},
        {"P,a", "P", &down, "down", "a,P"},
        {"F(a),P", "P", &right, "right", "F(a,P)"},
        {"F(a,P)", "P", &left, "left", "F(a),P"},
        {"F(G(a,P)),b", "P", &left, "left from deep", "F(G(a),P),b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        build(c.outline);
        select(c.selected);
        // The record id is taken before the move because the item index changes but the record
        // must not.
        const int record = tree.value(tree.selected());
        ui.code = gb("P edited");

        (*c.move)(ws);

        EXPECT_EQ(outline(tree), c.expected);
        EXPECT_EQ(tree.value(tree.selected()), record);
        EXPECT_EQ(display.shownRecord(), record);
        EXPECT_EQ(ui.code, gb("P edited"));
        // In these outlines kind "1" is P's kind. Every other record keeps the code the fixture
        // gave it.
        EXPECT_EQ(recordField(record, kFieldCode), gb("P edited"));
        EXPECT_EQ(recordField(record, kFieldKind), "1");
        for (int i = 1; i < tree.count(); ++i) {
            if (tree.value(i) != record) {
                EXPECT_EQ(recordField(tree.value(i), kFieldCode), tree.text(i) + " code");
            }
        }
        EXPECT_EQ(reloaded(), current());
    }
}

// A swap that exchanged record contents between fixed positions would leave the kinds and codes
// reversed.
TEST_F(MoveCommands, SwappedLeavesKeepTheirOwnNameKindAndCode) {
    build("P,a");
    select("a");
    moveNode(ws, SiblingDirection::Previous);
    EXPECT_EQ(outline(tree), "a,P");
    EXPECT_EQ(itemField("a", kFieldKind), "2");
    EXPECT_EQ(itemField("a", kFieldCode), gb("a code"));
    EXPECT_EQ(itemField("P", kFieldKind), "1");
    EXPECT_EQ(itemField("P", kFieldCode), gb("P code"));
}

// The expanded state belongs to the position: F takes over l's collapsed slot, and l takes over
// F's expanded one. The moved subtree, inner folder G included, is rebuilt collapsed.
TEST_F(MoveCommands, SwapsKeepExpansionWithThePositionAndRebuildCollapsed) {
    // F expanded with its inner folder G expanded; the leaf l's item is collapsed.
    build("l,F+(a,G+(b))");
    select("F");
    moveNode(ws, SiblingDirection::Previous);
    EXPECT_EQ(outline(tree, true), "F(a,G(b)),l+");
    // What is stored follows what is shown, so that a restart shows the same.
    EXPECT_EQ(itemField("F", kFieldExpanded), gb("假"));
    EXPECT_EQ(itemField("G", kFieldExpanded), gb("假"));
    EXPECT_EQ(itemField("l", kFieldExpanded), gb("真"));
    EXPECT_EQ(reloaded(), current());
}

TEST_F(MoveCommands, RightMoveRebuildsCollapsedAndOpensTheReceiverToShowTheNode) {
    build("F(x),G+(y)");
    select("G");
    moveNodeRight(ws);
    // Selecting the moved node opens its new parent, as the tree control does.
    EXPECT_EQ(outline(tree, true), "F+(x,G(y))");
    EXPECT_EQ(itemField("F", kFieldExpanded), gb("真"));
    EXPECT_EQ(itemField("G", kFieldExpanded), gb("假"));
    EXPECT_EQ(reloaded(), current());
}

// Traced, the steps give F,y,H,x, then y under F, then d left twice to the root end, then F below
// H. Next c leaves G, which is left empty, and x goes under F. "H up" does nothing because H is
// first by then, and b swaps past G.
TEST_F(MoveCommands, RepeatedMovesReloadAsShown) {
    build("F(a,b,G(c,d)),H(e),x,y");
    const struct {
        const char* node;
        const Move* move;
    } steps[] = {{"y", &up},   {"y", &up},   {"y", &right}, {"d", &left}, {"d", &left},
                 {"F", &down}, {"c", &left}, {"x", &right}, {"H", &up},   {"b", &down}};
    for (const auto& s : steps) {
        select(s.node);
        (*s.move)(ws);
        EXPECT_EQ(selectedName(), s.node);
        // ASSERT stops at the first mismatch because every later step builds on the tree it would
        // leave.
        ASSERT_EQ(reloaded(), current()) << outline(tree);
        expectParentLinks();
    }
    EXPECT_EQ(outline(tree), "H(e),F(a,G,b,y,c,x),d");
}

}  // namespace
}  // namespace codelark::testing

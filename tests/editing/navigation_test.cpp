/*
 * Tests the selection commands, which move the selection among tree items without changing the
 * tree. A table of cases builds an outline, selects a node, runs one command and checks which node
 * is selected afterwards and that the outline is unchanged. Two further tests check that a
 * selection inside collapsed folders opens them and reports the item as shown, and that each
 * change of selection stores the edited code.
 */
#include "editing/navigation.h"

#include <functional>

#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

using Command = std::function<void(CommandContext&)>;

// Each command is wrapped in std::function so the case table can hold pointers to them.
const Command parent = editing::selectParentNode;
const Command previousSibling = editing::selectPreviousSibling;
const Command nextSibling = editing::selectNextSibling;
const Command first = editing::selectFirstNode;
const Command last = editing::selectLastNode;
const Command previous = editing::selectPreviousNode;
const Command next = editing::selectNextNode;

class Navigation : public EditingFixture {};

struct NavigationCase {
    const char* outline;
    const char* selected;
    const Command* command;
    const char* name;
    const char* selectedAfter;  // "" for none
};

// Previous and next walk every item in tree order, whether or not it is shown, and wrap around
// through the root. From c, previous gives b inside collapsed G, and next from c gives root. The
// sibling commands skip whole subtrees and stay put at either end. With nothing selected, first
// and next give root and previous gives the last item, while parent and next-sibling select
// nothing.
TEST_F(Navigation, CommandsWalkAllItemsInOrder) {
    const NavigationCase cases[] = {
        {"F(a,G(b)),c", "b", &parent, "parent", "G"},
        {"F(a,G(b)),c", "a", &parent, "parent of a top child", "F"},
        {"F(a,G(b)),c", "F", &parent, "parent of a top node", "root"},
        {"F(a,G(b)),c", "root", &parent, "parent of the root", ""},
        {"F(a,G(b)),c", "", &parent, "parent with nothing selected", ""},
        {"F(a,G(b)),c", "c", &previousSibling, "previous sibling past a subtree", "F"},
        {"F(a,G(b)),c", "a", &previousSibling, "no previous sibling", "a"},
        {"F(a,G(b)),c", "root", &previousSibling, "previous sibling of the root", "root"},
        {"F(a,G(b)),c", "F", &nextSibling, "next sibling past a subtree", "c"},
        {"F(a,G(b)),c", "G", &nextSibling, "no next sibling", "G"},
        {"F(a,G(b)),c", "", &nextSibling, "next sibling with nothing selected", ""},
        {"F(a,G(b)),c", "b", &first, "first", "root"},
        {"F(a,G(b)),c", "", &first, "first with nothing selected", "root"},
        {"F(a,G(b)),c", "a", &last, "last", "c"},
        {"F(a,G(b))", "a", &last, "last inside a collapsed folder", "b"},
        {"", "root", &first, "first on the root alone", "root"},
        {"", "root", &last, "last on the root alone", "root"},
        {"F(a,G(b)),c", "c", &previous, "previous", "b"},
        {"F(a,G(b)),c", "root", &previous, "previous of the root", "c"},
        {"F(a,G(b)),c", "", &previous, "previous with nothing selected", "c"},
        {"F(a,G(b)),c", "G", &next, "next", "b"},
        {"F(a,G(b)),c", "c", &next, "next of the last", "root"},
        {"F(a,G(b)),c", "", &next, "next with nothing selected", "root"},
        {"", "root", &next, "next on the root alone", "root"},
        {"", "root", &previous, "previous on the root alone", "root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        build(c.outline);
        select(c.selected);
        (*c.command)(ws);
        EXPECT_EQ(selectedName(), c.selectedAfter);
        // Navigation must leave the tree's shape alone.
        EXPECT_EQ(outline(tree), c.outline);
    }
}

TEST_F(Navigation, SelectingInsideCollapsedFoldersOpensThemAndShowsTheItem) {
    build("F(a,G(b)),c");
    // Collects the item of every itemShown call so the test can see which item was brought into
    // view last.
    struct Shown final : TreeListener {
        std::vector<int> items;
        void itemShown(int i) override { items.push_back(i); }
    } shownItems;
    // The listener is attached only around the command, so the build and the first selection are
    // not recorded.
    tree.addListener(&shownItems);
    select("c");
    editing::selectPreviousNode(ws);
    tree.removeListener(&shownItems);
    EXPECT_EQ(selectedName(), "b");
    EXPECT_EQ(outline(tree, true), "F+(a,G+(b)),c");
    EXPECT_EQ(itemField("F", kFieldExpanded), gb("真"));
    EXPECT_EQ(itemField("G", kFieldExpanded), gb("真"));
    // Only the last entry is checked: the item finally brought into view must be the new
    // selection.
    EXPECT_EQ(shownItems.items.back(), find("b"));
}

TEST_F(Navigation, EachSelectionChangeStoresTheEditedCode) {
    build("a,b");
    select("a");
    ui.code = gb("a edited");
    // The edited text goes into a's record before b's stored code is loaded into the editor.
    editing::selectNextNode(ws);
    EXPECT_EQ(itemField("a", kFieldCode), gb("a edited"));
    EXPECT_EQ(ui.code, gb("b code"));
    EXPECT_EQ(reloaded(), current());
}

}  // namespace
}  // namespace codelark::testing

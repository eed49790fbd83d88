/*
 * Tests the node commands: where a new node goes and how it is created, renaming, kind conversion,
 * and the expand and collapse handlers. Each test builds an outline with the fixture, selects a
 * node and calls one command. It then checks the tree, the selection, the UI's status texts, label
 * edits and code, and the stored record fields. Most tests end by checking that reloading from the
 * store gives the tree that is shown.
 */
#include "editing/node_commands.h"

#include <algorithm>

#include "editing/insertion_parent.h"
#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

using editing::convertNode;
using editing::createNode;
using editing::insertionParent;
using editing::onNodeCollapsing;
using editing::onNodeExpanding;
using editing::onNodeRenamed;

class NodeCommands : public EditingFixture {};

struct InsertionCase {
    const char* selected;  // "" for none
    const char* parent;
};

// A node that holds children receives new nodes itself. A leaf hands them to its parent, and no
// selection or the root gives the root.
TEST_F(NodeCommands, InsertionParentIsSelectedFolderOrLeafsParent) {
    build("F(a,G(b)),c");
    const InsertionCase cases[] = {
        {"", "root"}, {"root", "root"}, {"F", "F"},    {"a", "F"},
        {"G", "G"},   {"b", "G"},       {"c", "root"},
    };
    for (const auto& c : cases) {
        select(c.selected);
        EXPECT_EQ(insertionParent(tree), find(c.parent)) << "selected " << c.selected;
    }
}

TEST_F(NodeCommands, InsertionParentOfAnEmptyTreeIsNone) {
    TreeModel empty;
    // A model without even a root item has no index to give, so the result is -1.
    EXPECT_EQ(insertionParent(empty), -1);
}

struct CreateCase {
    const char* outline;
    const char* selected;
    int kind;
    const char* expected;
    const char* selectedAfter;
};

// The node whose name is typed is the selected, shown one wherever it was made, so that the next
// command (a paste, a remark, a convert) acts on it and not on the folder or the leaf before.
TEST_F(NodeCommands, CreatePlacesTheNodeAndSelectsIt) {
    // Kinds 0 to 7 each get their own default name. With nothing selected or the root selected,
    // the new node goes last at the top level, and "F,c" shows that a folder with no children also
    // receives it.
    const CreateCase cases[] = {
        {"F(a,b),c", "", 2, "F(a,b),c,新命令", "新命令"},
        {"F(a,b),c", "root", 0, "F(a,b),c,新父夹", "新父夹"},
        {"F(a,b),c", "c", 7, "F(a,b),c,新类型", "新类型"},
        // Beside a leaf means after all of its parent's children, not right after the leaf.
        {"F(a,b),c", "a", 1, "F(a,b,新代码),c", "新代码"},
        {"F(a,G(b)),c", "F", 3, "F(a,G(b),新接口),c", "新接口"},
        {"F,c", "F", 5, "F(新方法),c", "新方法"},
        {"F(a,G(b)),c", "G", 2, "F(a,G(b,新命令)),c", "新命令"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline + std::string(" / ") + c.selected);
        reset();
        build(c.outline);
        select(c.selected);
        // Cleared so that only label edits started by this create are seen.
        ui.labelEdits.clear();

        const int added = createNode(ws, c.kind);

        EXPECT_EQ(outline(tree), c.expected);
        EXPECT_EQ(selectedName(), c.selectedAfter);
        // The returned value is the new item's index, and the label edit must start on exactly
        // that item so the user can type its name.
        ASSERT_GT(added, 0);
        EXPECT_EQ(ui.labelEdits, std::vector<int>{added});
        EXPECT_EQ(tree.image(added), c.kind);
        // The receiving parent is opened so the new, selected node is visible.
        EXPECT_TRUE(tree.isExpanded(tree.parentOf(added)));
        EXPECT_EQ(utf8(itemField(utf8(tree.text(added)), kFieldName)),
                  utf8(defaultNodeName(c.kind)));
        EXPECT_EQ(itemField(utf8(tree.text(added)), kFieldKind), std::to_string(c.kind));
        EXPECT_EQ(itemField(utf8(tree.text(added)), kFieldParent),
                  std::to_string(tree.parentOf(added)));
        EXPECT_EQ(itemField(utf8(tree.text(added)), kFieldCode), "");
        EXPECT_EQ(reloaded(), current());
    }
}

TEST_F(NodeCommands, CreateExpandsTheReceivingFolderInItsRecord) {
    build("F(a)");
    select("F");
    ASSERT_FALSE(tree.isExpanded(find("F")));
    createNode(ws, 2);
    EXPECT_EQ(itemField("F", kFieldExpanded), gb("真"));
}

// Kinds 8 and -1 are outside the 0 to 7 the create cases use. Neither adds a node or starts a
// label edit.
TEST_F(NodeCommands, CreateWithAnInvalidKindAddsNothing) {
    build("a");
    createNode(ws, 8);
    createNode(ws, -1);
    EXPECT_EQ(outline(tree), "a");
    EXPECT_TRUE(ui.labelEdits.empty());
}

// Whether a leaf, a folder or a folder's child is selected, the text in the editor is stored there
// first. The editor is then emptied for the new node, whose record is shown.
TEST_F(NodeCommands, CreateStoresTheCodeBeingEditedAndShowsTheNewNode) {
    for (const char* selected : {"a", "F", "b"}) {
        SCOPED_TRACE(selected);
        reset();
        build("a,F(b)");
        select(selected);
        ui.code = gb("edited");
        const int added = createNode(ws, 2);
        EXPECT_EQ(itemField(selected, kFieldCode), gb("edited"));
        EXPECT_EQ(ui.code, "");
        EXPECT_EQ(display.shownRecord(), tree.value(added));
        EXPECT_EQ(ui.statusTexts[0], defaultNodeName(2));
    }
}

// Items are root 0, F 1, a 2, b 3 and c 4, so the rows rename a, leave b as it is, empty F's name
// and give c a long name.
TEST_F(NodeCommands, RenameWritesTheLabelAndTheRecord) {
    build("F(a),b,c");
    const std::string chinese =
        gb("很长的名字很长的名字很长的名字很长的名字很长的名字很长的名字很长的名字"
           "很长的名字很长的名字很长的名字很长的名字");
    // The long name must exceed the 100-byte limit the last row relies on.
    ASSERT_GT(chinese.size(), 100u);
    struct Case {
        int item;
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        {2, gb("新名字"), gb("新名字")},
        // Esc hands back the unchanged label.
        {3, "b", "b"},
        {1, "", ""},
        // The record keeps what fits, never half a character; the label shows all until restart.
        {4, chinese, chinese.substr(0, 100)},
    };
    for (const auto& c : cases) {
        tree.select(c.item);
        // Cleared each time so that a row sees only a notice its own rename produced.
        ui.statusTexts[2].clear();
        onNodeRenamed(ws, c.item, c.text);
        EXPECT_EQ(tree.text(c.item), c.text);
        EXPECT_EQ(ui.statusTexts[0], c.text);  // the status bar shows the new name at once
        // A cut name is told once.
        EXPECT_EQ(ui.statusTexts[2],
                  c.stored == c.text ? std::string() : gb("名称超过 100 字节，已截短保存。"));
        EXPECT_EQ(recordField(tree.value(c.item), kFieldName), c.stored);
    }
}

TEST_F(NodeCommands, RenameOfTheRootOrAnInvalidItemWritesNothing) {
    build("a");
    onNodeRenamed(ws, 0, "x");
    // Item 2 is past the end, since only root 0 and a 1 exist.
    onNodeRenamed(ws, 2, "x");
    onNodeRenamed(ws, -1, "x");
    EXPECT_EQ(tree.text(0), rootItemText());
    EXPECT_EQ(itemField("a", kFieldName), "a");
}

// Esc hands the unchanged label back to the rename handler, which must then store the default name
// like any other.
TEST_F(NodeCommands, EscOnANewNodeKeepsTheDefaultName) {
    build("F");
    select("F");
    const int added = createNode(ws, 6);
    onNodeRenamed(ws, added, tree.text(added));
    EXPECT_EQ(tree.text(added), defaultNodeName(6));
    EXPECT_EQ(recordField(tree.value(added), kFieldName), defaultNodeName(6));
    EXPECT_EQ(reloaded(), current());
}

// Built once, so that every call compares against the same text.
const std::string& refusal() {
    static const std::string text = gb("父夹类型的节点在有子项的情况下不能转换为其他类型。");
    return text;
}

struct ConvertCase {
    const char* outline;
    const char* selected;
    int kind;
    const char* expected;
    bool refused;
};

// F holds a child, so it is refused any kind, even 0, and stays as it is. FE and b have no
// children and convert freely. Root, no selection and kind 8 change nothing and give no refusal.
TEST_F(NodeCommands, ConvertChangesTheKindOrIsRefusedForAFolderWithChildren) {
    const ConvertCase cases[] = {
        {"F(a),FE,b", "b", 0, "F(a),FE,b#0", false},  {"F(a),FE,b", "b", 1, "F(a),FE,b#1", false},
        {"F(a),FE,b", "FE", 1, "F(a),FE#1,b", false}, {"F(a),FE,b", "a", 7, "F(a#7),FE,b", false},
        {"F(a),FE,b", "F", 1, "F(a),FE,b", true},     {"F(a),FE,b", "F", 0, "F(a),FE,b", true},
        {"F(a),FE,b", "root", 1, "F(a),FE,b", false}, {"F(a),FE,b", "", 1, "F(a),FE,b", false},
        {"F(a),FE,b", "a", 8, "F(a),FE,b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline + std::string(" / ") + c.selected + " " + std::to_string(c.kind));
        reset();
        build(c.outline);
        select(c.selected);
        // Cleared so that the count below sees only refusals from this call.
        ui.part2History.clear();
        const int before = tree.selected();

        convertNode(ws, c.kind);

        EXPECT_EQ(outline(tree), c.expected);
        // The selected index is unchanged whether or not the conversion happened.
        EXPECT_EQ(tree.selected(), before);
        const auto refusals = std::count(ui.part2History.begin(), ui.part2History.end(), refusal());
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(ui.statusTexts[2], refusal());
            // The status part's width is six per byte of the text plus 30, so a 10-byte text would
            // get 90.
            EXPECT_EQ(ui.statusWidths[2], static_cast<int>(refusal().size()) * 6 + 30);
        }
        // Index 0 (root) and -1 (nothing selected) have no record to compare.
        if (before > 0) {
            EXPECT_EQ(recordField(tree.value(before), kFieldKind),
                      std::to_string(tree.image(before)));
        }
        EXPECT_EQ(reloaded(), current());
    }
}

// An empty folder may leave kind 0 and come back, and the record follows each step.
TEST_F(NodeCommands, EmptyFolderConvertsToAModuleAndBack) {
    build("F,a");
    select("F");
    convertNode(ws, 1);
    EXPECT_EQ(outline(tree), "F#1,a");
    convertNode(ws, 0);
    EXPECT_EQ(outline(tree), "F,a");
    EXPECT_EQ(itemField("F", kFieldKind), "0");
}

// Converting deselects (-1) and then reselects item 1, so the edited code is stored on the way out
// and reloaded for the same node.
TEST_F(NodeCommands, ConvertSelectsAnewAndStoresTheEditedCode) {
    build("a,b");
    select("a");
    selectionLog.selections.clear();
    ui.code = gb("a edited");
    convertNode(ws, 4);
    EXPECT_EQ(selectionLog.selections, (std::vector<int>{-1, 1}));
    EXPECT_EQ(itemField("a", kFieldCode), gb("a edited"));
    EXPECT_EQ(ui.code, gb("a edited"));
    EXPECT_EQ(itemField("b", kFieldCode), gb("b code"));
}

// The handlers store each expand or collapse in the record. Calls for the root, for index 99,
// which is past the end, or for -1 are ignored, so the root stays expanded.
TEST_F(NodeCommands, ExpandAndCollapseHandlersFollowTheViewAndSkipTheRoot) {
    build("F(G(a))");
    onNodeExpanding(ws, find("G"));
    EXPECT_TRUE(tree.isExpanded(find("G")));
    EXPECT_EQ(itemField("G", kFieldExpanded), gb("真"));
    onNodeCollapsing(ws, find("G"));
    EXPECT_EQ(itemField("G", kFieldExpanded), gb("假"));
    onNodeCollapsing(ws, 0);
    onNodeExpanding(ws, 0);
    onNodeExpanding(ws, 99);
    onNodeExpanding(ws, -1);
    EXPECT_TRUE(tree.isExpanded(0));
    EXPECT_EQ(reloaded(), current());
}

}  // namespace
}  // namespace codelark::testing

/*
 * Checks how clipboard text becomes nodes and how code moves between the clipboard and the text
 * view. Each test starts from a library fixture holding a folder 夹 with the leaf 叶 inside it and a
 * second leaf 外 under the root. A test sets the clipboard bytes, selects a node and runs one
 * command. It then checks the tree (parent, kind image, caption, selection, child order), the
 * stored record fields, and the text and width of status field 2. pasteAsNewNode needs a
 * declaration to name the node and may be given a fixed kind, while pasteAsNamedNode takes any
 * text and then opens the new name for editing.
 */
#include "clipboard/code_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/node_commands.h"
#include "library/node_kind.h"
#include "tests/support/library_fixture.h"

namespace codelark::clipboard {
namespace {

using testing::gb;
using testing::utf8;

// SetUp adds the three records while a CodeLibrary::Command is alive and keeps their ids in
// folder, leaf and outside, which the tests select and compare parents against.
class CodeExchangeTest : public ::testing::Test {
protected:
    // 易语言代码 / 夹 (folder) / 叶 (subroutine, "旧代码"); 外 (subroutine) under the root.
    void SetUp() override {
        CodeLibrary::Command command(f.library);
        folder = f.add(0, "夹", kFolder);
        leaf = f.add(folder, "叶", kSubroutine, "旧代码");
        outside = f.add(0, "外", kSubroutine);
    }

    testing::LibraryFixture f;
    // Record ids filled by SetUp; in every parent check below, 0 is the root.
    int folder = 0, leaf = 0, outside = 0;
};

// Every case selects 外, a leaf under the root, so each new node must land under the root (parent
// 0). Kind, caption, name field and kind field must all come from the first declaration, while the
// code field keeps the whole clipboard text, including lines before the declaration.
TEST_F(CodeExchangeTest, AutomaticKindAndNameComeFromTheFirstDeclaration) {
    struct Case {
        const char* clipboard;
        int kind;
        const char* name;
    };
    // The 注释 case shows a declaration is found even after other text on the same line. The tab
    // case shows any blank may follow the keyword here, unlike the batch separator in splitText,
    // where a tab does not count.
    const std::vector<Case> cases = {
        {".版本 2\r\n\r\n.子程序 取长度, 整数型, 公开\r\n.参数 文本, 文本型\r\n返回 (0)\r\n",
         kSubroutine, "取长度"},
        // Without a comma the rest of the line is the name, without its line end.
        {".程序集 窗口程序集1\r\n.程序集变量 甲, 整数型\r\n.子程序 乙\r\n", kProgramSet,
         "窗口程序集1"},
        {".DLL命令 取窗口, 整数型, \"user32\", \"GetWindow\"\r\n", kDllCommand, "取窗口"},
        // Matched only because case is ignored: not the DLL keyword.
        {".dll命令 MessageBoxA, 整数型, \"user32\"\r\n", kProgramSet, "MessageBoxA"},
        {".数据类型 点\n.成员 x, 整数型\n", kDataType, "点"},
        {".常量 圆周率, \"3.14\"\r\n", kConstants, "圆周率"},
        {"' 注释.子程序 中间, 逻辑型\r\n", kSubroutine, "中间"},
        {".子程序\t制表, 整数型\r\n", kSubroutine, "制表"},
    };
    for (const Case& c : cases) {
        f.tree.select(outside);
        f.ui.clipboard = gb(c.clipboard);
        ASSERT_TRUE(pasteAsNewNode(f.ws, kDetectKind)) << c.clipboard;
        const int added = f.tree.selected();
        EXPECT_EQ(f.tree.parentOf(added), 0);
        EXPECT_EQ(f.tree.image(added), c.kind) << c.clipboard;
        EXPECT_EQ(utf8(f.tree.text(added)), c.name);
        EXPECT_EQ(f.field(added, kFieldName), c.name);
        EXPECT_EQ(f.field(added, kFieldKind), std::to_string(c.kind));
        EXPECT_EQ(f.field(added, kFieldCode), c.clipboard);  // the whole text
    }
}

// With kClassModule chosen, the node takes that kind although the text declares a 程序集, and its
// name still comes from the declaration. Text with no dotted declaration (子程序 甲 lacks the dot)
// fails for every kind tried and leaves count, selection and message boxes untouched.
TEST_F(CodeExchangeTest, ChosenKindWinsButStillNeedsADeclaration) {
    f.ui.clipboard = gb(".程序集 类一\r\n.子程序 _初始化\r\n");
    ASSERT_TRUE(pasteAsNewNode(f.ws, kClassModule));
    EXPECT_EQ(f.tree.image(f.tree.selected()), kClassModule);
    EXPECT_EQ(utf8(f.tree.text(f.tree.selected())), "类一");

    const int before = f.tree.count();
    f.tree.select(leaf);
    for (int kind : {kDetectKind, int{kFolder}, int{kMethod}}) {
        f.ui.clipboard = gb("只是一段文字，没有声明。\r\n子程序 甲\r\n");
        f.ui.statusTexts[2].clear();
        EXPECT_FALSE(pasteAsNewNode(f.ws, kind));
        EXPECT_EQ(f.ui.statusTexts[2], gb("剪辑板格式不正确，粘贴不成立！"));
        // The width is 6 per byte of the 15-character, 30-byte format message plus 30; the
        // empty-clipboard message below gives 32 * 6 + 30 the same way.
        EXPECT_EQ(f.ui.statusWidths[2], 30 * 6 + 30);
    }
    EXPECT_EQ(f.tree.count(), before);
    EXPECT_EQ(f.tree.selected(), leaf);
    EXPECT_TRUE(f.ui.messages.empty());
}

// The empty clipboard is refused before anything is written: the store still holds only the 3
// records SetUp added, and the selection stays on 叶.
TEST_F(CodeExchangeTest, EmptyClipboardCreatesNothing) {
    f.tree.select(leaf);
    const int before = f.tree.count();
    f.ui.clipboard.clear();
    EXPECT_FALSE(pasteAsNewNode(f.ws, kDetectKind));
    EXPECT_EQ(f.ui.statusTexts[2], gb("剪辑板为空，不能粘贴为新建项目！"));
    EXPECT_EQ(f.ui.statusWidths[2], 32 * 6 + 30);
    EXPECT_EQ(f.tree.count(), before);
    EXPECT_EQ(f.tree.selected(), leaf);
    EXPECT_EQ(f.store.recordCount(), 3);
}

// The selection picks the parent: a leaf gives its parent, a folder itself, and no selection (-1)
// or the root gives 0. The node is appended as the parent's last child and its parent field
// records that id; unlike pasteAsNamedNode, no name edit is started.
TEST_F(CodeExchangeTest, NewNodeGoesUnderTheInsertionParentAndIsSelected) {
    struct Case {
        int selected;
        int parent;
    };
    // A leaf hands the node to its parent; a folder takes it; no selection means the root.
    for (const Case& c : std::vector<Case>{{leaf, folder}, {folder, folder}, {-1, 0}, {0, 0}}) {
        f.tree.select(c.selected);
        const int children = f.tree.childCount(c.parent);
        f.ui.clipboard = gb(".子程序 新\r\n");
        ASSERT_TRUE(pasteAsNewNode(f.ws, kDetectKind));
        const int added = f.tree.selected();
        EXPECT_EQ(f.tree.parentOf(added), c.parent);
        EXPECT_EQ(f.tree.childCount(c.parent), children + 1);
        EXPECT_EQ(f.tree.node(c.parent)->children.back().get(), f.tree.node(added));
        EXPECT_EQ(f.field(added, kFieldParent), std::to_string(c.parent));
    }
    EXPECT_TRUE(f.ui.labelEdits.empty());
}

// Reads the saved file through a separate RecordStore, TreeModel and CodeLibrary, so the check
// sees what was written to disk rather than the fixture's memory; 夹 now holds 叶 and then 坐标 as its
// last child.
TEST_F(CodeExchangeTest, PastedNodeSurvivesAReload) {
    f.tree.select(leaf);
    f.ui.clipboard = gb(".数据类型 坐标, 公开\r\n.成员 x, 整数型\r\n");
    ASSERT_TRUE(pasteAsNewNode(f.ws, kDetectKind));

    RecordStore store;
    TreeModel tree;
    CodeLibrary reloaded(store, tree);
    ASSERT_TRUE(reloaded.openReadOnly(f.edbPath()));
    ASSERT_EQ(tree.childCount(folder), 2);
    const TreeNode* added = tree.node(folder)->children.back().get();
    EXPECT_EQ(utf8(added->text), "坐标");
    EXPECT_EQ(added->image, kDataType);
}

// copyCode takes the unsaved text in the view, not the stored field. pasteCode replaces the view
// text even with the root selected, and 叶's stored code stays 旧代码. An empty clipboard empties the
// view without any status message.
TEST_F(CodeExchangeTest, CopyAndPasteCodeGoThroughTheTextView) {
    f.ui.code = gb("未存的编辑");
    copyCode(f.ws);
    EXPECT_EQ(utf8(f.ui.clipboard), "未存的编辑");

    f.tree.select(0);  // the root has no record to receive anything
    f.ui.clipboard = gb("粘贴\r\n");
    pasteCode(f.ws);
    EXPECT_EQ(utf8(f.ui.code), "粘贴\r\n");
    EXPECT_EQ(f.field(leaf, kFieldCode), "旧代码");

    f.ui.clipboard.clear();
    pasteCode(f.ws);
    EXPECT_EQ(f.ui.code, "");
    EXPECT_TRUE(f.ui.statusTexts[2].empty());
}

// Kinds 8 and -2 are refused before the tree is touched, even though the text has a valid
// declaration.
TEST_F(CodeExchangeTest, KindOutOfRangeDoesNothing) {
    f.ui.clipboard = gb(".子程序 甲\r\n");
    const int before = f.tree.count();
    EXPECT_FALSE(pasteAsNewNode(f.ws, 8));
    EXPECT_FALSE(pasteAsNewNode(f.ws, -2));
    EXPECT_EQ(f.tree.count(), before);
}

// Any text becomes a node: a declaration gives kind and name as the automatic paste does; other
// text gives a 代码 node named by its first line with more than blanks, cut to the name field.
TEST_F(CodeExchangeTest, PasteAsNamedNodeTakesAnyTextAndOpensItsName) {
    // Sixty two-byte characters make 120 bytes, more than the 100 the name keeps; since every
    // character is two bytes, substr(0, 100) ends exactly on a character boundary.
    std::string sixtyChinese;
    for (int i = 0; i < 60; ++i) {
        sixtyChinese += gb("中");
    }
    struct Case {
        const char* what;
        std::string clipboard;  // GB18030
        int kind;
        std::string name;  // GB18030
    };
    // A declaration names the node as pasteAsNewNode would. Otherwise the first line with more
    // than blanks, trimmed of spaces, tabs and the full-width space, names a kProgramSet node, and
    // text that is only blanks gives 新代码.
    const std::vector<Case> cases = {
        {"a subroutine", gb(".版本 2\r\n\r\n.子程序 取长度, 整数型\r\n返回 (0)\r\n"), kSubroutine,
         gb("取长度")},
        {"a data type", gb(".数据类型 点\n.成员 x, 整数型\n"), kDataType, gb("点")},
        {"a statement", gb("信息框 (“你好”, 0, , )\r\n"), kProgramSet,
         gb("信息框 (“你好”, 0, , )")},
        {"global variables after blank lines",
         gb("\r\n  \r\n\t\r\n.全局变量 甲, 整数型\r\n.全局变量 乙, 文本型\r\n"), kProgramSet,
         gb(".全局变量 甲, 整数型")},
        {"blanks around the line", gb("\t　 返回 (真)  \n"), kProgramSet, gb("返回 (真)")},
        {"a line without its end", gb("计次循环首 (3, )"), kProgramSet, gb("计次循环首 (3, )")},
        {"a line longer than the name field: cut, never half a character", sixtyChinese,
         kProgramSet, sixtyChinese.substr(0, 100)},
        {"only blanks", gb(" \r\n\t\r\n"), kProgramSet, gb("新代码")},
    };
    // Each case selects 叶, so the node goes into 夹 as its last child; labelEdits must hold just
    // the new id, so the name is opened for editing exactly once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.tree.select(leaf);
        f.ui.labelEdits.clear();
        f.ui.clipboard = c.clipboard;
        const int added = pasteAsNamedNode(f.ws);
        ASSERT_GT(added, 0);
        EXPECT_EQ(f.tree.selected(), added);
        EXPECT_EQ(f.ui.labelEdits, std::vector<int>{added});
        EXPECT_EQ(f.tree.parentOf(added), folder);
        EXPECT_EQ(f.tree.node(folder)->children.back().get(), f.tree.node(added));
        EXPECT_EQ(f.tree.image(added), c.kind);
        EXPECT_EQ(f.tree.text(added), c.name);
        EXPECT_EQ(f.field(added, kFieldKind), std::to_string(c.kind));
        EXPECT_EQ(f.library.readItemField(added, kFieldCode), c.clipboard);  // the whole text
    }
}

// -1 means nothing was added; the same empty-clipboard message as pasteAsNewNode appears, and no
// name edit starts.
TEST_F(CodeExchangeTest, PasteAsNamedNodeWithAnEmptyClipboardAddsNothing) {
    f.tree.select(leaf);
    const int before = f.tree.count();
    f.ui.clipboard.clear();
    EXPECT_EQ(pasteAsNamedNode(f.ws), -1);
    EXPECT_EQ(f.ui.statusTexts[2], gb("剪辑板为空，不能粘贴为新建项目！"));
    EXPECT_EQ(f.tree.count(), before);
    EXPECT_EQ(f.tree.selected(), leaf);
    EXPECT_TRUE(f.ui.labelEdits.empty());
}

// A node made with a digit key, named, then Ctrl+V: the paste lands in the new node, wherever it
// was made, and the node shown before keeps the typing it had.
TEST_F(CodeExchangeTest, PasteRightAfterANewNodeLandsInIt) {
    // The display listener is registered for this test only and removed at its end.
    f.tree.addListener(&f.display);
    const int inner = f.add(folder, "里夹", kFolder);
    struct Case {
        const char* what;
        int selected;
        int parent;
    };
    const Case cases[] = {
        {"inside a folder", folder, folder},
        {"inside a folder in a folder", inner, inner},
        {"beside a leaf", leaf, folder},
        {"under the root", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.tree.select(c.selected);
        const std::string before = f.library.readItemField(c.selected, kFieldCode);
        // For a record, 改过的 is prepended to its stored code as unsaved typing, and the later check
        // expects that typing to be kept in the store. The root has no record, so its view text is
        // left as it is.
        const std::string typedBefore = c.selected > 0 ? gb("改过的") + before : f.ui.code;
        f.ui.code = typedBefore;
        // The steps follow a user's order, createNode, then onNodeRenamed, then pasteCode, and the
        // paste must reach the new node's code field wherever it was created.
        const int added = editing::createNode(f.ws, kSubroutine);
        ASSERT_GT(added, 0);
        editing::onNodeRenamed(f.ws, added, gb(c.what));
        f.ui.clipboard = gb("粘贴的代码\r\n");
        pasteCode(f.ws);
        EXPECT_EQ(f.tree.parentOf(added), c.parent);
        EXPECT_EQ(f.field(added, kFieldCode), "粘贴的代码\r\n");
        if (c.selected > 0) {
            EXPECT_EQ(f.library.readItemField(c.selected, kFieldCode), typedBefore);
        }
    }
    f.tree.removeListener(&f.display);
}

}  // namespace
}  // namespace codelark::clipboard

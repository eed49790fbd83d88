/*
 * Checks batchPaste, which cuts the clipboard text at each declaration keyword of the chosen
 * BatchSort and adds one library node per piece. Each test runs it on a small tree built in SetUp
 * through testing::LibraryFixture. The test puts GB-encoded text in f.ui.clipboard and calls
 * batchPaste on f.ws. It then reads back the tree, the stored fields, status slot 2, the progress
 * steps and the busy calls that the fixture's fake UI records. The return value must equal the
 * number of nodes added.
 */
#include "clipboard/batch_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/node_kind.h"
#include "tests/support/library_fixture.h"

namespace codelark::clipboard {
namespace {

using testing::gb;
using testing::utf8;

class BatchPasteTest : public ::testing::Test {
protected:
    // 易语言代码 / 夹 (folder) / 叶 (subroutine); 外 under the root.
    void SetUp() override {
        // The three additions are made while a CodeLibrary::Command on f.library is alive; the
        // object lasts until SetUp returns.
        CodeLibrary::Command command(f.library);
        folder = f.add(0, "夹", kFolder);
        leaf = f.add(folder, "叶", kSubroutine, "叶的代码");
        outside = f.add(0, "外", kSubroutine);
    }

    /// Names and codes of the children of `parent` from `first` on, as UTF-8.
    std::vector<std::string> addedNames(int parent, int first) {
        std::vector<std::string> names = f.childTexts(parent);
        return {names.begin() + first, names.end()};
    }

    testing::LibraryFixture f;
    // Item indices returned by f.add; the root is item 0, which is why f.add(0, ...) puts a node
    // under it.
    int folder = 0, leaf = 0, outside = 0;
};

// All cases share one fixture, so root children pile up from case to case; each case records the
// count first and reads only what it added.
TEST_F(BatchPasteTest, CutsAtEachDeclarationOfTheSort) {
    struct Case {
        std::string clipboard;
        BatchSort sort;
        std::vector<std::string> names;
        int kind;
        const char* status;
    };
    // The separator is the keyword plus one half-width space, matched case-sensitively, so '.dll命令
    // 小写' adds nothing; the empty piece between two separators in a row adds no node, so the
    // comment case still counts 3; the long-name case shows full names in the tree while the
    // status reports 2 names saved truncated.
    const std::vector<Case> cases = {
        // The module header goes nowhere.
        {".版本 2\r\n\r\n.程序集 窗口程序集1\r\n.程序集变量 甲, 整数型\r\n\r\n"
         ".子程序 一, 整数型\r\n返回 (1)\r\n\r\n.子程序 二\r\n.参数 甲, 文本型\r\n\r\n.子程序 三, "
         ", 公开\r\n",
         BatchSort::Subroutine,
         {"一", "二", "三"},
         kSubroutine,
         "批量添加子程序完毕，共 3 个。"},
        // A text that starts with the separator keeps its first piece.
        {".子程序 首\r\n.子程序 次\r\n",
         BatchSort::Subroutine,
         {"首", "次"},
         kSubroutine,
         "批量添加子程序完毕，共 2 个。"},
        // The separator inside a comment cuts there too; two in a row give an empty piece.
        {".子程序 甲\r\n' 见 .子程序 注释里\r\n.子程序 .子程序 乙\r\n",
         BatchSort::Subroutine,
         {"甲", "注释里", "乙"},
         kSubroutine,
         "批量添加子程序完毕，共 3 个。"},
        // Only one half-width space counts.
        {".子程序 甲\r\n.子程序\t乙\r\n.子程序\r\n丙\r\n",
         BatchSort::Subroutine,
         {"甲"},
         kSubroutine,
         "批量添加子程序完毕，共 1 个。"},
        {".版本 2\r\n\r\n.DLL命令 取窗口, 整数型, \"user32\"\r\n    .参数 句柄, 整数型\r\n"
         ".DLL命令 关窗口, 逻辑型\r\n.dll命令 小写, 整数型\r\n",
         BatchSort::DllCommand,
         {"取窗口", "关窗口"},
         kDllCommand,
         "批量添加DLL命令完毕，共 2 个。"},
        {".数据类型 点, 公开\r\n    .成员 x, 整数型\r\n.数据类型 线\r\n",
         BatchSort::DataType,
         {"点", "线"},
         kDataType,
         "批量添加数据类型完毕，共 2 个。"},
        // A name longer than the name field holds is kept cut, and the user is told once.
        {".子程序 " + std::string(120, 'n') + "\r\n.子程序 " + std::string(101, 'm') + "\r\n",
         BatchSort::Subroutine,
         {std::string(120, 'n'), std::string(101, 'm')},
         kSubroutine,
         "批量添加子程序完毕，共 2 个。有 2 个名称超过 100 字节，已截短保存。"},
        // Nothing to cut: nothing added, completion still reported.
        {".版本 2\r\n.程序集 甲\r\n",
         BatchSort::Subroutine,
         {},
         kSubroutine,
         "批量添加子程序完毕，共 0 个。"},
    };
    for (const Case& c : cases) {
        f.tree.select(outside);
        // Pasted nodes are appended after the existing root children, so index `before` is the
        // first one added.
        const int before = f.tree.childCount(0);
        // gb turns the UTF-8 literal into the GB encoding the UI works in; utf8 turns results back
        // for comparison.
        f.ui.clipboard = gb(c.clipboard);
        EXPECT_EQ(batchPaste(f.ws, c.sort), static_cast<int>(c.names.size()));
        EXPECT_EQ(addedNames(0, before), c.names) << c.clipboard;
        const TreeNode* root = f.tree.root();
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // A node's image holds its kind, so every added node must carry the kind of the chosen
            // sort.
            EXPECT_EQ(root->children[before + i]->image, c.kind);
        }
        EXPECT_EQ(utf8(f.ui.statusTexts[2]), c.status);
        // Slot 2 is sized from the GB byte length: '批量添加子程序完毕，共 3 个。' has 13 double-byte
        // characters plus ' 3 ', 29 bytes, so 29 * 6 + 30 = 204.
        EXPECT_EQ(f.ui.statusWidths[2], static_cast<int>(gb(c.status).size()) * 6 + 30);
    }
}

TEST_F(BatchPasteTest, ALongBatchReportsHowFarItHasCome) {
    // 12000 declarations give 12000 pieces; progress is recorded after 5000 and 10000 against the
    // total, with no step for the last 2000.
    std::string text;
    for (int i = 0; i < 12000; ++i) {
        text += ".子程序 子程序" + std::to_string(i) + "\r\n";
    }
    f.ui.clipboard = gb(text);
    EXPECT_EQ(batchPaste(f.ws, BatchSort::Subroutine), 12000);
    using Step = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(f.ui.progress, (std::vector<Step>{{5000, 12000}, {10000, 12000}}));
}

TEST_F(BatchPasteTest, EachNodeKeepsItsDeclarationUpToTheNext) {
    f.ui.clipboard = gb(".版本 2\r\n\r\n.子程序 甲, 整数型\r\n返回 (1)\r\n\r\n.子程序 乙\r\n");
    batchPaste(f.ws, BatchSort::Subroutine);
    // Root children 0 and 1 are 夹 and 外, so child 2 is the first pasted node; indexOf maps it to
    // the item index the library fields use.
    const int first = f.tree.indexOf(f.tree.root()->children[2].get());
    // The code field runs from the declaration up to the next one, trailing blank line included;
    // the header before the first declaration is dropped.
    EXPECT_EQ(f.field(first, kFieldCode), ".子程序 甲, 整数型\r\n返回 (1)\r\n\r\n");
    EXPECT_EQ(f.field(first, kFieldName), "甲");
    // The parent field is the parent's item index as text, here the root 0.
    EXPECT_EQ(f.field(first, kFieldParent), "0");
    EXPECT_EQ(f.field(first, kFieldKind), "2");
    // The second piece has the next item index, and being last its code ends where the text ends.
    EXPECT_EQ(f.field(first + 1, kFieldCode), ".子程序 乙\r\n");
}

TEST_F(BatchPasteTest, LeafSelectedNodesGoBesideItAndNothingElseChanges) {
    // The collapsed folder, the edited view text and the code-set count let the test prove the
    // paste expands the folder but neither rewrites nor reloads the code view.
    f.tree.select(leaf);
    f.tree.setExpanded(folder, false);
    f.ui.code = gb("正在编辑");
    const int codeSets = f.ui.codeSets;
    f.ui.clipboard = gb(".子程序 甲\r\n.子程序 乙\r\n");
    batchPaste(f.ws, BatchSort::Subroutine);

    // With a leaf selected, new nodes join the leaf's parent after its existing children.
    EXPECT_EQ(f.childTexts(folder), (std::vector<std::string>{"叶", "甲", "乙"}));
    EXPECT_EQ(f.tree.selected(), leaf);
    EXPECT_TRUE(f.tree.isExpanded(folder));
    EXPECT_EQ(f.field(leaf + 1, kFieldParent), std::to_string(folder));
    EXPECT_EQ(f.ui.codeSets, codeSets);
    EXPECT_EQ(utf8(f.ui.code), "正在编辑");
    EXPECT_TRUE(f.ui.labelEdits.empty());
    // Busy state is entered exactly once and left again, so the depth is back at 0.
    EXPECT_EQ(f.ui.busyCalls, 1);
    EXPECT_EQ(f.ui.busyDepth, 0);
}

TEST_F(BatchPasteTest, EmptyClipboardAddsNothing) {
    f.ui.clipboard.clear();
    // With nothing to read, the call returns 0 and slot 2 gets the empty-clipboard message instead
    // of a completion line.
    EXPECT_EQ(batchPaste(f.ws, BatchSort::DataType), 0);
    EXPECT_EQ(f.ui.statusTexts[2], gb("剪辑板为空，不能批量粘贴！"));
    // Only the three SetUp records exist, so no record was added.
    EXPECT_EQ(f.store.recordCount(), 3);
    EXPECT_EQ(f.ui.busyDepth, 0);
}

TEST_F(BatchPasteTest, AddedNodesSurviveAReloadInOrder) {
    // Selecting the folder itself puts the 50 pasted nodes inside it, after 叶.
    f.tree.select(folder);
    std::string text = ".版本 2\r\n";
    std::vector<std::string> names = {"叶"};
    for (int i = 0; i < 50; ++i) {
        names.push_back("子" + std::to_string(i));
        text += ".子程序 " + names.back() + ", 整数型\r\n返回 (" + std::to_string(i) + ")\r\n";
    }
    f.ui.clipboard = gb(text);
    EXPECT_EQ(batchPaste(f.ws, BatchSort::Subroutine), 50);

    RecordStore store;
    TreeModel tree;
    // A second store and tree opened read-only on the saved edb file, so order and the expanded
    // flag come from disk, not from the fixture's memory.
    CodeLibrary reloaded(store, tree);
    ASSERT_TRUE(reloaded.openReadOnly(f.edbPath()));
    std::vector<std::string> reloadedNames;
    // The folder's item index from the fixture must name the same folder after the reload.
    for (const auto& child : tree.node(folder)->children) {
        reloadedNames.push_back(utf8(child->text));
    }
    EXPECT_EQ(reloadedNames, names);
    EXPECT_TRUE(tree.isExpanded(folder));
}

}  // namespace
}  // namespace codelark::clipboard

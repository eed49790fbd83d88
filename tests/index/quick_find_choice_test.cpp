// Enter on a quick-find row: the node is selected, and a hit in the code selects its line in the
// text view.
#include "index/quick_find_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "library/code_view.h"
#include "library/tree_model.h"
#include "tests/support/gb.h"

namespace codelark::index {
namespace {

using testing::gb;

// A text view that shows a fixed text and notes what it was asked to select.
class TextView final : public CodeView {
public:
    std::string text;
    std::optional<std::pair<std::size_t, std::size_t>> selected;

    std::string codeText() override { return text; }
    void setCodeText(std::string t) override { text = std::move(t); }
    void showCodeSpan(std::size_t offset, std::size_t length) override {
        selected = std::pair{offset, length};
    }
};

struct Case {
    const char* code;  // UTF-8
    const char* query;
    QuickFindTier tier;
    std::optional<std::pair<std::size_t, std::size_t>> selected;  // bytes of the GB18030 text
};

const Case kCases[] = {
    // The line of the first hit, without its line end, ASCII letters in either case.
    {"a\r\nCall SendMessageA (h)\r\nb\r\n", "sendmessagea", QuickFindTier::Code, {{3, 21}}},
    {"SendMessageA\r\nSendMessageA\r\n", "SendMessageA", QuickFindTier::Code, {{0, 12}}},
    {"x\r\n\r\n.参数 窗口句柄, 整数型", "窗口句柄", QuickFindTier::Code, {{5, 22}}},
    {"first\r\nlast line", "last", QuickFindTier::Code, {{7, 9}}},
    {"first\nlast\r\n", "last", QuickFindTier::Code, {{6, 4}}},
    // The view no longer holds the text (typed away): nothing to show, nothing selected.
    {"nothing here", "SendMessageA", QuickFindTier::Code, std::nullopt},
    // A hit in the name or the remark: the text view is left as it is.
    {"SendMessageA", "SendMessageA", QuickFindTier::Remark, std::nullopt},
    {"SendMessageA", "SendMessageA", QuickFindTier::NamePrefix, std::nullopt},
    {"SendMessageA", "SendMessageA", QuickFindTier::Pinyin, std::nullopt},
};

TEST(QuickFindChoiceTest, ACodeHitSelectsItsLineInTheTextView) {
    for (const Case& c : kCases) {
        TreeModel tree;
        tree.addRoot(gb("根"), 0);
        tree.appendChild(0, gb("a"), 2, 1);
        tree.appendChild(0, gb("b"), 2, 2);
        tree.select(1);
        TextView view;
        view.text = gb(c.code);
        chooseQuickFindHit(tree, view, {2, c.tier}, gb(c.query));
        EXPECT_EQ(tree.selected(), 2) << c.code;
        EXPECT_EQ(view.selected, c.selected) << c.code << " / " << c.query;
    }
}

TEST(QuickFindChoiceTest, AHitWhoseItemIsGoneChangesNothing) {
    TreeModel tree;
    tree.addRoot(gb("根"), 0);
    tree.appendChild(0, gb("a"), 2, 1);
    tree.select(1);
    TextView view;
    view.text = gb("SendMessageA");
    for (const int item : {-1, 0, 2, 99}) {
        chooseQuickFindHit(tree, view, {item, QuickFindTier::Code}, gb("SendMessageA"));
        EXPECT_EQ(tree.selected(), 1) << item;
        EXPECT_FALSE(view.selected) << item;
    }
}

}  // namespace
}  // namespace codelark::index

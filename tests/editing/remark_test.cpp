/*
 * Tests the remark editor through a scripted text input window and a fixture tree A(b,c),d.
 * FakeTextInput keeps each request it gets, runs an optional callback as if events arrived while
 * it is open, and then answers with confirm or cancel and a text. The tests check that no window
 * opens for the root or with nothing selected, how the request is filled, which text ends up in
 * the remark field, and that the remark goes to the node selected when the window opened.
 */
#include "editing/remark.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/editing/editing_fixture.h"

namespace codelark::editing {
namespace {

using testing::gb;

/// Stands in for the text input window: records each request and answers as scripted.
class FakeTextInput final : public dialogs::TextInputService {
public:
    // One open() call: the request as given and whether the window was modal.
    struct Call {
        dialogs::TextInputRequest request;
        bool modal;
    };
    std::vector<Call> calls;
    // Confirms by default, so tests set it only to script a cancel.
    bool confirm = true;
    /// The text the user leaves in the input area; the initial text when not set.
    std::optional<std::string> edited;
    /// Runs while the window is "open".
    std::function<void()> whileOpen;

    // Gives back the text set by the last open() call.
    std::string lastInputText() const override { return last_; }

protected:
    // The callback runs before the answer is set, so anything it changes happens while editRemark
    // is waiting on the window.
    bool open(const dialogs::TextInputRequest& request, bool modal) override {
        calls.push_back({request, modal});
        if (whileOpen) {
            whileOpen();
        }
        // A cancel leaves an empty text. A confirm with nothing set hands back the initial text
        // unchanged.
        last_ = confirm ? edited.value_or(request.initialText) : std::string();
        return confirm;
    }

private:
    std::string last_;
};

class RemarkTest : public testing::EditingFixture {
protected:
    RemarkTest() { build("A(b,c),d"); }

    // Writes the remark straight into the store, apart from any command, to set up what the window
    // should open with.
    void setRemark(const std::string& name, const std::string& remark) {
        store.writeText(tree.value(find(name)), kFieldRemark, remark);
    }

    FakeTextInput input;
};

// Both the root and an empty selection must return before any window opens.
TEST_F(RemarkTest, NothingForTheRootOrNoSelection) {
    for (const char* name : {"root", ""}) {
        select(name);
        editRemark(ws, input);
    }
    EXPECT_TRUE(input.calls.empty());
}

TEST_F(RemarkTest, OpensTheRemarkWithTheNodesNameInThePrompt) {
    setRemark("c", gb("旧的备注"));
    select("c");
    editRemark(ws, input);
    ASSERT_EQ(input.calls.size(), 1u);
    const FakeTextInput::Call& call = input.calls[0];
    EXPECT_EQ(call.request.initialText, gb("旧的备注"));
    EXPECT_EQ(call.request.prompt, gb("“c”的备注信息："));
    EXPECT_EQ(call.request.title, gb("输入："));
    EXPECT_EQ(call.request.parentWindow, dialogs::OwnerWindow::MainWindow);
    EXPECT_TRUE(call.modal);
    // Every other parameter keeps its default.
    const dialogs::TextInputRequest defaults("");
    EXPECT_EQ(call.request.inputMode, defaults.inputMode);
    EXPECT_EQ(call.request.visible, defaults.visible);
    EXPECT_EQ(call.request.chooseFileMode, defaults.chooseFileMode);
    EXPECT_EQ(call.request.contentWidth, 0);
    EXPECT_EQ(call.request.contentHeight, 0);
}

TEST_F(RemarkTest, NoRemarkYetOpensEmpty) {
    select("d");
    editRemark(ws, input);
    ASSERT_EQ(input.calls.size(), 1u);
    EXPECT_EQ(input.calls[0].request.initialText, "");
}

// A cancel keeps the old remark even with other text in the window. A confirm stores the returned
// text byte for byte, with empties, CR LF and blanks all kept.
TEST_F(RemarkTest, StoresExactlyTheReturnedText) {
    struct Case {
        const char* name;
        std::string before;
        bool confirm;
        std::optional<std::string> edited;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"confirm without changes", gb("备注"), true, std::nullopt, gb("备注")},
        {"confirm emptied", gb("备注"), true, std::string(), ""},
        {"cancel", gb("备注"), false, gb("不要"), gb("备注")},
        {"multi-line keeps CR LF", "", true, gb("第一行\r\n第二行\r\n"),
         gb("第一行\r\n第二行\r\n")},
        {"blanks kept", "", true, std::string("  x  "), std::string("  x  ")},
    };
    // The rows run on one fixture without a reset. setRemark puts b's starting remark back each
    // time, and c's must stay empty throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRemark("b", c.before);
        select("b");
        input.confirm = c.confirm;
        input.edited = c.edited;
        editRemark(ws, input);
        EXPECT_EQ(itemField("b", kFieldRemark), c.after);
        EXPECT_EQ(itemField("c", kFieldRemark), "");
        if (c.confirm) {
            EXPECT_EQ(ui.statusTexts[1], c.after);  // shown at once, not at the next selection
        }
    }
    EXPECT_EQ(ui.statusTexts[2], gb("子节点数目：0"));  // no message took the count's place
}

// While the window is open, A is collapsed and d's code is written elsewhere, yet the remark still
// goes to c and d's remark stays empty.
TEST_F(RemarkTest, WritesTheSelectedNodeWhateverHappensWhileTheWindowIsOpen) {
    select("c");
    tree.setExpanded(find("A"), false);  // another node collapsed by its button
    input.edited = gb("新");
    // Another handler writes another node meanwhile.
    input.whileOpen = [this] { store.writeText(tree.value(find("d")), kFieldCode, gb("别的")); };
    editRemark(ws, input);
    EXPECT_EQ(itemField("c", kFieldRemark), gb("新"));
    EXPECT_EQ(itemField("d", kFieldRemark), "");
    // The store still reloads to four entries after the outside write.
    EXPECT_EQ(reloaded().size(), 4u);
}

}  // namespace
}  // namespace codelark::editing

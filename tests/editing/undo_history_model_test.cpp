// Random sequences of every command that changes the library, with undo and redo interleaved.
// The reference is the library itself as it was seen before and after each step: an undo must
// bring back exactly the state before its step (tree, selection, every record's bytes and delete
// mark), a redo exactly the state after it, and a second program must load what is shown.
// Undoing everything at the end gives back the starting library, byte for byte.

#include <random>
#include <sstream>

#include "clipboard/batch_paste.h"
#include "clipboard/code_exchange.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/node_commands.h"
#include "editing/remark.h"
#include "editing/undo_history.h"
#include "tests/editing/editing_fixture.h"

namespace codelark::testing {
namespace {

/// Confirms with a scripted text, or cancels when there is none.
class ScriptedTextInput final : public dialogs::TextInputService {
public:
    std::optional<std::string> next;
    std::string lastInputText() const override { return last_; }

protected:
    bool open(const dialogs::TextInputRequest& /*request*/, bool /*modal*/) override {
        last_ = next.value_or(std::string());
        const bool confirmed = next.has_value();
        next.reset();
        return confirmed;
    }

private:
    std::string last_;
};

/// Everything an undo must bring back: each item (level, label, image, record, expanded), the
/// selection, and every record's fields but "上级" with its delete mark.
struct LibraryState {
    std::string items;
    int selected = -1;
    std::vector<std::string> records;

    bool operator==(const LibraryState&) const = default;
    std::string describe() const {
        std::string out = items + "selected " + std::to_string(selected) + "\n";
        for (std::size_t r = 0; r < records.size(); ++r) {
            out += std::to_string(r + 1) + ": " + utf8(records[r]) + "\n";
        }
        return out;
    }
};

class UndoHistoryModelTest : public EditingFixture {
protected:
    editing::UndoHistory history{ws, 100000};
    ScriptedTextInput input;
    std::mt19937 rng;
    std::string trace;

    struct Step {
        LibraryState before;
        LibraryState after;
    };
    std::vector<Step> done;
    std::vector<Step> undone;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    LibraryState capture() {
        LibraryState state;
        std::ostringstream items;
        for (int i = 0; i < tree.count(); ++i) {
            items << tree.level(i) << ' ' << utf8(tree.text(i)) << " #" << tree.image(i) << " r"
                  << tree.value(i) << (tree.isExpanded(i) ? " +" : "") << '\n';
        }
        state.items = items.str();
        state.selected = tree.selected();
        for (int r = 1; r <= store.recordCount(); ++r) {
            std::string bytes;
            for (const int field :
                 {kFieldName, kFieldKind, kFieldCode, kFieldExpanded, kFieldRemark}) {
                bytes += store.readText(r, field) + "|";
            }
            state.records.push_back(bytes + (store.isDeleted(r) ? "deleted" : "live"));
        }
        return state;
    }

    /// The library as `expected` saw it. Records added since and taken back again stay behind,
    /// marked deleted, until the close.
    std::string matches(const LibraryState& expected) {
        LibraryState actual = capture();
        if (actual.records.size() < expected.records.size()) {
            return "records lost";
        }
        for (std::size_t r = expected.records.size(); r < actual.records.size(); ++r) {
            if (!store.isDeleted(static_cast<int>(r) + 1)) {
                return "record " + std::to_string(r + 1) + " is live";
            }
        }
        actual.records.resize(expected.records.size());
        return actual == expected
                   ? std::string("same")
                   : "now:\n" + actual.describe() + "expected:\n" + expected.describe();
    }

    std::string randomName() {
        static const char* const names[] = {"", "x", "名字", "新命令", "长名字长名字"};
        return gb(names[pick(5)]) + (pick(2) ? std::to_string(pick(100)) : "");
    }

    std::string randomText() {
        static const char* const texts[] = {"", "x", "名字", "新命令", "a\r\nb", "长名字长名字"};
        return gb(texts[pick(6)]) + (pick(2) ? std::to_string(pick(100)) : "");
    }

    std::string randomClipboard() {
        static const char* const texts[] = {
            "",
            "没有声明",
            ".版本 2\r\n\r\n.子程序 取值, 整数型\r\n返回 (1)\r\n",
            ".DLL命令 读, 整数型, \"k\"\r\n",
            ".程序集 窗口\r\n.子程序 甲\r\n.子程序 乙, 文本型\r\n.子程序 丙\r\n",
            ".数据类型 坐标\r\n.数据类型 大小\r\n",
        };
        return gb(texts[pick(6)]);
    }

    // A click lands only on a row that can be seen: every folder above it is open.
    void clickVisibleItem() {
        std::vector<int> visible = {-1};
        for (int i = 0; i < tree.count(); ++i) {
            bool seen = true;
            for (int p = tree.parentOf(i); p >= 0; p = tree.parentOf(p)) {
                seen = seen && tree.isExpanded(p);
            }
            if (seen) {
                visible.push_back(i);
            }
        }
        tree.select(visible[static_cast<std::size_t>(pick(static_cast<int>(visible.size())))]);
    }

    void runCommand(int choice) {
        const editing::UndoHistory::Step step(history, gb("步骤"));
        switch (choice) {
            case 0:
                editing::createNode(ws, pick(kNodeKindCount));
                break;
            case 1:
                // A label is one line: the label editor takes no line break.
                editing::onNodeRenamed(ws, pick(tree.count() + 1) - 1, randomName());
                break;
            case 2:
                editing::convertNode(ws, pick(kNodeKindCount));
                break;
            case 3:
                ui.answers = {pick(3) != 0 ? Answer::Yes : Answer::No};
                if (tree.selected() == 0) {
                    ui.answers = {pick(4) == 0 ? Answer::Ok : Answer::Cancel};
                }
                editing::deleteNode(ws);
                ui.answers.clear();
                break;
            case 4:
                editing::moveNode(ws, editing::SiblingDirection::Previous);
                break;
            case 5:
                editing::moveNode(ws, editing::SiblingDirection::Next);
                break;
            case 6:
                editing::moveNodeRight(ws);
                break;
            case 7:
                editing::moveNodeLeft(ws);
                break;
            case 8:
                ui.clipboard = randomClipboard();
                clipboard::pasteAsNewNode(
                    ws, pick(3) == 0 ? clipboard::kDetectKind : pick(kNodeKindCount));
                break;
            case 9:
                ui.clipboard = randomClipboard();
                clipboard::batchPaste(ws, static_cast<clipboard::BatchSort>(pick(3)));
                break;
            case 10:
                ui.clipboard = randomClipboard();
                clipboard::pasteCode(ws);
                break;
            default:
                if (pick(4) != 0) {
                    input.next = randomText();
                }
                editing::editRemark(ws, input);
                break;
        }
    }

    void step() {
        const int choice = pick(18);
        trace += "choice " + std::to_string(choice) + " on " + outline(tree) + " sel " +
                 selectedName() + "\n";
        const LibraryState before = capture();
        if (choice <= 11) {
            const int steps = history.undoCount();
            runCommand(choice);
            LibraryState after = capture();
            if (history.undoCount() > steps) {
                done.push_back({before, after});
                undone.clear();
            } else {
                // No step kept: the command changed nothing that a step would hold.
                after.selected = before.selected;
                ASSERT_EQ(after.describe(), before.describe()) << trace;
            }
        } else if (choice <= 13) {
            clickVisibleItem();
        } else if (choice <= 15) {
            ASSERT_EQ(history.undo(), !done.empty()) << trace;
            if (!done.empty()) {
                ASSERT_EQ(matches(done.back().before), "same") << trace;
                undone.push_back(done.back());
                done.pop_back();
            }
        } else {
            ASSERT_EQ(history.redo(), !undone.empty()) << trace;
            if (!undone.empty()) {
                ASSERT_EQ(matches(undone.back().after), "same") << trace;
                done.push_back(undone.back());
                undone.pop_back();
            }
        }
        ASSERT_EQ(history.undoCount(), static_cast<int>(done.size())) << trace;
        ASSERT_EQ(history.redoCount(), static_cast<int>(undone.size())) << trace;
        // The text view shows what is stored for the selected node.
        if (tree.selected() > 0) {
            ASSERT_EQ(ui.code, recordField(tree.value(tree.selected()), kFieldCode)) << trace;
        }
        ASSERT_EQ(reloaded(), current()) << trace;
    }
};

TEST_F(UndoHistoryModelTest, RandomCommandsUndoneAndRedoneMatchTheStatesSeen) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        reset();
        history.clear();
        done.clear();
        undone.clear();
        trace.clear();
        rng.seed(seed);
        build("F+(a,G+(b#3,c),d),P,H(e),x");
        tree.select(1);
        const LibraryState start = capture();
        for (int i = 0; i < 120; ++i) {
            step();
            if (HasFatalFailure()) {
                return;
            }
        }
        // All the way back: the starting library, byte for byte, what the run added marked, and
        // the selection the user had before the first step.
        LibraryState expected = start;
        expected.selected = done.empty() ? tree.selected() : done.front().before.selected;
        while (history.undo()) {
        }
        ASSERT_EQ(matches(expected), "same") << trace;
        ASSERT_EQ(reloaded(), current());
    }
}

}  // namespace
}  // namespace codelark::testing

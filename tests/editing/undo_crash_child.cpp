// Runs random tree commands, undo and redo among them, until it is killed, reporting each one
// over file descriptor 3: 'P' with the tree it is about to commit, then 'C' once it is committed.
// Usage: undo_crash_child DIR SEED
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "clipboard/batch_paste.h"
#include "clipboard/code_exchange.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/node_commands.h"
#include "editing/undo_history.h"
#include "library/node_kind.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/kill_report.h"
#include "tests/support/library_test_support.h"

namespace codelark::testing {
namespace {

// Runs one library under random edits, and pairs each edit with the report that the parent process
// reads.
class Child {
public:
    // The display listens to tree changes for the whole life of the object, and the destructor
    // removes it.
    explicit Child(std::uint32_t seed) : rng_(seed) { lib_.tree.addListener(&display_); }
    ~Child() { lib_.tree.removeListener(&display_); }

    bool open(const std::filesystem::path& dir) {
        return lib_.library.openOrCreateAtStart(dir / "Codelark.edb").open;
    }

    // The 'P' report goes out while the Command is still open, and 'C' only after its scope has
    // closed. A kill between the two therefore leaves either tree as a valid outcome.
    void step() {
        {
            // Everything the command writes goes into this one commit.
            CodeLibrary::Command command(lib_.library);
            run();
            report('P', dumpTree(lib_.library));
        }
        report('C');
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    void run() {
        TreeModel& tree = lib_.tree;
        // Out of 20 choices: 0 to 4 undo, 5 to 7 redo, 8 and 9 only select, and 10 to 19 run an
        // edit that is recorded as one undo step.
        const int choice = pick(20);
        if (choice < 5) {
            history_.undo();
            return;
        }
        if (choice < 8) {
            history_.redo();
            return;
        }
        if (choice < 10) {
            tree.select(pick(tree.count()));
            return;
        }
        // This Step groups whatever the chosen command changes into a single undo entry.
        const editing::UndoHistory::Step step(history_, "step");
        switch (choice) {
            case 10:
                // Once the tree holds more than 60 items, only subroutines are created, which
                // keeps the node kinds from spreading further.
                editing::createNode(ws_, tree.count() > 60 ? kSubroutine : pick(kNodeKindCount));
                break;
            case 11:
                editing::onNodeRenamed(ws_, pick(tree.count()), editor_.randomName());
                break;
            case 12:
                editing::convertNode(ws_, pick(kNodeKindCount));
                break;
            case 13:
                // With the root selected, three times in four the delete is answered with Cancel,
                // so emptying the whole library happens only now and then.
                ui_.answers = {tree.selected() == 0 && pick(4) != 0 ? Answer::Cancel : Answer::Yes};
                editing::deleteNode(ws_);
                break;
            case 14:
                editing::moveNode(ws_, editing::SiblingDirection::Previous);
                break;
            case 15:
                editing::moveNode(ws_, editing::SiblingDirection::Next);
                break;
            case 16:
                editing::moveNodeRight(ws_);
                break;
            case 17:
                editing::moveNodeLeft(ws_);
                break;
            case 18:
                ui_.clipboard =
                    editor_.randomCode() + text::fromUtf8(".子程序 甲\r\n.子程序 乙\r\n");
                clipboard::batchPaste(ws_, clipboard::BatchSort::Subroutine);
                break;
            default:
                ui_.clipboard = editor_.randomCode();
                clipboard::pasteCode(ws_);
                break;
        }
    }

    // Members are built in the order declared here: the display needs lib_, ui_ and status_, ws_
    // needs the display, and history_ needs ws_.
    std::mt19937 rng_;
    Library lib_;
    FakeUserInterface ui_;
    StatusBar status_{ui_};
    display::NodeDisplay display_{lib_.library, ui_, status_};
    CommandContext ws_{lib_.library, ui_, status_, display_};
    editing::UndoHistory history_{ws_};
    RandomEditor editor_{lib_.library, 7};
};

}  // namespace
}  // namespace codelark::testing

int main(int argc, char** argv) {
    // Exits with 2 for a wrong argument count and with 1 if the library fails to open. Otherwise
    // it loops until it is killed.
    if (argc != 3) {
        return 2;
    }
    // The seed is argv[2], read as decimal.
    codelark::testing::Child child(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    if (!child.open(argv[1])) {
        return 1;
    }
    for (;;) {
        child.step();
    }
}

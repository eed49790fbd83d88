// Random sequences of every tree command, checked after each step against a plain model of
// parents and sibling order, and against what a second program loads from the committed files.

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/navigation.h"
#include "editing/node_commands.h"
#include "tests/editing/editing_fixture.h"
#include "text/gb_text.h"

namespace codelark::testing {
namespace {

/// The library as plain data: nodes by record number, the root as record 0.
struct Model {
    // A node's parent record, its children in sibling order, its name, kind and stored code.
    struct Node {
        int parent = 0;
        std::vector<int> children;
        std::string name;
        int kind = 0;
        std::string code;
    };
    // The root is record 0 with no name and no code.
    std::map<int, Node> nodes{{0, Node{}}};
    int selected = -1;  // record number; 0 the root, -1 none
    int shown = 0;      // record whose code the text view holds
    std::string edit;   // the text view
    std::vector<int> deleted;

    // A depth-first walk that pushes children in reverse, so the first child is popped first. This
    // matches ItemIndex order. For root → 1(2), 3 it gives 0, 1, 2, 3.
    std::vector<int> preorder() const {
        std::vector<int> order;
        std::vector<int> stack{0};
        while (!stack.empty()) {
            const int r = stack.back();
            stack.pop_back();
            order.push_back(r);
            const auto& ch = nodes.at(r).children;
            stack.insert(stack.end(), ch.rbegin(), ch.rend());
        }
        return order;
    }
    int indexOf(int record) const {
        if (record < 0) {
            return -1;
        }
        const auto order = preorder();
        return static_cast<int>(std::find(order.begin(), order.end(), record) - order.begin());
    }
    // Out of range gives -1, the same as no selection.
    int recordAt(int index) const {
        const auto order = preorder();
        return index < 0 || index >= static_cast<int>(order.size())
                   ? -1
                   : order[static_cast<std::size_t>(index)];
    }
    int row(int record) const {
        const auto& sib = nodes.at(nodes.at(record).parent).children;
        return static_cast<int>(std::find(sib.begin(), sib.end(), record) - sib.begin());
    }
    // Root and no selection have no siblings. A step off either end of the sibling list gives -1.
    int sibling(int record, int step) const {
        if (record <= 0) {
            return -1;
        }
        const auto& sib = nodes.at(nodes.at(record).parent).children;
        const int r = row(record) + step;
        return r < 0 || r >= static_cast<int>(sib.size()) ? -1 : sib[static_cast<std::size_t>(r)];
    }

    /// What the node display does on a selection change.
    void selectionChange(int record, bool suppress = false) {
        if (shown > 0 && !suppress) {
            nodes.at(shown).code = edit;
        }
        selected = record;
        if (record > 0) {
            shown = record;
            edit = nodes.at(record).code;
        } else {
            shown = 0;
            edit = record == 0 ? aboutText() : std::string();
        }
    }
    // Selecting what is already selected is modelled as no change, so no write-back happens.
    void select(int record) {
        if (record != selected) {
            selectionChange(record);
        }
    }

    void detach(int record) {
        auto& sib = nodes.at(nodes.at(record).parent).children;
        sib.erase(std::find(sib.begin(), sib.end(), record));
    }
    // A moved node becomes the last child. Any parent except the root turns into a folder.
    void attach(int record, int parent) {
        nodes.at(record).parent = parent;
        nodes.at(parent).children.push_back(record);
        if (parent > 0) {
            nodes.at(parent).kind = kFolder;
        }
    }
    // Children go first, over a copy of the list, because each erase detaches the child from it.
    // deleted therefore ends in post-order.
    void erase(int record) {
        for (int child : std::vector<int>(nodes.at(record).children)) {
            erase(child);
        }
        detach(record);
        nodes.erase(record);
        deleted.push_back(record);
    }
};

class EditingModelTest : public EditingFixture {
protected:
    std::mt19937 rng;
    Model model;
    std::string trace;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::string randomText() {
        static const char* const texts[] = {"", "x", "名字", "子程序 甲", "a\r\nb", "新命令"};
        return gb(texts[pick(6)]) + (pick(2) ? std::to_string(pick(100)) : "");
    }

    // Choices 0–3 create (0 always a folder), 4 renames, 5 converts, 6 types, 7 expands or
    // collapses, 8 deletes, 9–12 move, 13–19 navigate, and 20–21 click an item.
    void step() {
        const int count = static_cast<int>(model.nodes.size());
        const int sel = model.selected;
        int choice = pick(22);
        if (count > 40 && choice < 4) {
            choice = 8;  // keep the tree small: delete instead of create
        }
        std::ostringstream what;
        what << "choice " << choice << " on " << outline(tree) << " sel " << selectedName();
        // Each step is logged before it acts, so a failing check prints the whole sequence that
        // led to it.
        trace += what.str() + "\n";

        if (choice < 4) {
            const int kind = choice == 0 ? kFolder : pick(kNodeKindCount);
            // With the root or nothing selected the node goes under the root. A selected folder
            // takes it as a child, and any other node gives it a sibling.
            const int parent = sel <= 0                              ? 0
                               : model.nodes.at(sel).kind == kFolder ? sel
                                                                     : model.nodes.at(sel).parent;
            // Deleted records keep their numbers, so a new record is always one past the store's
            // count.
            const int record = store.recordCount() + 1;
            editing::createNode(ws, kind);
            model.nodes[record] = Model::Node{parent, {}, defaultNodeName(kind), kind, ""};
            model.nodes.at(parent).children.push_back(record);
            // The new node is selected, which writes back the view of the node shown before.
            model.select(record);  // wherever it was made
        } else if (choice == 4) {
            // The index ranges from -1 to the last item. Only items above 0 are renamed in the
            // model, and they keep the text's first line.
            const int index = pick(count + 1) - 1;
            const std::string text = randomText();
            editing::onNodeRenamed(ws, index, text);
            if (index > 0) {
                model.nodes.at(model.recordAt(index)).name = std::string(text::firstLine(text));
            }
        } else if (choice == 5) {
            const int kind = pick(kNodeKindCount);
            editing::convertNode(ws, kind);
            // Only a selected non-root node that is not a folder with children is converted. It is
            // then shown again, storing the view and reloading its code.
            if (sel > 0 &&
                !(model.nodes.at(sel).kind == kFolder && !model.nodes.at(sel).children.empty())) {
                model.nodes.at(sel).kind = kind;
                model.selectionChange(sel);
            }
        } else if (choice == 6) {
            ui.code = randomText();
            model.edit = ui.code;
        } else if (choice == 7) {
            // Expanding or collapsing changes nothing in the model; check() confirms the rest of
            // the tree agrees.
            const int index = pick(count);
            if (pick(2)) {
                editing::onNodeExpanding(ws, index);
            } else {
                editing::onNodeCollapsing(ws, index);
            }
        } else if (choice == 8) {
            // The answer is yes two times in three. The root's question is Ok/Cancel, any other
            // node's Yes/No.
            const bool yes = pick(3) != 0;
            ui.answers = {sel == 0 ? (yes ? Answer::Ok : Answer::Cancel)
                                   : (yes ? Answer::Yes : Answer::No)};
            editing::deleteNode(ws);
            ui.answers.clear();
            if (sel == 0 && yes) {
                // Every record is gone, none merely marked; the text view keeps its text.
                model = Model{};
                model.edit = ui.code;
            } else if (sel > 0 && (yes || model.nodes.at(sel).children.empty())) {
                int next = model.sibling(sel, 1);
                if (next < 0) {
                    next = model.sibling(sel, -1);
                }
                if (next < 0) {
                    next = model.nodes.at(sel).parent;
                }
                model.erase(sel);
                model.selectionChange(next, true);
            }
        } else if (choice <= 12) {
            const int kind = choice - 9;
            moveStep(kind);
        } else if (choice <= 19) {
            navigationStep(choice - 13);
        } else {
            // The user clicks an item.
            const int index = pick(count + 1) - 1;
            tree.select(index);
            model.select(model.recordAt(index));
        }
    }

    void moveStep(int kind) {
        const int sel = model.selected;
        bool moved = false;
        // A node moves up only if it is not the root, not the first item, and has a previous
        // sibling.
        if (kind == 0) {
            editing::moveNode(ws, editing::SiblingDirection::Previous);
            const int r = model.sibling(sel, -1);
            if (sel > 0 && model.indexOf(sel) > 1 && r >= 0) {
                auto& sib = model.nodes.at(model.nodes.at(sel).parent).children;
                std::swap(sib[static_cast<std::size_t>(model.row(sel))],
                          sib[static_cast<std::size_t>(model.row(r))]);
                moved = true;
            }
        } else if (kind == 1) {
            editing::moveNode(ws, editing::SiblingDirection::Next);
            const int n = model.sibling(sel, 1);
            if (n >= 0) {
                auto& sib = model.nodes.at(model.nodes.at(sel).parent).children;
                std::swap(sib[static_cast<std::size_t>(model.row(sel))],
                          sib[static_cast<std::size_t>(model.row(n))]);
                moved = true;
            }
        } else if (kind == 2) {
            // The node becomes the last child of its previous sibling, which turns into a folder.
            editing::moveNodeRight(ws);
            const int d = model.sibling(sel, -1);
            if (d >= 0) {
                model.detach(sel);
                model.attach(sel, d);
                moved = true;
            }
        } else {
            // The node becomes the last child of its grandparent. Top-level nodes cannot move
            // left.
            editing::moveNodeLeft(ws);
            if (sel > 0 && model.nodes.at(sel).parent > 0) {
                const int grandparent = model.nodes.at(model.nodes.at(sel).parent).parent;
                model.detach(sel);
                model.attach(sel, grandparent);
                moved = true;
            }
        }
        if (moved) {
            // A move re-shows the same record, storing the view into it first.
            model.selectionChange(sel);
            // Every move that changed the tree wrote each record's parent position.
            for (int i = 1; i < tree.count(); ++i) {
                ASSERT_EQ(recordField(tree.value(i), kFieldParent),
                          std::to_string(tree.parentOf(i)));
            }
        }
    }

    void navigationStep(int kind) {
        const int sel = model.selected;
        // c is the selection's ItemIndex and last the final ItemIndex, because the preorder holds
        // every node. Previous from the root or from no selection wraps to last. Next from last or
        // from no selection wraps to 0; with three nodes last is 3, and next from 3 gives 0.
        const int c = model.indexOf(sel);
        const int last = static_cast<int>(model.nodes.size()) - 1;
        int target = sel;
        switch (kind) {
            case 0:
                editing::selectParentNode(ws);
                if (sel >= 0) {
                    // The root's parent is no selection; with nothing selected the selection stays
                    // as it is.
                    target = sel == 0 ? -1 : model.nodes.at(sel).parent;
                }
                break;
            case 1:
                editing::selectPreviousSibling(ws);
                if (model.sibling(sel, -1) >= 0) {
                    target = model.sibling(sel, -1);
                }
                break;
            case 2:
                editing::selectNextSibling(ws);
                if (model.sibling(sel, 1) >= 0) {
                    target = model.sibling(sel, 1);
                }
                break;
            case 3:
                editing::selectFirstNode(ws);
                target = 0;
                break;
            case 4:
                editing::selectLastNode(ws);
                target = model.recordAt(last);
                break;
            case 5:
                editing::selectPreviousNode(ws);
                target = model.recordAt(c <= 0 ? last : c - 1);
                break;
            default:
                editing::selectNextNode(ws);
                target = model.recordAt(c < 0 || c == last ? 0 : c + 1);
                break;
        }
        model.select(target);
    }

    // The tree must match the model item by item: record, parent, name, kind, and the stored
    // fields. Every erased record must be marked, and the selection, the shown record and the view
    // must agree. No skip may remain pending, and a reload must equal the live tree.
    void check() {
        const auto order = model.preorder();
        ASSERT_EQ(tree.count(), static_cast<int>(order.size())) << trace;
        for (int i = 1; i < tree.count(); ++i) {
            const int r = order[static_cast<std::size_t>(i)];
            const Model::Node& n = model.nodes.at(r);
            ASSERT_EQ(tree.value(i), r) << trace;
            ASSERT_EQ(tree.value(tree.parentOf(i)), n.parent) << trace;
            ASSERT_EQ(tree.text(i), n.name) << trace;
            ASSERT_EQ(tree.image(i), n.kind) << trace;
            ASSERT_FALSE(store.isDeleted(r)) << trace;
            ASSERT_EQ(store.readText(r, kFieldName), n.name) << trace;
            ASSERT_EQ(store.readInteger(r, kFieldKind), n.kind) << trace;
            ASSERT_EQ(store.readText(r, kFieldCode), n.code) << trace;
        }
        for (int r : model.deleted) {
            ASSERT_TRUE(store.isDeleted(r)) << trace;
        }
        ASSERT_EQ(tree.selected(), model.indexOf(model.selected)) << trace;
        ASSERT_EQ(display.shownRecord(), model.shown) << trace;
        ASSERT_EQ(ui.code, model.edit) << trace;
        ASSERT_FALSE(display.skipsNextWriteBack()) << trace;
        ASSERT_EQ(reloaded(), current()) << trace;
    }
};

TEST_F(EditingModelTest, RandomCommandSequencesMatchTheModelAndReload) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        reset();
        model = Model{};
        trace.clear();
        rng.seed(seed);
        for (int i = 0; i < 200; ++i) {
            step();
            // A failed ASSERT inside step or check only leaves that helper, so the test checks
            // HasFatalFailure and stops at the first failure.
            if (HasFatalFailure()) {
                return;
            }
            check();
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace codelark::testing

/*
 * Records each tree and record change a command makes as a Change, in order, and replays the list
 * backwards for undo and forwards for redo. Each apply swaps the recorded state with the current
 * one, so one Change serves both directions. Items are found by their row path from the root,
 * because reinserted nodes are new objects. Expansions of replayed items are collected in
 * pendingExpansion_ and set on the tree only after the whole list has run.
 */
#include "editing/undo_journal.h"

#include <algorithm>
#include <utility>

#include "library/code_library.h"

namespace codelark::editing {

// Holds the row of each ancestor below the root, top down. A node at row 2 under the root's child
// at row 0 gives {0, 2}; the root gives an empty path.
ItemPath pathOf(const TreeNode& node) {
    ItemPath path;
    for (const TreeNode* n = &node; n->parent != nullptr; n = n->parent) {
        path.push_back(n->row());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Follows at most `length` rows; a length of path.size()-1 gives the parent. Returns nullptr when
// a row is out of range, so a path from another tree shape fails instead of reaching a wrong item.
TreeNode* itemAt(TreeModel& tree, const ItemPath& path, std::size_t length) {
    TreeNode* node = tree.root();
    for (std::size_t i = 0; node != nullptr && i < length && i < path.size(); ++i) {
        const int row = path[i];
        if (row < 0 || row >= static_cast<int>(node->children.size())) {
            return nullptr;
        }
        node = node->children[static_cast<std::size_t>(row)].get();
    }
    return node;
}

// --- Recording ---------------------------------------------------------------------------------

void UndoJournal::add(Change change) {
    // Only inserted or removed items count as shape changes; contents, fields, expansions and
    // marks do not.
    if (change.type == Change::Type::Item) {
        ++shapeChanges_;
    }
    changes_.push_back(std::move(change));
}

void UndoJournal::itemInserted(const TreeNode& node) {
    Change change;
    change.type = Change::Type::Item;
    change.path = pathOf(node);
    // inPlace true means the item stands in the tree, so replaying removes it. False means
    // replaying puts the saved items back.
    change.inPlace = true;
    add(std::move(change));
}

void UndoJournal::itemAboutToBeRemoved(const TreeNode& node, RecordStore& store) {
    Change change;
    change.type = Change::Type::Item;
    change.path = pathOf(node);
    change.inPlace = false;
    save(node, store, change.items);
    add(std::move(change));
}

void UndoJournal::itemAboutToChange(const TreeNode& node) {
    Change change;
    change.type = Change::Type::Contents;
    change.path = pathOf(node);
    change.text = node.text;
    change.number = node.image;
    change.value = node.value;
    add(std::move(change));
}

void UndoJournal::itemExpandedChanged(const TreeNode& node) {
    Change change;
    change.type = Change::Type::Expanded;
    change.path = pathOf(node);
    change.inPlace = !node.expanded;  // the state before
    add(std::move(change));
}

void UndoJournal::fieldAboutToChange(RecordStore& store, int record, int field) {
    Change change;
    change.type = Change::Type::Field;
    change.value = record;
    change.number = field;
    change.text = store.readText(record, field);
    add(std::move(change));
}

void UndoJournal::recordMarked(int record, bool marked) {
    // A delete of a subtree or a batch paste touches thousands of records in a row: one change.
    if (!changes_.empty() && changes_.back().type == Change::Type::Marks &&
        changes_.back().inPlace == marked) {
        // Only consecutive marks in the same direction merge. A mark followed by an unmark makes
        // two changes, which keeps their order on replay.
        changes_.back().records.push_back(record);
        return;
    }
    Change change;
    change.type = Change::Type::Marks;
    change.inPlace = marked;
    change.records.push_back(record);
    add(std::move(change));
}

void UndoJournal::save(const TreeNode& top, RecordStore& store, std::vector<SavedItem>& items) {
    // Works depth-first with an explicit stack. Children are pushed last first, so they come out
    // in row order, the same as ItemIndex order.
    std::vector<std::pair<const TreeNode*, int>> pending = {{&top, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        SavedItem item;
        item.image = node->image;
        item.value = node->value;
        item.depth = depth;
        item.expanded = node->expanded;
        // An expansion noted earlier in this replay, and not yet set on the tree, wins over the
        // node's flag. It is consumed because the node goes away.
        if (const auto it = pendingExpansion_.find(node); it != pendingExpansion_.end()) {
            item.expanded = it->second;
            pendingExpansion_.erase(it);
        }
        // A label equal to its record's name is not copied: on reinsertion it is read back from
        // the record, so large subtrees add little to savedBytes.
        if (node->value > 0 && node->value <= store.recordCount() &&
            store.readText(node->value, kFieldName) == node->text) {
            item.textFromRecord = true;
        } else {
            item.text = node->text;
        }
        items.push_back(std::move(item));
        for (std::size_t i = node->children.size(); i-- > 0;) {
            pending.emplace_back(node->children[i].get(), depth + 1);
        }
    }
}

bool UndoJournal::writesField(int record, int field) const {
    return std::any_of(changes_.begin(), changes_.end(), [record, field](const Change& c) {
        return c.type == Change::Type::Field && c.value == record && c.number == field;
    });
}

// Runs after every replay, because each swap changes which texts the journal holds.
void UndoJournal::recount() {
    std::size_t bytes = 0;
    for (const Change& change : changes_) {
        bytes += change.text.size();
        for (const SavedItem& item : change.items) {
            bytes += item.text.size();
        }
    }
    savedBytes_ = bytes;
}

// --- Replaying ---------------------------------------------------------------------------------

bool UndoJournal::applyItem(Change& change, TreeModel& tree, RecordStore& store) {
    if (change.inPlace) {
        TreeNode* node = itemAt(tree, change.path, change.path.size());
        if (node == nullptr || node->parent == nullptr) {
            return false;
        }
        save(*node, store, change.items);
        tree.removeItem(node);
        change.inPlace = false;
        return true;
    }
    TreeNode* parent = itemAt(tree, change.path, change.path.size() - 1);
    // The saved top goes back at its old row, which may be one past the last child. A larger row
    // means the tree no longer matches.
    if (change.path.empty() || change.items.empty() || parent == nullptr ||
        change.path.back() > static_cast<int>(parent->children.size())) {
        return false;
    }
    // path[d] is the last item added d levels below the top.
    std::vector<TreeNode*> path;
    for (const SavedItem& item : change.items) {
        std::string text = item.text;
        if (item.textFromRecord) {
            text = store.readText(item.value, kFieldName);
        }
        TreeNode* node = nullptr;
        if (path.empty()) {
            node = tree.insertChild(parent, change.path.back(), text, item.image, item.value);
        } else {
            // depth is relative to the saved top. Cutting path to `depth` entries makes the new
            // item a child of path.back(): saved depths 0,1,2,1 give the top, a child, a
            // grandchild, then a second child.
            path.resize(
                static_cast<std::size_t>(std::clamp(item.depth, 1, static_cast<int>(path.size()))));
            node = tree.appendChild(path.back(), text, item.image, item.value);
        }
        path.push_back(node);
        if (item.expanded) {
            pendingExpansion_[node] = true;
        }
    }
    // The saved items are dropped once they stand in the tree again; the next replay saves them
    // afresh.
    change.items.clear();
    change.inPlace = true;
    return true;
}

bool UndoJournal::apply(Change& change, TreeModel& tree, RecordStore& store) {
    switch (change.type) {
        case Change::Type::Item:
            return applyItem(change, tree, store);
        case Change::Type::Contents: {
            TreeNode* node = itemAt(tree, change.path, change.path.size());
            if (node == nullptr) {
                return false;
            }
            std::string text = node->text;
            const int image = node->image;
            const int value = node->value;
            // The item takes the recorded label, image and value, and the change keeps the ones it
            // had.
            tree.setItem(node, change.text, change.number, change.value);
            change.text = std::move(text);
            change.number = image;
            change.value = value;
            return true;
        }
        case Change::Type::Expanded: {
            TreeNode* node = itemAt(tree, change.path, change.path.size());
            if (node == nullptr) {
                return false;
            }
            const auto it = pendingExpansion_.find(node);
            const bool now = it != pendingExpansion_.end() ? it->second : node->expanded;
            // Only noted here, for finishExpansion to set. A state noted earlier in the same
            // replay counts as the current one.
            pendingExpansion_[node] = change.inPlace;
            change.inPlace = now;
            return true;
        }
        case Change::Type::Field: {
            if (change.value < 1 || change.value > store.recordCount()) {
                return false;
            }
            std::string now = store.readText(change.value, change.number);
            store.writeText(change.value, change.number, change.text);
            change.text = std::move(now);
            return true;
        }
        case Change::Type::Marks: {
            for (const int record : change.records) {
                if (change.inPlace) {
                    store.unmarkDeleted(record);
                } else {
                    store.markDeleted(record);
                }
            }
            change.inPlace = !change.inPlace;
            return true;
        }
    }
    return false;
}

void UndoJournal::finishExpansion(TreeModel& tree) {
    for (const auto& [node, expanded] : pendingExpansion_) {
        // Nodes become ItemIndexes only now, after every insertion and removal of the replay.
        tree.setExpanded(tree.indexOf(node), expanded);
    }
    pendingExpansion_.clear();
}

bool UndoJournal::undo(TreeModel& tree, RecordStore& store) {
    bool ok = true;
    // Stops at the first change that no longer fits the tree; the expansions noted up to then are
    // still applied.
    for (auto it = changes_.rbegin(); ok && it != changes_.rend(); ++it) {
        ok = apply(*it, tree, store);
    }
    finishExpansion(tree);
    recount();
    return ok;
}

bool UndoJournal::redo(TreeModel& tree, RecordStore& store) {
    bool ok = true;
    for (auto it = changes_.begin(); ok && it != changes_.end(); ++it) {
        ok = apply(*it, tree, store);
    }
    finishExpansion(tree);
    recount();
    return ok;
}

}  // namespace codelark::editing

#pragma once
// What one command changed in the tree and in the records, kept so that it can be taken back
// and made again. Every change holds only the value that is not in place at the moment: taking
// a change back or making it again swaps that value with the one in place, so a text that is
// still in the store is never held a second time.
//
// Items are addressed by their row under each ancestor, from the root down. The changes are
// always taken back in the reverse order of their making, and made again in that order, on a
// tree that is exactly as it was right after (or before) them, so these addresses stay right.
// Deleted records keep their texts in the store, marked, until the close: taking a delete back
// takes the marks off, and taking an added record back marks it.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/record_store.h"
#include "library/tree_model.h"

namespace codelark::editing {

/// An item's row under each of its ancestors, from the root down; empty for the root.
using ItemPath = std::vector<int>;

class UndoJournal final {
public:
    // --- Recording, from the tree's and the store's notifications -----------------------------
    void itemInserted(const TreeNode& node);
    void itemAboutToBeRemoved(const TreeNode& node, RecordStore& store);
    void itemAboutToChange(const TreeNode& node);
    void itemExpandedChanged(const TreeNode& node);
    /// The written record must be current.
    void fieldAboutToChange(RecordStore& store, int record, int field);
    void recordMarked(int record, bool marked);

    bool empty() const { return changes_.empty(); }
    /// Whether a replay writes this field of this record.
    bool writesField(int record, int field) const;
    /// Whether it changed the tree's shape (items added or removed).
    bool changesShape() const { return shapeChanges_ > 0; }
    /// Bytes of the texts the journal holds (as of the last recount()).
    std::size_t savedBytes() const { return savedBytes_; }
    /// Counts them again; after recording and after each replay.
    void recount();

    // --- Replaying ----------------------------------------------------------------------------
    /// Takes every change back, newest first. False when the tree no longer has the shape the
    /// changes were made on (nothing is then left half done on the tree's side that a reload
    /// would not mend).
    bool undo(TreeModel& tree, RecordStore& store);
    /// Makes every change again, oldest first.
    bool redo(TreeModel& tree, RecordStore& store);

private:
    /// One item of a subtree that is out of the tree, in pre-order.
    struct SavedItem {
        std::string text;  // empty when the label is the record's stored name
        bool textFromRecord = false;
        int image = 0;
        int value = 0;
        bool expanded = false;
        int depth = 0;  // 0 for the top item
    };

    struct Change {
        enum class Type {
            Item,      // an item with its subtree, in the tree or out of it
            Contents,  // an item's label, image and record number
            Expanded,  // an item's expanded state
            Field,     // a field of a record
            Marks,     // the delete marks of records
        };
        Type type = Type::Item;
        ItemPath path;
        bool inPlace = false;  // Item: in the tree now; Expanded: the held state; Marks: marked
        std::string text;      // the held label or field text
        int number = 0;        // the held image (Contents) or field number (Field)
        int value = 0;         // the held record number (Contents) or the record (Field)
        std::vector<SavedItem> items;  // Item while out of the tree
        std::vector<int> records;      // Marks
    };

    /// Replays one change; false when its item is not where it should be.
    bool apply(Change& change, TreeModel& tree, RecordStore& store);
    bool applyItem(Change& change, TreeModel& tree, RecordStore& store);
    /// Folders to open or close once the replay has added and removed its items: expanding
    /// needs ItemIndexes, which every added item would make stale again.
    void finishExpansion(TreeModel& tree);
    void save(const TreeNode& top, RecordStore& store, std::vector<SavedItem>& items);
    void add(Change change);

    std::vector<Change> changes_;
    std::unordered_map<const TreeNode*, bool> pendingExpansion_;
    std::size_t savedBytes_ = 0;
    int shapeChanges_ = 0;
};

/// Where an item stands; the root's path is empty.
ItemPath pathOf(const TreeNode& node);
/// The item at a path; nullptr when the tree has no such item.
TreeNode* itemAt(TreeModel& tree, const ItemPath& path, std::size_t length);

}  // namespace codelark::editing

// Keeping the records' parent positions and hidden links in line with the tree.
#include "library/code_library.h"

namespace codelark {

// Walks the tree depth first from the root and, for each child whose value is a record number from
// 1 to the record count, stores a link made of its parent's value and its row among its siblings.
// The root holds value 0, so top-level records get parent 0, which is what buildFromLinks reads
// back as hanging from the root.
void CodeLibrary::syncLinks() {
    // The version is recorded before the early return, so a closed or read-only store still counts
    // the current structure as handled.
    syncedVersion_ = tree_.structureVersion();
    if (!store_.isOpen() || store_.isReadOnly() || tree_.root() == nullptr) {
        return;
    }
    RecordStore::Transaction transaction(store_);
    // The count is read once. A value outside 1..count, such as the root's 0, gets no writes.
    const int count = store_.recordCount();
    // The store skips every value that did not change, so an unchanged tree writes nothing.
    std::vector<const TreeNode*> pending = {tree_.root()};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        // The row is stored as the order that buildFromLinks sorts siblings by. For example, a
        // node's third child gets order 2.
        for (std::size_t row = 0; row < node->children.size(); ++row) {
            const TreeNode* child = node->children[row].get();
            if (child->value >= 1 && child->value <= count) {
                store_.writeLink(child->value, {node->value, static_cast<std::int64_t>(row)});
                // Moves rebuild items collapsed; what is stored follows what is shown.
                store_.writeBool(child->value, kFieldExpanded, child->expanded);
            }
            // Only nodes with children go on the stack, so leaves cost no pass. The visiting order
            // does not matter, because each link carries its own row.
            if (!child->children.empty()) {
                pending.push_back(child);
            }
        }
    }
}

// For each item after the root, puts its parent's item index into kFieldParent when the stored
// value differs. It returns false as soon as one more write is needed after maxWrites were made;
// kAllParentPositions lifts the limit. With maxWrites 2 and three stale items, two are written and
// the third makes it return false.
bool CodeLibrary::writeParentPositions(int maxWrites) {
    RecordStore::Transaction transaction(store_);
    const int items = tree_.count();
    const int count = store_.recordCount();
    int written = 0;
    for (int i = 1; i < items; ++i) {
        const TreeNode* node = tree_.node(i);
        if (node->value < 1 || node->value > count) {
            continue;
        }
        const int parent = tree_.indexOf(node->parent);
        // Values that already match cost no write and do not count against the limit.
        if (store_.readInteger(node->value, kFieldParent) == parent) {
            continue;
        }
        // This check comes only once a write is known to be needed, so false means at least one
        // position is really still stale.
        if (maxWrites != kAllParentPositions && written >= maxWrites) {
            return false;
        }
        store_.writeInteger(node->value, kFieldParent, parent);
        ++written;
    }
    return true;
}

// Writes parent positions up to the limit, remembers whether any remain in positionsPending_, and
// then rewrites the links.
void CodeLibrary::syncParentLinks(int maxPositionWrites) {
    if (!store_.isOpen() || store_.isReadOnly()) {
        return;
    }
    RecordStore::Transaction transaction(store_);
    positionsPending_ = !writeParentPositions(maxPositionWrites);
    syncLinks();
}

// Runs one more limited pass of kParentPositionsPerPass and returns true while positions remain,
// so a caller can repeat it until false. A closed or read-only store drops the pending state.
bool CodeLibrary::writePendingParentPositions() {
    if (!positionsPending_ || !store_.isOpen() || store_.isReadOnly()) {
        positionsPending_ = false;
        return false;
    }
    positionsPending_ = !writeParentPositions(kParentPositionsPerPass);
    return positionsPending_;
}

}  // namespace codelark

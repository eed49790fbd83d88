/*
 * Builds a TreeState from the open library by walking the shown tree from its root, keeping for
 * each record its parent's identifier, its place among its siblings, its expanded flag, name, kind
 * and hashes of code and remark, all under one read scope of the store.
 */
#include "sync/library_state.h"

#include "library/code_library.h"
#include "sync/text_form.h"

namespace codelark::sync {

TreeState readLibraryState(RecordStore& store, const TreeModel& tree, const TreeState* known,
                           std::int64_t knownStamp) {
    TreeState state;
    const TreeNode* root = tree.root();
    if (root == nullptr) {
        return state;
    }
    RecordStore::ReadScope scope(store);
    // A store that went back in time (a restored copy) can no longer be trusted by its stamps.
    const bool trustStamps = known != nullptr && store.lastMemoStamp() >= knownStamp;
    // Nodes still to visit, each with its own identifier; the root's is empty, so top-level
    // children are listed under state.children[""].
    std::vector<std::pair<const TreeNode*, std::string>> pending = {{root, std::string()}};
    state.nodes.reserve(static_cast<std::size_t>(tree.count()));
    while (!pending.empty()) {
        const auto [node, id] = pending.back();
        pending.pop_back();
        // operator[] gives every visited node an entry, so a leaf is listed with no children
        // rather than left out.
        std::vector<std::string>& children = state.children[id];
        for (const auto& child : node->children) {
            const int record = child->value;
            std::string childId = store.nodeId(record);
            if (childId.empty() || state.nodes.count(childId) != 0) {
                continue;  // not a record of this store: nothing to keep in step
            }
            NodeState& entry = state.nodes[childId];
            entry.parent = id;
            entry.record = record;
            entry.expanded = store.readBool(record, kFieldExpanded);
            entry.content.name = store.readText(record, kFieldName);
            entry.content.kind = static_cast<int>(store.readInteger(record, kFieldKind));
            const NodeState* before = trustStamps ? known->find(childId) : nullptr;
            // With knownStamp 500, a record stamped 480 keeps the known hashes, and one stamped
            // 510 is read and hashed again.
            if (before != nullptr && store.memoStamp(record) <= knownStamp) {
                entry.content.codeHash = before->content.codeHash;
                entry.content.remarkHash = before->content.remarkHash;
            } else {
                entry.content.codeHash = textHash(store.readText(record, kFieldCode));
                entry.content.remarkHash = textHash(store.readText(record, kFieldRemark));
            }
            children.push_back(childId);
            pending.emplace_back(child.get(), std::move(childId));
        }
    }
    return state;
}

}  // namespace codelark::sync

// Rebuilding the tree from the records.
#include <algorithm>

#include "library/code_library.h"
#include "library/node_kind.h"
#include "library/preorder_sequence.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// Older pastes stored names with the CR of a CR LF line end; the record keeps its bytes, the
// label (what is shown and searched) ends at the line end.
std::string labelOf(std::string_view storedName) {
    return std::string(text::firstLine(storedName));
}

}  // namespace

void CodeLibrary::loadTree() {
    const bool wasLoading = loading_;
    loading_ = true;
    tree_.clear();
    tree_.addRoot(rootItemText(), 0);
    std::vector<TreeNode*> toExpand;
    if (store_.isOpen()) {
        bool allLinked = true;
        for (int k = 1; allLinked && k <= store_.recordCount(); ++k) {
            allLinked = store_.isDeleted(k) || store_.readLink(k).has_value();
        }
        if (allLinked) {
            buildFromLinks(toExpand);
        } else {
            buildFromParentPositions(toExpand);
        }
    }
    // Only once every item exists, root first.
    tree_.setExpanded(0, true);
    for (TreeNode* node : toExpand) {
        tree_.setExpanded(tree_.indexOf(node), true);
    }
    loading_ = wasLoading;
    // Records read by their "上级" get their links now, so the next load uses those.
    syncLinks();
    // A run killed between a large move and its catch-up left some "上级" values behind.
    positionsPending_ = store_.isOpen() && !store_.isReadOnly();
}

void CodeLibrary::buildFromLinks(std::vector<TreeNode*>& toExpand) {
    const int count = store_.recordCount();
    const auto at = [](int record) { return static_cast<std::size_t>(record); };
    std::vector<int> parent(at(count) + 1, 0);
    std::vector<std::int64_t> order(at(count) + 1, 0);
    std::vector<int> records;
    for (int k = 1; k <= count; ++k) {
        if (store_.isDeleted(k)) {
            continue;
        }
        const RecordLink link = store_.readLink(k).value_or(RecordLink{});
        const int p = link.parentRecord;
        const bool missing = p < 1 || p > count || p == k || store_.isDeleted(p);
        parent[at(k)] = missing ? 0 : p;
        order[at(k)] = link.order;
        records.push_back(k);
    }
    // A record caught in a cycle of parents is never reached from the root: hang it there.
    std::vector<char> state(at(count) + 1, 0);  // 0 unseen, 1 on the current path, 2 settled
    std::vector<int> path;
    for (const int k : records) {
        path.clear();
        int r = k;
        while (r != 0 && state[at(r)] == 0) {
            state[at(r)] = 1;
            path.push_back(r);
            r = parent[at(r)];
        }
        if (r != 0 && state[at(r)] == 1) {
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                parent[at(*it)] = 0;
                if (*it == r) {
                    break;
                }
            }
        }
        for (const int settled : path) {
            state[at(settled)] = 2;
        }
    }
    std::sort(records.begin(), records.end(), [&](int a, int b) {
        if (parent[at(a)] != parent[at(b)]) {
            return parent[at(a)] < parent[at(b)];
        }
        return order[at(a)] != order[at(b)] ? order[at(a)] < order[at(b)] : a < b;
    });
    // Children of each record form one run of the sorted list.
    std::vector<std::size_t> firstChild(at(count) + 2, records.size());
    for (std::size_t i = records.size(); i-- > 0;) {
        firstChild[at(parent[at(records[i])])] = i;
    }
    std::vector<TreeNode*> nodeOf(at(count) + 1, nullptr);
    nodeOf[0] = tree_.root();
    std::vector<int> pending = {0};
    while (!pending.empty()) {
        const int r = pending.back();
        pending.pop_back();
        for (std::size_t i = firstChild[at(r)]; i < records.size() && parent[at(records[i])] == r;
             ++i) {
            const int child = records[i];
            TreeNode* node =
                tree_.appendChild(nodeOf[at(r)], labelOf(store_.readText(child, kFieldName)),
                                  static_cast<int>(store_.readInteger(child, kFieldKind)), child);
            nodeOf[at(child)] = node;
            if (store_.readBool(child, kFieldExpanded)) {
                toExpand.push_back(node);
            }
            pending.push_back(child);
        }
    }
}

void CodeLibrary::buildFromParentPositions(std::vector<TreeNode*>& toExpand) {
    // "上级" is the ItemIndex of the parent among the items loaded so far.
    PreorderSequence sequence;
    std::vector<TreeNode*> items = {tree_.root()};
    for (int k = 1; k <= store_.recordCount(); ++k) {
        if (store_.isDeleted(k)) {
            continue;
        }
        std::int64_t p = store_.readInteger(k, kFieldParent);
        if (p < 0 || p > sequence.size() - 1) {
            p = 0;
        }
        const int parentItem = sequence.itemAt(static_cast<int>(p));
        TreeNode* node = tree_.appendChild(items[static_cast<std::size_t>(parentItem)],
                                           labelOf(store_.readText(k, kFieldName)),
                                           static_cast<int>(store_.readInteger(k, kFieldKind)), k);
        sequence.addChild(parentItem);
        items.push_back(node);
        // The item itself, not its ItemIndex of this moment: later items may still come before it.
        if (store_.readBool(k, kFieldExpanded)) {
            toExpand.push_back(node);
        }
    }
}

}  // namespace codelark

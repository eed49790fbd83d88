/*
 * Lists a tree's identifiers depth-first from the root's children with an explicit stack. Nodes
 * not reachable through the children map from "" are left out.
 */
#include "sync/tree_state.h"

#include <algorithm>

namespace codelark::sync {

std::vector<std::string> TreeState::preorder() const {
    std::vector<std::string> order;
    order.reserve(nodes.size());
    std::vector<const std::string*> pending;
    const std::vector<std::string>& top = childrenOf("");
    // Children are pushed in reverse so that the first child pops first. For root children [a, b]
    // where a has child c, the order is a, c, b.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        pending.push_back(&*it);
    }
    while (!pending.empty()) {
        const std::string& id = *pending.back();
        pending.pop_back();
        order.push_back(id);
        const std::vector<std::string>& below = childrenOf(id);
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            pending.push_back(&*it);
        }
    }
    return order;
}

}  // namespace codelark::sync

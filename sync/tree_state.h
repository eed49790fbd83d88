#pragma once
// A library's tree as the sync compares it: every node by its identifier, with what it holds
// (name, kind and the hashes of code and remark) apart from where it stands (parent and order)
// and its expanded state. The library, the folder and the state of the last sync are each read
// into one of these.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace codelark::sync {

struct NodeContent {
    std::string name;  // GB18030
    int kind = 0;
    std::uint64_t codeHash = 0;
    std::uint64_t remarkHash = 0;

    bool operator==(const NodeContent&) const = default;
};

struct NodeState {
    std::string parent;  // identifier; "" for the root
    bool expanded = false;
    NodeContent content;
    int record = 0;  // in the library: the node's record
};

struct TreeState {
    std::unordered_map<std::string, NodeState> nodes;
    /// Children in order; the key "" holds the root's.
    std::unordered_map<std::string, std::vector<std::string>> children;

    const NodeState* find(const std::string& id) const {
        const auto it = nodes.find(id);
        return it == nodes.end() ? nullptr : &it->second;
    }
    const std::vector<std::string>& childrenOf(const std::string& id) const {
        static const std::vector<std::string> kNone;
        const auto it = children.find(id);
        return it == children.end() ? kNone : it->second;
    }
    /// Every identifier, parents before children, siblings in order.
    std::vector<std::string> preorder() const;
};

}  // namespace codelark::sync

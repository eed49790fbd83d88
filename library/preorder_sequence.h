#pragma once
// The display pre-order of a tree that grows by "add as the last child of the item at position p".
// Finding the item at a position and adding a child both take O(log n), so that rebuilding a tree
// from stored parent positions stays fast for large libraries and deep chains alike.

#include <cstdint>
#include <vector>

namespace codelark {

class PreorderSequence final {
public:
    /// Starts with the root, item 0.
    PreorderSequence();

    int size() const { return items_; }
    /// The item (as numbered by addChild) at a pre-order position; -1 when out of range.
    int itemAt(int position) const;
    /// Adds an item as the last child of `parentItem`; returns its number (1, 2, ...).
    int addChild(int parentItem);

private:
    // An implicit treap over the Euler tour: every item has an opening and a closing token, and
    // an item's position is the number of opening tokens before its own.
    struct Token {
        int left = -1;
        int right = -1;
        int up = -1;
        std::uint32_t priority = 0;
        int size = 1;   // tokens in this subtree
        int opens = 0;  // opening tokens in this subtree
        bool opening = false;
    };

    int newToken(bool opening);
    void update(int t);
    int merge(int a, int b);
    void split(int t, int count, int& a, int& b);  // a gets the first `count` tokens
    int positionOf(int t) const;                   // tokens before t in the whole sequence

    std::vector<Token> tokens_;  // item k: opening token 2k, closing token 2k + 1
    int top_ = -1;
    int items_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace codelark

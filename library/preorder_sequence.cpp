/*
 * Keeps a growing tree's pre-order as an implicit treap over its Euler tour. Each item owns an
 * opening and a closing token, and a token's in-order place in the treap is its place in the tour.
 * Subtree counts of tokens and of opening tokens are refreshed by update after every merge and
 * split. They let itemAt descend by rank, while positionOf climbs by up links. addChild splits the
 * tour just before the parent's closing token and merges the new pair in.
 */
#include "library/preorder_sequence.h"

namespace codelark {

PreorderSequence::PreorderSequence() {
    const int open = newToken(true);
    const int close = newToken(false);
    top_ = merge(open, close);
    items_ = 1;
}

// The seed is fixed, so priorities follow the same series on every run.
int PreorderSequence::newToken(bool opening) {
    // xorshift: priorities only need to be well spread, not secret.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    Token token;
    token.priority = seed_;
    token.opening = opening;
    token.opens = opening ? 1 : 0;
    tokens_.push_back(token);
    // Tokens are always made in open-close pairs, so item k's tokens land at indices 2k and 2k +
    // 1.
    return static_cast<int>(tokens_.size()) - 1;
}

// Up links are set only here, so every change to a token's left or right must be followed by
// update on that token.
void PreorderSequence::update(int t) {
    Token& token = tokens_[static_cast<std::size_t>(t)];
    token.size = 1;
    token.opens = token.opening ? 1 : 0;
    for (const int child : {token.left, token.right}) {
        if (child >= 0) {
            Token& c = tokens_[static_cast<std::size_t>(child)];
            token.size += c.size;
            token.opens += c.opens;
            c.up = t;
        }
    }
}

// Every token of a precedes every token of b. The one with the higher priority becomes the root,
// and its up is cleared because it has no parent until some caller's update links it.
int PreorderSequence::merge(int a, int b) {
    if (a < 0) {
        return b;
    }
    if (b < 0) {
        return a;
    }
    if (tokens_[static_cast<std::size_t>(a)].priority >
        tokens_[static_cast<std::size_t>(b)].priority) {
        const int right = merge(tokens_[static_cast<std::size_t>(a)].right, b);
        tokens_[static_cast<std::size_t>(a)].right = right;
        update(a);
        tokens_[static_cast<std::size_t>(a)].up = -1;
        return a;
    }
    const int left = merge(a, tokens_[static_cast<std::size_t>(b)].left);
    tokens_[static_cast<std::size_t>(b)].left = left;
    update(b);
    tokens_[static_cast<std::size_t>(b)].up = -1;
    return b;
}

void PreorderSequence::split(int t, int count, int& a, int& b) {
    if (t < 0) {
        a = b = -1;
        return;
    }
    Token& token = tokens_[static_cast<std::size_t>(t)];
    const int leftSize = token.left >= 0 ? tokens_[static_cast<std::size_t>(token.left)].size : 0;
    // Example: with 3 tokens on the left and count 5, t goes to a, and its right subtree is split
    // at 5 - 3 - 1 = 1.
    if (count <= leftSize) {
        int leftPart = -1;
        split(token.left, count, a, leftPart);
        tokens_[static_cast<std::size_t>(t)].left = leftPart;
        update(t);
        b = t;
    } else {
        int rightPart = -1;
        split(token.right, count - leftSize - 1, rightPart, b);
        tokens_[static_cast<std::size_t>(t)].right = rightPart;
        update(t);
        a = t;
    }
    if (a >= 0) {
        tokens_[static_cast<std::size_t>(a)].up = -1;
    }
    if (b >= 0) {
        tokens_[static_cast<std::size_t>(b)].up = -1;
    }
}

// Starts from the tokens in t's left subtree, then adds each ancestor reached from its right
// child, together with that ancestor's left subtree.
int PreorderSequence::positionOf(int t) const {
    const Token* token = &tokens_[static_cast<std::size_t>(t)];
    int position = token->left >= 0 ? tokens_[static_cast<std::size_t>(token->left)].size : 0;
    int at = t;
    while (token->up >= 0) {
        const Token& up = tokens_[static_cast<std::size_t>(token->up)];
        if (up.right == at) {
            position += 1 + (up.left >= 0 ? tokens_[static_cast<std::size_t>(up.left)].size : 0);
        }
        at = token->up;
        token = &up;
    }
    return position;
}

int PreorderSequence::itemAt(int position) const {
    if (position < 0 || position >= items_) {
        return -1;
    }
    int t = top_;
    int rank = position;
    while (t >= 0) {
        const Token& token = tokens_[static_cast<std::size_t>(t)];
        const int leftOpens =
            token.left >= 0 ? tokens_[static_cast<std::size_t>(token.left)].opens : 0;
        // rank counts only opening tokens, so closing tokens are passed over without using it.
        // Item k's opening token is 2k, hence t / 2.
        if (rank < leftOpens) {
            t = token.left;
            continue;
        }
        rank -= leftOpens;
        if (token.opening) {
            if (rank == 0) {
                return t / 2;
            }
            --rank;
        }
        t = token.right;
    }
    return -1;
}

int PreorderSequence::addChild(int parentItem) {
    // The new item's tokens go right before the parent's closing token: after its last child.
    const int at = positionOf(parentItem * 2 + 1);
    const int open = newToken(true);
    const int close = newToken(false);
    int before = -1;
    int after = -1;
    split(top_, at, before, after);
    top_ = merge(merge(before, merge(open, close)), after);
    // parentItem is not checked: it must be a number already returned by this object.
    return items_++;
}

}  // namespace codelark

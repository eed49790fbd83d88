/*
 * Checks PreorderSequence against NaiveSequence, a plain vector model that keeps items in display
 * (preorder) order. Both are grown with the same random parent choices, and the item at each
 * position is compared. Items are numbered in creation order from 0, the root. addChild places the
 * new item after the parent's whole subtree, so siblings appear in the order they were added. A
 * second test builds a very deep chain and a very wide fan to check both extremes at a large size.
 */
#include "library/preorder_sequence.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace codelark {
namespace {

// The plain reading: a vector in display order, a child inserted after its parent's subtree.
class NaiveSequence {
public:
    // Any position outside 0..size-1 gives -1, which is the value the fast sequence must also give
    // at both ends.
    int itemAt(int position) const {
        return position >= 0 && position < static_cast<int>(order_.size())
                   ? order_[static_cast<std::size_t>(position)]
                   : -1;
    }
    // Finds the parent's position, then skips each following item deeper than the parent, which in
    // preorder is exactly the parent's subtree. Example: order 0,1,2 with depths 0,1,2;
    // addChild(1) skips item 2 (depth 2 > 1) and inserts the new item 3 at position 3. parentItem
    // must already be in order_.
    int addChild(int parentItem) {
        const int item = static_cast<int>(parentOf_.size());
        std::size_t at = 0;
        while (order_[at] != parentItem) {
            ++at;
        }
        const int depth = depth_[static_cast<std::size_t>(parentItem)];
        ++at;
        while (at < order_.size() && depth_[static_cast<std::size_t>(order_[at])] > depth) {
            ++at;
        }
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), item);
        parentOf_.push_back(parentItem);
        depth_.push_back(depth + 1);
        return item;
    }
    int size() const { return static_cast<int>(order_.size()); }

private:
    // The root, item 0, exists from the start with no parent and depth 0. Only the size of
    // parentOf_ is read, and that size is the next item's number.
    std::vector<int> order_ = {0};
    std::vector<int> parentOf_ = {-1};
    std::vector<int> depth_ = {0};
};

TEST(PreorderSequence, AgreesWithThePlainReading) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        PreorderSequence fast;
        NaiveSequence naive;
        for (int step = 0; step < 600; ++step) {
            // Mostly recent items, so that deep and wide shapes both occur.
            const int size = naive.size();
            // One step in three picks any position; otherwise one of the last five positions
            // (fewer while the sequence is short) is picked, which tends to extend recent subtrees
            // deeper.
            const int position =
                (rng() % 3 == 0)
                    ? static_cast<int>(rng() % static_cast<unsigned>(size))
                    : size - 1 -
                          static_cast<int>(rng() % std::min(5u, static_cast<unsigned>(size)));
            const int parent = naive.itemAt(position);
            // Both sides must agree on the parent at the chosen position before the insertion, and
            // then on the number given to the new item.
            ASSERT_EQ(fast.itemAt(position), parent) << "seed " << seed << " step " << step;
            ASSERT_EQ(fast.addChild(parent), naive.addChild(parent));
        }
        // Runs from -1 to size inclusive, so the out-of-range value at both ends is compared as
        // well.
        for (int position = -1; position <= naive.size(); ++position) {
            ASSERT_EQ(fast.itemAt(position), naive.itemAt(position)) << position;
        }
    }
}

TEST(PreorderSequence, DeepChainsAndLongSiblingRunsStayCheap) {
    PreorderSequence chain;
    for (int i = 0; i < 200000; ++i) {
        // Each new item's parent is the last item shown, so the chain grows 200000 levels deep and
        // item i sits at position i.
        chain.addChild(chain.itemAt(chain.size() - 1));
    }
    EXPECT_EQ(chain.itemAt(123456), 123456);
    PreorderSequence flat;
    for (int i = 0; i < 200000; ++i) {
        // All children of the root, in order: item 200000 is at the last of 200001 positions, and
        // position 200001 is past the end.
        flat.addChild(0);
    }
    EXPECT_EQ(flat.itemAt(200000), 200000);
    EXPECT_EQ(flat.itemAt(200001), -1);
}

}  // namespace
}  // namespace codelark

/*
 * Holds the item tree as owned nodes under root_, with a lazily rebuilt pre-order list (order_)
 * that maps ItemIndex values to node handles and back. Every structural change marks that list
 * stale and bumps the version counters, and the next index lookup rebuilds it, so runs of
 * insertions cost no reordering. Each mutation sends one listener call before the change and one
 * after, so views can read both old and new state. The selection is kept as a node pointer, not an
 * index, and moves to a neighbour when its subtree is removed.
 */
#include "library/tree_model.h"

#include <algorithm>

namespace codelark {

namespace {

// A static empty string, so text() can return a reference even for an out-of-range index.
const std::string kEmptyText;

// Frees a subtree without recursing, so that a deep chain of folders cannot exhaust the stack.
void destroySubtree(std::unique_ptr<TreeNode> top) {
    // Each popped node hands its children to the vector before it is destroyed, so its own
    // destructor finds no children and never descends.
    std::vector<std::unique_ptr<TreeNode>> pending;
    pending.push_back(std::move(top));
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> n = std::move(pending.back());
        pending.pop_back();
        // Skips a null top, as when clear() or the destructor runs on a tree with no root.
        if (!n) {
            continue;
        }
        for (auto& child : n->children) {
            pending.push_back(std::move(child));
        }
        n->children.clear();
    }
}

}  // namespace

// Returns the row hint when it still points at this node; otherwise it scans the siblings and
// refreshes the hint. It returns -1 only if the node is not among its parent's children.
int TreeNode::row() const {
    if (parent == nullptr) {
        return 0;
    }
    // The remembered row is right unless an earlier sibling was removed since.
    const auto& siblings = parent->children;
    const auto cached = static_cast<std::size_t>(row_);
    if (row_ >= 0 && cached < siblings.size() && siblings[cached].get() == this) {
        return row_;
    }
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            row_ = static_cast<int>(i);
            return row_;
        }
    }
    return -1;
}

TreeModel::TreeModel() = default;
TreeModel::~TreeModel() {
    destroySubtree(std::move(root_));
}

void TreeModel::addListener(TreeListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void TreeModel::removeListener(TreeListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TreeModel::clear() {
    for (TreeListener* l : listeners_) {
        l->treeAboutToReset();
    }
    // Cleared before the nodes are freed, so selected_ never dangles; no selectionChanged() is
    // sent.
    selected_ = nullptr;
    destroySubtree(std::move(root_));
    markStructureChanged();
    for (TreeListener* l : listeners_) {
        l->treeReset();
    }
}

int TreeModel::addRoot(const std::string& text, int image) {
    // With a root already present nothing changes, and the existing root's index 0 is returned.
    if (root_) {
        return 0;
    }
    auto root = std::make_unique<TreeNode>();
    root->text = text;
    root->image = image;
    for (TreeListener* l : listeners_) {
        l->itemAboutToBeInserted(nullptr, 0);
    }
    root_ = std::move(root);
    markStructureChanged();
    for (TreeListener* l : listeners_) {
        l->itemInserted(root_.get());
    }
    return 0;
}

// A structural change is also a content change, so both counters move; text, image and value edits
// move only contentVersion_, through notifyAboutToChange().
void TreeModel::markStructureChanged() {
    orderStale_ = true;
    ++structureVersion_;
    ++contentVersion_;
}

// Rebuilds order_ and each node's index_, level_ and row_ hint only after a structural change;
// lookups in between reuse the cached list.
void TreeModel::refreshOrder() const {
    if (!orderStale_) {
        return;
    }
    order_.clear();
    if (root_) {
        // Iterative pre-order walk: deep trees must not exhaust the stack.
        std::vector<std::pair<TreeNode*, int>> stack;
        stack.emplace_back(root_.get(), 1);
        while (!stack.empty()) {
            auto [node, level] = stack.back();
            stack.pop_back();
            node->index_ = static_cast<int>(order_.size());
            node->level_ = level;
            order_.push_back(node);
            // Children are pushed last to first so that popping visits them in row order. With
            // root R, children A (with child A1) and B, the order is R 0, A 1, A1 2, B 3, at
            // levels 1, 2, 3, 2.
            for (std::size_t i = node->children.size(); i-- > 0;) {
                node->children[i]->row_ = static_cast<int>(i);
                stack.emplace_back(node->children[i].get(), level + 1);
            }
        }
    }
    orderStale_ = false;
}

int TreeModel::count() const {
    refreshOrder();
    return static_cast<int>(order_.size());
}

TreeNode* TreeModel::node(int itemIndex) {
    refreshOrder();
    if (itemIndex < 0 || itemIndex >= static_cast<int>(order_.size())) {
        return nullptr;
    }
    return order_[static_cast<std::size_t>(itemIndex)];
}

const TreeNode* TreeModel::node(int itemIndex) const {
    return const_cast<TreeModel*>(this)->node(itemIndex);
}

int TreeModel::indexOf(const TreeNode* n) const {
    if (n == nullptr) {
        return -1;
    }
    refreshOrder();
    return n->index_;
}

int TreeModel::level(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return n ? n->level_ : 0;
}

int TreeModel::parentOf(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return (n && n->parent) ? indexOf(n->parent) : -1;
}

int TreeModel::childCount(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return n ? static_cast<int>(n->children.size()) : 0;
}

int TreeModel::lastDescendant(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    if (n == nullptr) {
        return -1;
    }
    // In pre-order a subtree ends at its deepest last child: in the example above, lastDescendant
    // of A is A1 at 2, and of R is B at 3.
    while (!n->children.empty()) {
        n = n->children.back().get();
    }
    return indexOf(n);
}

bool TreeModel::isDescendant(int itemIndex, int ancestor) const {
    const TreeNode* n = node(itemIndex);
    const TreeNode* a = node(ancestor);
    if (n == nullptr || a == nullptr) {
        return false;
    }
    for (const TreeNode* p = n->parent; p != nullptr; p = p->parent) {
        if (p == a) {
            return true;
        }
    }
    return false;
}

const std::string& TreeModel::text(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return n ? n->text : kEmptyText;
}

int TreeModel::image(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return n ? n->image : 0;
}

int TreeModel::value(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return n ? n->value : 0;
}

bool TreeModel::isExpanded(int itemIndex) const {
    const TreeNode* n = node(itemIndex);
    return n ? n->expanded : false;
}

void TreeModel::setText(int itemIndex, const std::string& text) {
    TreeNode* n = node(itemIndex);
    // Setting an equal value sends no notifications and leaves contentVersion_ unchanged.
    if (n == nullptr || n->text == text) {
        return;
    }
    notifyAboutToChange(n);
    n->text = text;
    for (TreeListener* l : listeners_) {
        l->itemChanged(n);
    }
}

void TreeModel::setImage(int itemIndex, int image) {
    TreeNode* n = node(itemIndex);
    if (n == nullptr || n->image == image) {
        return;
    }
    notifyAboutToChange(n);
    n->image = image;
    for (TreeListener* l : listeners_) {
        l->itemChanged(n);
    }
}

void TreeModel::setValue(int itemIndex, int value) {
    TreeNode* n = node(itemIndex);
    if (n == nullptr || n->value == value) {
        return;
    }
    notifyAboutToChange(n);
    n->value = value;
    for (TreeListener* l : listeners_) {
        l->itemChanged(n);
    }
}

void TreeModel::notifyAboutToChange(TreeNode* node) {
    ++contentVersion_;
    for (TreeListener* l : listeners_) {
        l->itemAboutToChange(node);
    }
}

// Unlike the single setters, this notifies even when all three values are unchanged.
void TreeModel::setItem(TreeNode* node, const std::string& text, int image, int value) {
    if (node == nullptr) {
        return;
    }
    notifyAboutToChange(node);
    node->text = text;
    node->image = image;
    node->value = value;
    for (TreeListener* l : listeners_) {
        l->itemChanged(node);
    }
}

TreeNode* TreeModel::appendChild(TreeNode* parent, const std::string& text, int image, int value) {
    return parent == nullptr
               ? nullptr
               : insertChild(parent, static_cast<int>(parent->children.size()), text, image, value);
}

TreeNode* TreeModel::insertChild(TreeNode* parent, int row, const std::string& text, int image,
                                 int value) {
    if (parent == nullptr) {
        return nullptr;
    }
    auto child = std::make_unique<TreeNode>();
    child->text = text;
    child->image = image;
    child->value = value;
    child->parent = parent;
    // An out-of-range row is clamped: row 7 with three children inserts at 3 (the end), and a
    // negative row inserts at 0. Listeners hear the clamped row.
    row = std::clamp(row, 0, static_cast<int>(parent->children.size()));
    for (TreeListener* l : listeners_) {
        l->itemAboutToBeInserted(parent, row);
    }
    TreeNode* raw = child.get();
    // The hint is right for the new node; later siblings' hints become stale, and row() rescans
    // for them.
    raw->row_ = row;
    parent->children.insert(parent->children.begin() + row, std::move(child));
    markStructureChanged();
    for (TreeListener* l : listeners_) {
        l->itemInserted(raw);
    }
    return raw;
}

int TreeModel::appendChild(int parentIndex, const std::string& text, int image, int value) {
    TreeNode* added = appendChild(node(parentIndex), text, image, value);
    return added ? indexOf(added) : -1;
}

void TreeModel::removeNode(TreeNode* n) {
    TreeNode* parent = n->parent;
    if (parent == nullptr) {
        return;  // the root is only removed by clear()
    }
    const int row = n->row();

    // Where the selection goes when it sits inside the removed subtree.
    bool selectionLost = false;
    // Walks up from the selection to see whether it lies in the removed subtree.
    for (const TreeNode* p = selected_; p != nullptr; p = p->parent) {
        if (p == n) {
            selectionLost = true;
            break;
        }
    }
    TreeNode* replacement = nullptr;
    if (selectionLost) {
        const auto& siblings = parent->children;
        // Chooses among the siblings before the erase: removing row 1 of three picks the old row
        // 2, removing row 2 of three picks row 1, and an only child gives way to the parent.
        if (static_cast<std::size_t>(row) + 1 < siblings.size()) {
            replacement = siblings[static_cast<std::size_t>(row) + 1].get();
        } else if (row > 0) {
            replacement = siblings[static_cast<std::size_t>(row) - 1].get();
        } else {
            replacement = parent;
        }
    }

    for (TreeListener* l : listeners_) {
        l->itemAboutToBeRemoved(n);
    }
    // Cleared before the erase, so selected() reports -1, not a freed node, while listeners handle
    // itemRemoved().
    if (selectionLost) {
        selected_ = nullptr;
    }
    std::unique_ptr<TreeNode> removed = std::move(parent->children[static_cast<std::size_t>(row)]);
    parent->children.erase(parent->children.begin() + row);
    markStructureChanged();
    for (TreeListener* l : listeners_) {
        l->itemRemoved(parent, row);
    }
    // Freed after itemRemoved(), so the removed nodes are still alive while listeners handle that
    // call.
    destroySubtree(std::move(removed));
    if (selectionLost) {
        // The replacement is announced last, once the tree is consistent again.
        selected_ = replacement;
        notifySelection();
    }
}

void TreeModel::remove(int itemIndex) {
    TreeNode* n = node(itemIndex);
    if (n != nullptr) {
        removeNode(n);
    }
}

void TreeModel::removeItem(TreeNode* node) {
    if (node != nullptr) {
        removeNode(node);
    }
}

void TreeModel::removeChildren(int itemIndex) {
    TreeNode* n = node(itemIndex);
    if (n == nullptr) {
        return;
    }
    while (!n->children.empty()) {
        // Removing from the back leaves the remaining children's row hints valid, so each row()
        // call hits its cache.
        removeNode(n->children.back().get());
    }
}

void TreeModel::setExpanded(int itemIndex, bool expanded) {
    TreeNode* n = node(itemIndex);
    if (n == nullptr || n->expanded == expanded) {
        return;
    }
    for (TreeListener* l : listeners_) {
        // Listeners get the index from before the change; expansion never alters ItemIndex values,
        // because they cover collapsed items too.
        l->itemExpanding(itemIndex, expanded);
    }
    n->expanded = expanded;
    for (TreeListener* l : listeners_) {
        l->itemExpandedChanged(n);
    }
}

int TreeModel::selected() const {
    return selected_ ? indexOf(selected_) : -1;
}

void TreeModel::select(int itemIndex) {
    TreeNode* n = node(itemIndex);
    // Also returns early for select(-1), or for an out-of-range index, while nothing is selected,
    // since node() then gives nullptr, which equals selected_.
    if (n == selected_) {
        return;
    }
    if (n != nullptr) {
        // A tree control opens the folders above an item it selects, so that it can be seen.
        std::vector<TreeNode*> closed;
        // Collects collapsed ancestors from the nearest upward; the reverse loop then expands the
        // outermost first.
        for (TreeNode* p = n->parent; p != nullptr; p = p->parent) {
            if (!p->expanded) {
                closed.push_back(p);
            }
        }
        for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
            setExpanded(indexOf(*it), true);
        }
    }
    selected_ = n;
    notifySelection();
    if (n != nullptr) {
        // Shown only after the listeners have heard the new selection.
        show(indexOf(n));
    }
}

void TreeModel::notifySelection() {
    const int index = selected();
    // A listener may change the selection again; the later change has already been announced.
    const auto listeners = listeners_;
    for (TreeListener* l : listeners) {
        // The loop runs over a copy, so a listener may add or remove listeners. It stops once the
        // selection has moved, so later listeners never hear the outdated index.
        if (selected() != index) {
            return;
        }
        l->selectionChanged(index);
    }
}

void TreeModel::show(int itemIndex) {
    if (node(itemIndex) == nullptr) {
        return;
    }
    for (TreeListener* l : listeners_) {
        l->itemShown(itemIndex);
    }
}

}  // namespace codelark

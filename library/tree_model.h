#pragma once
// The library's tree as the program works on it: items with a text, an image, an item value and
// an expanded state, one selected item, addressed by ItemIndex (display pre-order over all items,
// expanded or not; the root is 0). Views mirror it through TreeListener; the core acts on it.
//
// Notifications are synchronous: select() runs every listener's selectionChanged() before it
// returns, as a tree control raises its selection event while the program sets the selection.

#include <memory>
#include <string>
#include <vector>

namespace codelark {

class TreeModel;

/// One tree item. Handles stay valid until the item is removed or the tree is cleared.
struct TreeNode {
    std::string text;  // GB18030
    int image = 0;
    int value = 0;  // the node's RecordNumber; 0 for the root
    bool expanded = false;

    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;

    int row() const;  // position among its parent's children; 0 for the root

private:
    friend class TreeModel;
    int index_ = -1;  // valid while the model's order is fresh
    int level_ = 0;
    mutable int row_ = -1;  // a hint, checked before use
};

/// Observers of the tree. Views get the structural calls (with the about-to/done pairs that item
/// views need); the core uses selection and expansion.
class TreeListener {
public:
    virtual ~TreeListener() = default;

    virtual void treeAboutToReset() {}
    virtual void treeReset() {}
    virtual void itemAboutToBeInserted(const TreeNode* /*parent*/, int /*row*/) {}
    virtual void itemInserted(const TreeNode* /*node*/) {}
    virtual void itemAboutToBeRemoved(const TreeNode* /*node*/) {}
    virtual void itemRemoved(const TreeNode* /*parent*/, int /*row*/) {}
    /// Before an item's text, image or value is set, so that the old one can still be read.
    virtual void itemAboutToChange(const TreeNode* /*node*/) {}
    virtual void itemChanged(const TreeNode* /*node*/) {}
    /// Before an item is expanded (true) or collapsed (false), by the user or the program.
    virtual void itemExpanding(int /*itemIndex*/, bool /*expand*/) {}
    virtual void itemExpandedChanged(const TreeNode* /*node*/) {}
    /// The selection changed to `itemIndex` (-1: nothing selected).
    virtual void selectionChanged(int /*itemIndex*/) {}
    /// The program asks the view to scroll an item into view.
    virtual void itemShown(int /*itemIndex*/) {}
};

class TreeModel final {
public:
    TreeModel();
    ~TreeModel();
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;

    void addListener(TreeListener* listener);
    void removeListener(TreeListener* listener);

    // --- Whole tree -------------------------------------------------------------------------
    /// Removes every item (no root afterwards) and clears the selection without notifying it.
    void clear();
    /// Adds the root item; the tree must be empty. Returns 0.
    int addRoot(const std::string& text, int image);
    /// Number of items, the root included (0 when the tree is empty).
    int count() const;
    bool isEmpty() const { return root_ == nullptr; }

    // --- Addressing -------------------------------------------------------------------------
    /// The item at an ItemIndex, or nullptr when out of range.
    TreeNode* node(int itemIndex);
    const TreeNode* node(int itemIndex) const;
    /// ItemIndex of a node (recomputes display order after structural changes).
    int indexOf(const TreeNode* node) const;
    TreeNode* root() { return root_.get(); }
    const TreeNode* root() const { return root_.get(); }

    /// Level: items on the path up to the root, itself included (root 1). 0 when out of range.
    int level(int itemIndex) const;
    /// ItemIndex of the parent; -1 for the root and out-of-range indexes.
    int parentOf(int itemIndex) const;
    int childCount(int itemIndex) const;
    /// ItemIndex of the last item of the subtree of `itemIndex` (itself when it has no children).
    int lastDescendant(int itemIndex) const;
    /// Whether `itemIndex` lies below `ancestor` (not equal to it).
    bool isDescendant(int itemIndex, int ancestor) const;

    // --- Item data ----------------------------------------------------------------------------
    const std::string& text(int itemIndex) const;  // "" when out of range
    int image(int itemIndex) const;                // 0 when out of range
    int value(int itemIndex) const;                // 0 when out of range
    bool isExpanded(int itemIndex) const;
    void setText(int itemIndex, const std::string& text);
    void setImage(int itemIndex, int image);
    void setValue(int itemIndex, int value);
    /// Sets all three on an item handle, with one notification.
    void setItem(TreeNode* node, const std::string& text, int image, int value);

    // --- Structure ----------------------------------------------------------------------------
    /// Adds an item as the last child of `parent`; returns its handle. Cheap: display order is
    /// recomputed only when an ItemIndex is next asked for.
    TreeNode* appendChild(TreeNode* parent, const std::string& text, int image, int value);
    /// Adds an item as child number `row` of `parent` (clamped to the children there are).
    TreeNode* insertChild(TreeNode* parent, int row, const std::string& text, int image, int value);
    /// As above, addressed by ItemIndex; returns the new item's ItemIndex (-1 if parent invalid).
    int appendChild(int parentIndex, const std::string& text, int image, int value);
    /// Removes an item with its subtree. When the selection was inside it, the tree selects a
    /// neighbour (next sibling, else previous sibling, else the parent) and notifies that.
    void remove(int itemIndex);
    /// The same on an item handle (no ItemIndex is computed).
    void removeItem(TreeNode* node);
    /// Removes the children of an item (last first), keeping the item. Selection as remove().
    void removeChildren(int itemIndex);

    // --- Expansion ----------------------------------------------------------------------------
    /// Expands or collapses an item; listeners hear itemExpanding() first. No-op when unchanged.
    void setExpanded(int itemIndex, bool expanded);

    // --- Selection ----------------------------------------------------------------------------
    int selected() const;  // -1 when nothing is selected
    /// Selects an item (-1 clears). When the selection changes, collapsed ancestors are expanded
    /// (as a tree control does to show the item), listeners hear selectionChanged() and the
    /// item is brought into view. Selecting the selected item again does nothing.
    void select(int itemIndex);
    /// Asks the views to scroll an item into view.
    void show(int itemIndex);

    /// Counts structural changes; callers compare it to see whether the shape changed.
    unsigned long long structureVersion() const { return structureVersion_; }
    /// Counts every change of the shape or of an item's text, image or value.
    unsigned long long contentVersion() const { return contentVersion_; }

private:
    void refreshOrder() const;
    void markStructureChanged();
    void removeNode(TreeNode* node);
    void notifySelection();
    void notifyAboutToChange(TreeNode* node);

    std::unique_ptr<TreeNode> root_;
    TreeNode* selected_ = nullptr;
    std::vector<TreeListener*> listeners_;
    mutable std::vector<TreeNode*> order_;
    mutable bool orderStale_ = true;
    unsigned long long structureVersion_ = 0;
    unsigned long long contentVersion_ = 0;
};

}  // namespace codelark

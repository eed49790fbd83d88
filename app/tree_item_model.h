#pragma once
// The library's TreeModel seen as a QAbstractItemModel (one column: the item's text and icon).
// It mirrors the tree through TreeListener. A whole reload (clear, then thousands of appends)
// reaches the views as one reset, ended by the first notification that is not an append.

#include <QAbstractItemModel>
#include <functional>
#include <string>

#include "library/tree_model.h"

namespace codelark::app {

class ImageList;

class TreeItemModel final : public QAbstractItemModel, private TreeListener {
    Q_OBJECT

public:
    /// Called when an in-place edit ends with a text (GB18030); when none is set, the item
    /// simply takes the text.
    using LabelEdited = std::function<void(int itemIndex, const std::string& text)>;

    TreeItemModel(TreeModel& tree, const ImageList& images, QObject* parent = nullptr);
    ~TreeItemModel() override;

    void setLabelEditedHandler(LabelEdited handler) { labelEdited_ = std::move(handler); }
    /// In-place editing is allowed on every item but the root while this is on.
    void setEditingEnabled(bool enabled) { editingEnabled_ = enabled; }
    bool editingEnabled() const { return editingEnabled_; }

    QModelIndex indexFor(const TreeNode* node) const;
    QModelIndex indexForItem(int itemIndex) const;
    /// ItemIndex of a model index; -1 for an invalid one.
    int itemIndexOf(const QModelIndex& index) const;
    /// Whether the model is between the about-to and done signals of a change.
    bool isChanging() const { return changing_ > 0 || resetPending_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    /// A reset has reached the views (after a reload).
    void resetFinished();

private:
    void treeAboutToReset() override;
    void treeReset() override;
    void itemAboutToBeInserted(const TreeNode* parent, int row) override;
    void itemInserted(const TreeNode* node) override;
    void itemAboutToBeRemoved(const TreeNode* node) override;
    void itemRemoved(const TreeNode* parent, int row) override;
    void itemChanged(const TreeNode* node) override;
    void itemExpanding(int itemIndex, bool expand) override;
    void itemExpandedChanged(const TreeNode* node) override;
    void selectionChanged(int itemIndex) override;
    void itemShown(int itemIndex) override;

    void flushReset();
    static TreeNode* nodeOf(const QModelIndex& index);

    TreeModel& tree_;
    const ImageList& images_;
    LabelEdited labelEdited_;
    bool editingEnabled_ = false;
    bool resetPending_ = false;
    int changing_ = 0;
};

}  // namespace codelark::app

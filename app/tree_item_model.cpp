/*
 * Presents a TreeModel as a one-column Qt model whose indexes carry TreeNode pointers, with the
 * root as its only top-level row. TreeListener callbacks become begin/end insert and remove pairs
 * and dataChanged. treeAboutToReset opens a reset and sets resetPending_. While the reset is
 * pending, the model reports no rows, and appends are folded into it silently. The next other
 * notification, or a zero-delay timer, calls flushReset, which ends the reset and emits
 * resetFinished. changing_ counts insert and remove pairs still open.
 */
#include "app/tree_item_model.h"

#include <QTimer>

#include "app/image_list.h"
#include "dialogs/widgets/qt_text.h"

namespace codelark::app {

TreeItemModel::TreeItemModel(TreeModel& tree, const ImageList& images, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), images_(images) {
    tree_.addListener(this);
}

TreeItemModel::~TreeItemModel() {
    tree_.removeListener(this);
}

// The pointer was stored by createIndex in index() or indexFor().
TreeNode* TreeItemModel::nodeOf(const QModelIndex& index) {
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex TreeItemModel::indexFor(const TreeNode* node) const {
    // While a reset is pending, the views have been told the model is empty, so no index is handed
    // out.
    if (node == nullptr || resetPending_) {
        return {};
    }
    return createIndex(node->row(), 0, const_cast<TreeNode*>(node));
}

QModelIndex TreeItemModel::indexForItem(int itemIndex) const {
    return indexFor(tree_.node(itemIndex));
}

int TreeItemModel::itemIndexOf(const QModelIndex& index) const {
    return index.isValid() ? tree_.indexOf(nodeOf(index)) : -1;
}

QModelIndex TreeItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || resetPending_) {
        return {};
    }
    if (!parent.isValid()) {
        // Only row 0 exists at the top, and only when there is a root.
        return (row == 0 && tree_.root() != nullptr)
                   ? createIndex(0, 0, const_cast<TreeNode*>(tree_.root()))
                   : QModelIndex();
    }
    const TreeNode* p = nodeOf(parent);
    // A row past the last child gives an invalid index.
    if (static_cast<std::size_t>(row) >= p->children.size()) {
        return {};
    }
    return createIndex(row, 0, p->children[static_cast<std::size_t>(row)].get());
}

QModelIndex TreeItemModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    return indexFor(nodeOf(child)->parent);
}

int TreeItemModel::rowCount(const QModelIndex& parent) const {
    if (resetPending_) {
        return 0;
    }
    if (!parent.isValid()) {
        return tree_.root() != nullptr ? 1 : 0;
    }
    if (parent.column() != 0) {
        return 0;
    }
    return static_cast<int>(nodeOf(parent)->children.size());
}

int TreeItemModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant TreeItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const TreeNode* node = nodeOf(index);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return dialogs::toQString(node->text);
        case Qt::DecorationRole:
            return images_.icon(node->image);
        default:
            return {};
    }
}

bool TreeItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The root, the only node without a parent, cannot be renamed.
    if (!index.isValid() || role != Qt::EditRole || nodeOf(index)->parent == nullptr) {
        return false;
    }
    const int item = itemIndexOf(index);
    const std::string text = dialogs::fromQString(value.toString());
    // An installed handler decides what the edit does. Either way the edit is reported as
    // accepted.
    if (labelEdited_) {
        labelEdited_(item, text);
    } else {
        tree_.setText(item, text);
    }
    return true;
}

Qt::ItemFlags TreeItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The root is never editable, even while editing is on.
    if (editingEnabled_ && nodeOf(index)->parent != nullptr) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

void TreeItemModel::flushReset() {
    if (resetPending_) {
        resetPending_ = false;
        endResetModel();
        emit resetFinished();
    }
}

void TreeItemModel::treeAboutToReset() {
    // A second about-to-reset during a pending one does not begin a second, unbalanced reset.
    if (!resetPending_) {
        beginResetModel();
        resetPending_ = true;
        // A reload always ends with notifications that end the reset; this is the safety net.
        QTimer::singleShot(0, this, [this] { flushReset(); });
    }
}

void TreeItemModel::treeReset() {
    // Ended by the next notification that is not an append, so a reload is one reset.
}

void TreeItemModel::itemAboutToBeInserted(const TreeNode* parent, int row) {
    // An append during a reset has no begin/end pair and leaves changing_ as it is.
    if (resetPending_) {
        return;
    }
    ++changing_;
    beginInsertRows(indexFor(parent), row, row);
}

void TreeItemModel::itemInserted(const TreeNode* /*node*/) {
    // This matches the early return in itemAboutToBeInserted, so no endInsertRows runs without its
    // begin.
    if (resetPending_) {
        return;
    }
    endInsertRows();
    --changing_;
}

void TreeItemModel::itemAboutToBeRemoved(const TreeNode* node) {
    // The pending reset is ended first, so the removal refers to rows the views already know.
    flushReset();
    ++changing_;
    const int row = node->row();
    beginRemoveRows(indexFor(node->parent), row, row);
}

void TreeItemModel::itemRemoved(const TreeNode* /*parent*/, int /*row*/) {
    endRemoveRows();
    --changing_;
}

void TreeItemModel::itemChanged(const TreeNode* node) {
    flushReset();
    // A null node gives an invalid index for dataChanged.
    const QModelIndex i = indexFor(node);
    emit dataChanged(i, i);
}

void TreeItemModel::itemExpanding(int /*itemIndex*/, bool /*expand*/) {
    // These notifications only end a pending reset.
    flushReset();
}

void TreeItemModel::itemExpandedChanged(const TreeNode* /*node*/) {
    flushReset();
}

void TreeItemModel::selectionChanged(int /*itemIndex*/) {
    flushReset();
}

void TreeItemModel::itemShown(int /*itemIndex*/) {
    flushReset();
}

}  // namespace codelark::app

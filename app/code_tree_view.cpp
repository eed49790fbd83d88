#include "app/code_tree_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "app/commands/key_map.h"
#include "app/tree_item_model.h"

namespace codelark::app {

int virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        constexpr int kNumpad0 = 0x60;
        const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
        return (keypad ? kNumpad0 : vk::k0) + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return vk::kA + (key - Qt::Key_A);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return vk::kF1 + (key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vk::kReturn;
        case Qt::Key_Delete:
            return vk::kDelete;
        case Qt::Key_Left:
            return vk::kLeft;
        case Qt::Key_Up:
            return vk::kUp;
        case Qt::Key_Right:
            return vk::kRight;
        case Qt::Key_Down:
            return vk::kDown;
        default:
            return 0;
    }
}

namespace {

ModifierState modifierStateOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    return {(mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
            (mods & Qt::AltModifier) != 0};
}

bool metaHeld(const QKeyEvent& event) {
    return (event.modifiers() & Qt::MetaModifier) != 0;
}

// The label editor would take Alt+0 as the character 0: a command key ends the edit with the
// name typed so far and then runs its command, as it does in the view itself.
class LabelEditDelegate final : public QStyledItemDelegate {
public:
    explicit LabelEditDelegate(CodeTreeView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (!metaHeld(key)) {
                if (const auto command =
                        labelEditKeyCommand(virtualKeyOf(key), modifierStateOf(key))) {
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                    CodeTreeView* view = view_;
                    const CommandId id = *command;
                    QMetaObject::invokeMethod(
                        view, [view, id] { emit view->commandRequested(id); },
                        Qt::QueuedConnection);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    CodeTreeView* view_;
};

}  // namespace

// Follows the TreeModel; a separate object so that its callbacks do not hide the view's own.
class CodeTreeView::Mirror final : public TreeListener {
public:
    explicit Mirror(CodeTreeView& view) : view_(view) {}

    void selectionChanged(int /*itemIndex*/) override { view_.showModelSelection(); }
    void itemExpandedChanged(const TreeNode* node) override {
        ++view_.syncing_;
        view_.setExpanded(view_.model_.indexFor(node), node->expanded);
        --view_.syncing_;
    }
    void itemShown(int itemIndex) override {
        const QModelIndex index = view_.model_.indexForItem(itemIndex);
        if (index.isValid()) {
            view_.scrollTo(index);
        }
    }
    // A tree view cannot open an item without children: when an open folder gets its first
    // child, the view has to be told again.
    void itemInserted(const TreeNode* node) override {
        const TreeNode* parent = node->parent;
        if (parent == nullptr || !parent->expanded || parent->children.size() != 1 ||
            view_.model_.isChanging()) {
            return;
        }
        ++view_.syncing_;
        view_.setExpanded(view_.model_.indexFor(parent), true);
        --view_.syncing_;
    }
    // The view moves its own current item when rows go; the model's selection counts.
    void itemRemoved(const TreeNode* /*parent*/, int /*row*/) override {
        view_.showModelSelection();
    }

private:
    CodeTreeView& view_;
};

CodeTreeView::CodeTreeView(TreeModel& tree, TreeItemModel& model, QWidget* parent)
    : QTreeView(parent), tree_(tree), model_(model), mirror_(std::make_unique<Mirror>(*this)) {
    setModel(&model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setExpandsOnDoubleClick(true);
    setIconSize(QSize(16, 16));
    setItemDelegate(new LabelEditDelegate(this));

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { viewSelectionChanged(); });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { viewExpansionChanged(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { viewExpansionChanged(index, false); });
    connect(&model_, &TreeItemModel::resetFinished, this, [this] {
        showModelExpansion();
        showModelSelection();
    });
    tree_.addListener(mirror_.get());
    showModelExpansion();
    showModelSelection();
}

CodeTreeView::~CodeTreeView() {
    tree_.removeListener(mirror_.get());
}

void CodeTreeView::setLabelEditingEnabled(bool enabled) {
    model_.setEditingEnabled(enabled);
    setEditTriggers(enabled
                        ? (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed)
                        : QAbstractItemView::NoEditTriggers);
}

void CodeTreeView::startLabelEdit(int itemIndex) {
    const QModelIndex index = model_.indexForItem(itemIndex);
    if (!index.isValid()) {
        return;
    }
    // A click on the selected row arms the view's own label edit of its current item, opened a
    // double-click time later. Until then it refuses this edit, the name typed meanwhile goes
    // to the view's type-ahead search (which selects the first node whose name starts with it)
    // and the armed edit then opens on whatever is current. A change of the current item
    // disarms it: the item edited here is made current first.
    if (currentIndex() != index) {
        ++syncing_;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        --syncing_;
    }
    scrollTo(index);
    edit(index);
}

void CodeTreeView::viewSelectionChanged() {
    if (syncing_ > 0 || model_.isChanging()) {
        return;
    }
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const int item = selected.isEmpty() ? -1 : model_.itemIndexOf(selected.first());
    if (item != tree_.selected()) {
        tree_.select(item);
    }
}

void CodeTreeView::viewExpansionChanged(const QModelIndex& index, bool expanded) {
    if (syncing_ > 0 || model_.isChanging()) {
        return;
    }
    tree_.setExpanded(model_.itemIndexOf(index), expanded);
}

void CodeTreeView::showModelSelection() {
    if (model_.isChanging()) {
        return;
    }
    ++syncing_;
    const QModelIndex index = model_.indexForItem(tree_.selected());
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clear();
    }
    --syncing_;
}

void CodeTreeView::showModelExpansion() {
    if (model_.isChanging()) {
        return;
    }
    ++syncing_;
    const int count = tree_.count();
    for (int i = 0; i < count; ++i) {
        const TreeNode* node = tree_.node(i);
        if (node->expanded && !node->children.empty()) {
            setExpanded(model_.indexFor(node), true);
        }
    }
    --syncing_;
}

void CodeTreeView::keyPressEvent(QKeyEvent* event) {
    if (!metaHeld(*event)) {
        if (const auto command = treeKeyCommand(virtualKeyOf(*event), modifierStateOf(*event))) {
            // The view's own handling of the same key would move the selection a second step
            // (Shift+Up would select the item above the node that just moved).
            event->accept();
            emit commandRequested(*command);
            return;
        }
    }
    // A tree control copies nothing by itself; Ctrl+C belongs to the clip area.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CodeTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        emit menuRequested(event->globalPosition().toPoint());
    }
}

void CodeTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    const bool onItem = indexAt(event->position().toPoint()).isValid();
    if (onItem && event->button() == Qt::LeftButton) {
        emit itemDoubleClicked();
    }
    QTreeView::mouseDoubleClickEvent(event);
}

}  // namespace codelark::app

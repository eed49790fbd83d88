/*
 * Keeps a QListWidget in step with a ClipArea and turns user input into clip list commands. As the
 * clip area's listener, the adapter mirrors appended and removed entries row by row and copies the
 * area's selection into the view as ranges. The view's own selection changes flow back through
 * viewSelectionChanged. The syncing_ flag keeps the adapter's own edits of the view from echoing
 * back into the clip area. An event filter catches keys and the right-button release and hands the
 * resulting commands to the caller's handler.
 */
#include "clipboard/widgets/clip_list_adapter.h"

#include <QAction>
#include <QItemSelection>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include "text/gb_text.h"

namespace codelark::clipboard {

namespace {

QString toQString(const std::string& gb) {
    return QString::fromStdU16String(text::toUtf16(gb));
}

}  // namespace

std::optional<ClipListCommand> clipListCommandForKey(const QKeyEvent& event) {
    // With any of these modifiers held the key maps to nothing, so the event filter lets a key
    // such as Ctrl+C pass to the list.
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        return std::nullopt;
    }
    // The digits of the numeric keypad are other keys.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
        case Qt::Key_0:
            return keypad ? std::nullopt : std::optional(ClipListCommand::Copy);
        case Qt::Key_C:
            return ClipListCommand::Copy;
        case Qt::Key_Delete:
            return ClipListCommand::Remove;
        // Both Enter keys clear. Confirmation is asked by the clip area command, not here.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ClipListCommand::Clear;
        case Qt::Key_1:
            return keypad ? std::nullopt : std::optional(ClipListCommand::SelectAll);
        case Qt::Key_2:
            return keypad ? std::nullopt : std::optional(ClipListCommand::SelectNone);
        case Qt::Key_3:
            return keypad ? std::nullopt : std::optional(ClipListCommand::Invert);
        default:
            return std::nullopt;
    }
}

ClipListAdapter::ClipListAdapter(QListWidget* list, ClipArea& clips, CommandHandler handler,
                                 QObject* parent)
    : QObject(parent), list_(list), clips_(clips), handler_(std::move(handler)) {
    // A click toggles an entry, as in a multiple-selection list box.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    // One-line labels in one font: the view need not measure every entry.
    list_->setUniformItemSizes(true);
    // Keys reach the list itself, but mouse events arrive at its viewport, so both are filtered.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    buildMenu();

    // The view is filled from the model's current entries and selection before the selection
    // signal is connected, so this first fill is not sent back.
    list_->clear();
    clips_.addListener(this);
    entriesAppended(0, clips_.size());
    selectionChanged();
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                viewSelectionChanged(selected, deselected);
            });
}

ClipListAdapter::~ClipListAdapter() {
    // Unregisters so that the clip area no longer calls this adapter once it is gone.
    clips_.removeListener(this);
}

void ClipListAdapter::buildMenu() {
    menu_ = new QMenu(list_);
    menu_->setTitle(toQString(clipMenuTitle()));
    for (const ClipMenuItem& item : clipMenuItems()) {
        if (!item.command) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(toQString(item.caption));
        const ClipListCommand command = *item.command;
        // Each action captures its own command by value.
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    }
}

void ClipListAdapter::run(ClipListCommand command) {
    if (handler_) {
        handler_(command);
    }
}

bool ClipListAdapter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        if (const auto command = clipListCommandForKey(*static_cast<QKeyEvent*>(event))) {
            run(*command);
            return true;  // the list's own type-ahead search would move the selection
        }
        return false;
    }
    if (watched == list_->viewport()) {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) {
            return false;
        }
        // The right button never changes the selection; its release opens the menu.
        if (type == QEvent::MouseButtonRelease) {
            // Opens at the cursor's screen position; popup returns without waiting for a choice.
            menu_->popup(mouse->globalPosition().toPoint());
        }
        // Right-button presses and double clicks are swallowed too, so the view never selects on
        // them.
        return true;
    }
    return false;
}

void ClipListAdapter::entriesAppended(int first, int count) {
    // Saving and restoring the flag keeps it set when this runs inside another step that is
    // syncing.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // One insertion for the whole run: adding a folder's descendants may bring many entries.
    QStringList texts;
    texts.reserve(count);
    for (int row = first; row < first + count; ++row) {
        texts.push_back(toQString(clips_.entry(row).text));
    }
    list_->insertItems(first, texts);
    for (int row = first; row < first + count; ++row) {
        // Each item keeps its entry's record number under Qt::UserRole.
        list_->item(row)->setData(Qt::UserRole, clips_.entry(row).recordNumber);
    }
    syncing_ = wasSyncing;
}

void ClipListAdapter::entriesRemoved(int first, int count) {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // When every row goes, the list is cleared at once instead of taking the items one by one.
    if (first == 0 && count == list_->count()) {
        list_->clear();
    } else {
        // With no selection left in the view, the selection model has no ranges to split per
        // removed row; the clip area reports the remaining flags after its last block.
        list_->clearSelection();
        // Rows are taken from last to first, so the rows still to be removed keep their indices.
        for (int row = first + count - 1; row >= first; --row) {
            delete list_->takeItem(row);
        }
    }
    syncing_ = wasSyncing;
}

void ClipListAdapter::selectionChanged() {
    QItemSelection selection;
    QAbstractItemModel* model = list_->model();
    // Collects each run of consecutive selected entries as one range. For example, flags selected,
    // selected, unselected, selected give the ranges 0–1 and 3–3.
    for (int row = 0; row < clips_.size();) {
        if (!clips_.isSelected(row)) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < clips_.size() && clips_.isSelected(row)) {
            ++row;
        }
        selection.select(model->index(first, 0), model->index(row - 1, 0));
    }
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // ClearAndSelect replaces the view's whole selection with the model's.
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    syncing_ = wasSyncing;
}

void ClipListAdapter::viewSelectionChanged(const QItemSelection& selected,
                                           const QItemSelection& deselected) {
    if (syncing_) {
        return;
    }
    for (const QModelIndex& index : deselected.indexes()) {
        // Deselected rows are applied before selected ones, and each row is handed to the clip
        // area singly.
        clips_.setSelected(index.row(), false, false);
    }
    for (const QModelIndex& index : selected.indexes()) {
        clips_.setSelected(index.row(), true, false);
    }
}

}  // namespace codelark::clipboard

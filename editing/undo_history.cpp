#include "editing/undo_history.h"

#include <utility>

#include "text/gb_literal.h"

namespace codelark::editing {

UndoHistory::UndoHistory(CommandContext& ws, int maxSteps, std::size_t maxSavedBytes)
    : ws_(ws), maxSteps_(maxSteps < 1 ? 1 : maxSteps), maxSavedBytes_(maxSavedBytes) {
    ws_.tree().addListener(this);
    ws_.store().addObserver(this);
}

UndoHistory::~UndoHistory() {
    ws_.store().removeObserver(this);
    ws_.tree().removeListener(this);
}

// --- Steps -------------------------------------------------------------------------------------

UndoHistory::Step::Step(UndoHistory& history, std::string name)
    : history_(history), active_(!history.recording_ && !history.replaying_) {
    if (!active_) {
        return;
    }
    history_.recording_ = true;
    history_.recordingEntry_ = Entry{};
    history_.recordingEntry_.name = std::move(name);
    history_.recordingEntry_.selectionBefore = history_.ws_.tree().selected();
}

UndoHistory::Step::~Step() {
    if (!active_) {
        return;
    }
    history_.recording_ = false;
    Entry entry = std::move(history_.recordingEntry_);
    history_.recordingEntry_ = Entry{};
    if (entry.journal.empty()) {
        return;
    }
    entry.selectionAfter = history_.ws_.tree().selected();
    entry.journal.recount();
    history_.keep(std::move(entry));
}

void UndoHistory::keep(Entry entry) {
    undone_.clear();
    done_.push_back(std::move(entry));
    while (static_cast<int>(done_.size()) > maxSteps_) {
        done_.pop_front();
    }
    while (done_.size() > 1 && savedBytes() > maxSavedBytes_) {
        done_.pop_front();
    }
}

std::size_t UndoHistory::savedBytes() const {
    std::size_t bytes = 0;
    for (const auto* steps : {&done_, &undone_}) {
        for (const Entry& entry : *steps) {
            bytes += entry.journal.savedBytes();
        }
    }
    return bytes;
}

void UndoHistory::clear() {
    done_.clear();
    undone_.clear();
}

std::string UndoHistory::undoCaption() const {
    return done_.empty() ? GB("撤销") : GB("撤销 ") + done_.back().name;
}

std::string UndoHistory::redoCaption() const {
    return undone_.empty() ? GB("重做") : GB("重做 ") + undone_.back().name;
}

// --- Undo and redo -----------------------------------------------------------------------------

bool UndoHistory::undo() {
    if (recording_ || replaying_) {
        return false;
    }
    if (done_.empty()) {
        ws_.status.showMessage(GB("没有可撤销的操作。"));
        return false;
    }
    Entry entry = std::move(done_.back());
    done_.pop_back();
    if (!replay(entry, true)) {
        return false;
    }
    ws_.status.showMessage(GB("已撤销 ") + entry.name);
    undone_.push_back(std::move(entry));
    return true;
}

bool UndoHistory::redo() {
    if (recording_ || replaying_) {
        return false;
    }
    if (undone_.empty()) {
        ws_.status.showMessage(GB("没有可重做的操作。"));
        return false;
    }
    Entry entry = std::move(undone_.back());
    undone_.pop_back();
    if (!replay(entry, false)) {
        return false;
    }
    ws_.status.showMessage(GB("已重做 ") + entry.name);
    done_.push_back(std::move(entry));
    return true;
}

bool UndoHistory::replay(Entry& entry, bool back) {
    TreeModel& tree = ws_.tree();
    bool ok = true;
    {
        // One commit for the write-back, the replay and the links that follow the tree.
        CodeLibrary::Command command(ws_.library);
        // Clearing the selection writes pending typing back, and with nothing shown no
        // selection change during the replay writes the text view anywhere. Typing into code
        // that the replay writes anyway is not written: the step then keeps the code that it
        // wrote, which a redo (or an undo again) is to bring back.
        const int shown = ws_.display.shownRecord();
        if (shown > 0 && entry.journal.writesField(shown, kFieldCode)) {
            ws_.display.skipNextWriteBack();
        }
        tree.select(-1);
        replaying_ = true;
        ok = back ? entry.journal.undo(tree, ws_.store()) : entry.journal.redo(tree, ws_.store());
        replaying_ = false;
        if (ok && entry.journal.changesShape()) {
            ws_.library.syncParentLinks(kParentPositionsPerPass);
        }
        if (ok) {
            // The display shows the selected node's stored code afresh.
            tree.select(back ? entry.selectionBefore : entry.selectionAfter);
        }
    }
    if (ok && ws_.store().hasWriteFailure()) {
        // The commit failed (a full disk): the files hold the state before the replay, while the
        // step now holds what it swapped out of the tree. It no longer fits either way. The
        // failure itself is reported, and the screen rebuilt, by whoever settles store faults.
        clear();
        return false;
    }
    if (!ok) {
        // The tree had changed behind the history's back: show what the records hold.
        clear();
        ws_.library.loadTree();
        ws_.status.showMessage(GB("无法撤销或重做：节点树已改变，撤销记录已清空。"));
    }
    return ok;
}

// --- What commands change ----------------------------------------------------------------------

void UndoHistory::unrecordedChange() {
    if (!replaying_) {
        clear();
    }
}

void UndoHistory::itemInserted(const TreeNode* node) {
    if (recordingNow()) {
        recordingEntry_.journal.itemInserted(*node);
    } else if (node->parent != nullptr) {
        unrecordedChange();
    }
}

void UndoHistory::itemAboutToBeRemoved(const TreeNode* node) {
    if (recordingNow()) {
        recordingEntry_.journal.itemAboutToBeRemoved(*node, ws_.store());
    } else {
        unrecordedChange();
    }
}

void UndoHistory::itemAboutToChange(const TreeNode* node) {
    if (recordingNow()) {
        recordingEntry_.journal.itemAboutToChange(*node);
    } else {
        unrecordedChange();
    }
}

void UndoHistory::itemExpandedChanged(const TreeNode* node) {
    // Folders opened or closed by the user are no step, and change no item's place.
    if (recordingNow()) {
        recordingEntry_.journal.itemExpandedChanged(*node);
    }
}

void UndoHistory::fieldAboutToChange(int record, int field) {
    // "上级" and "展开" follow the tree; the text view's write-back is typing.
    if (!recordingNow() || field == kFieldParent || field == kFieldExpanded ||
        (field == kFieldCode && ws_.display.isWritingBack())) {
        return;
    }
    recordingEntry_.journal.fieldAboutToChange(ws_.store(), record, field);
}

void UndoHistory::recordAdded(int record) {
    if (recordingNow()) {
        recordingEntry_.journal.recordMarked(record, false);
    }
}

void UndoHistory::recordMarked(int record, bool marked) {
    if (recordingNow()) {
        recordingEntry_.journal.recordMarked(record, marked);
    }
}

}  // namespace codelark::editing

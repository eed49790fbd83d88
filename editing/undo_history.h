#pragma once
// The way back through the tree commands of this run: each command that changed the library is
// one step, which undo takes back and redo makes again, each as one commit of its own. A step
// holds what its command changed (see UndoJournal) and the selection before and after it.
//
// A command joins the history by running inside a Step. What happens outside steps is not
// recorded: the text view's write-backs (typing is the text view's own to undo), folders opened
// or closed by the user, and the "上级" positions, which always follow the tree. A change to the
// tree's shape outside a step, or a reload of the tree, ends the history, since its steps no
// longer fit the tree.

#include <cstddef>
#include <deque>
#include <string>

#include "display/command_context.h"
#include "editing/undo_journal.h"

namespace codelark::editing {

class UndoHistory final : private TreeListener, private RecordObserver {
public:
    static constexpr int kDefaultMaxSteps = 100;
    /// Texts held by all steps together; beyond it the oldest steps go, never the newest.
    static constexpr std::size_t kDefaultMaxSavedBytes = std::size_t{64} * 1024 * 1024;

    explicit UndoHistory(CommandContext& ws, int maxSteps = kDefaultMaxSteps,
                         std::size_t maxSavedBytes = kDefaultMaxSavedBytes);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    /// Records what a command changes as one step named `name` (GB18030, "删除节点"). A step
    /// inside a step adds to the outer one; a step that changed nothing is not kept.
    class Step final {
    public:
        Step(UndoHistory& history, std::string name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        UndoHistory& history_;
        bool active_;
    };

    /// The commands: take back the newest step, or make the last one taken back again. The
    /// text view's pending typing is written back first; afterwards the selection is the one
    /// the user had before (after) the step, the text view shows the stored code, and the
    /// status bar says what was done. False when there was nothing to do.
    bool undo();
    bool redo();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    int undoCount() const { return static_cast<int>(done_.size()); }
    int redoCount() const { return static_cast<int>(undone_.size()); }
    /// The popup menu's captions: "撤销 删除节点", or "撤销" when there is nothing to undo.
    std::string undoCaption() const;
    std::string redoCaption() const;
    /// Bytes of texts that all steps hold.
    std::size_t savedBytes() const;

    /// Forgets every step.
    void clear();

private:
    struct Entry {
        std::string name;
        int selectionBefore = -1;
        int selectionAfter = -1;
        UndoJournal journal;
    };

    bool replay(Entry& entry, bool back);
    void keep(Entry entry);
    /// A change the history did not record: its steps no longer fit the tree.
    void unrecordedChange();
    bool recordingNow() const { return recording_ && !replaying_; }

    // TreeListener
    void treeAboutToReset() override { clear(); }
    void itemInserted(const TreeNode* node) override;
    void itemAboutToBeRemoved(const TreeNode* node) override;
    void itemAboutToChange(const TreeNode* node) override;
    void itemExpandedChanged(const TreeNode* node) override;
    // RecordObserver
    void fieldAboutToChange(int record, int field) override;
    void recordAdded(int record) override;
    void recordMarked(int record, bool marked) override;

    CommandContext& ws_;
    int maxSteps_;
    std::size_t maxSavedBytes_;
    std::deque<Entry> done_;
    std::deque<Entry> undone_;
    Entry recordingEntry_;
    bool recording_ = false;
    bool replaying_ = false;
};

}  // namespace codelark::editing

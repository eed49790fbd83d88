#pragma once
// The clip area: an ordered list of entries that refer to nodes by record number, each selected
// or not, from which the selected nodes' code is copied in one piece. Entries keep the label the
// node had when it was added; the library never changes them. The list box mirrors the model
// through ClipAreaListener; the user's selection in the list box comes back via setSelected().

#include <string>
#include <vector>

namespace codelark::clipboard {

struct ClipEntry {
    std::string text;      // the node's tree label when it was added (GB18030)
    int recordNumber = 0;  // 0 for the root, which has no record
};

/// Observers of the clip area (the list box). Rows are 0-based.
class ClipAreaListener {
public:
    virtual ~ClipAreaListener() = default;

    /// `count` entries were appended at the end, starting at `first`.
    virtual void entriesAppended(int /*first*/, int /*count*/) {}
    /// The entries [first, first + count) of the view were removed. The model already holds the
    /// result; several blocks arrive last block first, so each call's rows are still valid in
    /// the view, and a selectionChanged() follows the last block. The view may drop its
    /// selection meanwhile.
    virtual void entriesRemoved(int /*first*/, int /*count*/) {}
    /// The selection of some entries changed; re-read every entry's flag.
    virtual void selectionChanged() {}
};

enum class ClipSelection { All, None, Invert };

class ClipArea final {
public:
    ClipArea() = default;
    ClipArea(const ClipArea&) = delete;
    ClipArea& operator=(const ClipArea&) = delete;

    void addListener(ClipAreaListener* listener);
    void removeListener(ClipAreaListener* listener);

    int size() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    /// The entry at `row`; the row must be valid.
    const ClipEntry& entry(int row) const;
    bool isSelected(int row) const;

    /// Appends unselected entries and notifies once.
    void append(const ClipEntry& entry);
    void append(std::vector<ClipEntry> entries);

    /// Sets one entry's flag (out-of-range rows are ignored). Notifies only when `notify` is set:
    /// the list box reports the user's clicks with notify off, as it already shows them.
    void setSelected(int row, bool selected, bool notify = true);
    /// Sets every entry's flag as `mode` says.
    void select(ClipSelection mode);

    /// Removes the selected entries, keeping the order of the rest.
    void removeSelected();
    void clear();

private:
    struct Item {
        ClipEntry entry;
        bool selected = false;
    };
    void notifyRemoved(int first, int count);

    std::vector<Item> entries_;
    std::vector<ClipAreaListener*> listeners_;
};

}  // namespace codelark::clipboard

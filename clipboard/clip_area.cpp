/*
 * Keeps the clip entries in one vector, each with its selected flag, and tells the registered
 * listeners about every change. The vector is always changed first and the listeners are told
 * afterwards, so a listener that reads size(), entry() or isSelected() during a notice sees the
 * new state. Appends send one notice per call. Removals send one notice per contiguous block,
 * followed by a selection notice.
 */
#include "clipboard/clip_area.h"

#include <algorithm>
#include <utility>

namespace codelark::clipboard {

void ClipArea::addListener(ClipAreaListener* listener) {
    // A listener already in the list is not added again, so it receives each notice only once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void ClipArea::removeListener(ClipAreaListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

const ClipEntry& ClipArea::entry(int row) const {
    // at() throws std::out_of_range on a bad row, whereas isSelected() returns false for one.
    return entries_.at(static_cast<std::size_t>(row)).entry;
}

bool ClipArea::isSelected(int row) const {
    if (row < 0 || row >= size()) {
        return false;
    }
    return entries_[static_cast<std::size_t>(row)].selected;
}

void ClipArea::append(const ClipEntry& entry) {
    append(std::vector<ClipEntry>{entry});
}

// The entries are taken by value and moved in. Appending 2 entries to a list of 3 sends
// entriesAppended(3, 2). An empty vector sends nothing.
void ClipArea::append(std::vector<ClipEntry> entries) {
    if (entries.empty()) {
        return;
    }
    const int first = size();
    entries_.reserve(entries_.size() + entries.size());
    for (ClipEntry& e : entries) {
        entries_.push_back({std::move(e), false});
    }
    const int count = size() - first;
    for (ClipAreaListener* l : listeners_) {
        l->entriesAppended(first, count);
    }
}

void ClipArea::setSelected(int row, bool selected, bool notify) {
    if (row < 0 || row >= size()) {
        return;
    }
    Item& item = entries_[static_cast<std::size_t>(row)];
    // Setting a flag to the value it already has sends no notice, even when notify is true.
    if (item.selected == selected) {
        return;
    }
    item.selected = selected;
    if (notify) {
        for (ClipAreaListener* l : listeners_) {
            l->selectionChanged();
        }
    }
}

// Unlike setSelected(), this always notifies, even when no flag changed or the list is empty.
void ClipArea::select(ClipSelection mode) {
    for (Item& item : entries_) {
        switch (mode) {
            case ClipSelection::All:
                item.selected = true;
                break;
            case ClipSelection::None:
                item.selected = false;
                break;
            case ClipSelection::Invert:
                item.selected = !item.selected;
                break;
        }
    }
    for (ClipAreaListener* l : listeners_) {
        l->selectionChanged();
    }
}

void ClipArea::removeSelected() {
    // Blocks of selected rows, found before compacting so that the view can drop them in place.
    std::vector<std::pair<int, int>> blocks;
    // For the flags [no, yes, yes, no, yes], this finds the blocks (1, 2) and (4, 1). The notices
    // then go out as (4, 1) first and (1, 2) second, so the rows of the earlier block are still
    // valid in the view.
    for (int row = 0; row < size();) {
        if (!entries_[static_cast<std::size_t>(row)].selected) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < size() && entries_[static_cast<std::size_t>(row)].selected) {
            ++row;
        }
        blocks.emplace_back(first, row - first);
    }
    if (blocks.empty()) {
        return;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Item& item) { return item.selected; }),
                   entries_.end());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        notifyRemoved(it->first, it->second);
    }
    for (ClipAreaListener* l : listeners_) {
        l->selectionChanged();
    }
}

// Sends one removal notice covering every row and no selectionChanged().
void ClipArea::clear() {
    const int count = size();
    if (count == 0) {
        return;
    }
    entries_.clear();
    notifyRemoved(0, count);
}

void ClipArea::notifyRemoved(int first, int count) {
    for (ClipAreaListener* l : listeners_) {
        l->entriesRemoved(first, count);
    }
}

}  // namespace codelark::clipboard

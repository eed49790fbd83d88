#pragma once
// What the node display remembers between selection changes, shared with the commands that
// must steer it (deleting nodes suppresses the next write-back).

namespace codelark {

struct DisplayState {
    /// Record number of the node whose code the text view holds; 0 for none (root, start).
    int shownRecord = 0;
    /// When set, the next selection change writes nothing back; every selection change clears it.
    bool suppressWriteBack = false;
};

}  // namespace codelark

#pragma once
// What the node display remembers between selection changes, shared with the commands that
// must steer it (deleting nodes suppresses the next write-back).

namespace codelark {

struct DisplayState {
    /// Record number of the node whose code the text view holds; 0 for none (root, start).
    int shownRecord = 0;
    /// When set, the next selection change writes nothing back; every selection change clears it.
    bool suppressWriteBack = false;
    /// Set while the display writes the text view back: typing is the text view's own to undo,
    /// so the tree's undo history leaves such writes out.
    bool writingBack = false;
};

/// Marks a write-back of the text view for as long as it lives.
class WriteBackScope final {
public:
    explicit WriteBackScope(DisplayState& display) : display_(display), was_(display.writingBack) {
        display_.writingBack = true;
    }
    ~WriteBackScope() { display_.writingBack = was_; }
    WriteBackScope(const WriteBackScope&) = delete;
    WriteBackScope& operator=(const WriteBackScope&) = delete;

private:
    DisplayState& display_;
    bool was_;
};

}  // namespace codelark

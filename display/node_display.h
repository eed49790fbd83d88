#pragma once
// Shows the selected tree item: its code in the text view and on the page, its icon, name,
// remark and descendant count in the status bar. Before it shows another item it writes the text
// view back into the record of the node it was showing, addressed by record number so that the
// text lands in the right record even after the tree changed shape. The commands steer it only
// through its calls; the window only tells it that the user typed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display/page_publisher.h"
#include "library/code_library.h"
#include "library/status_bar.h"
#include "library/tree_model.h"
#include "library/user_interface.h"

namespace codelark::display {

class NodeDisplay final : public TreeListener {
public:
    /// `page`, when given, receives every text the view shows or the user types.
    NodeDisplay(CodeLibrary& library, UserInterface& ui, StatusBar& status,
                std::string aboutText = {}, std::unique_ptr<PagePublisher> page = nullptr);
    ~NodeDisplay() override;
    NodeDisplay(const NodeDisplay&) = delete;
    NodeDisplay& operator=(const NodeDisplay&) = delete;

    /// The display for selection `s` (0 the root, -1 nothing selected).
    void onSelectionChanged(int s);
    void fitStatusParts() { status_.fitParts(); }
    /// Runs after each selection has been shown, with the selection (the window keeps it).
    void setSelectionShownHandler(std::function<void(int)> handler) {
        selectionShown_ = std::move(handler);
    }

    // --- The write-back ---------------------------------------------------------------------
    /// Writes the text view into the record of the node it was loaded from, unless the next
    /// write-back is to be skipped or nothing is shown (the root, no selection).
    void writeBack();
    /// The next selection change writes nothing back (the shown node is being deleted); every
    /// selection change ends it.
    void skipNextWriteBack() { skipWriteBack_ = true; }
    /// Takes a skipNextWriteBack back.
    void keepNextWriteBack() { skipWriteBack_ = false; }
    bool skipsNextWriteBack() const { return skipWriteBack_; }
    /// Whether the text view is being written back right now: typing is the text view's own to
    /// undo, so the tree's undo history leaves such writes out.
    bool isWritingBack() const { return writingBack_ > 0; }
    /// Record number of the node whose code the text view holds; 0 for none (root, start).
    int shownRecord() const { return shownRecord_; }
    /// The store under the text view is being replaced or reloaded: what the view holds belongs
    /// to no record any more and is never written back.
    void forgetShownNode();

    // --- Changes that are no selection change -----------------------------------------------
    /// The shown node's record takes `code` at once, as a change of its own that can be taken
    /// back, after its pending typing went in as a write-back; the view and the page show it.
    void replaceShownCode(std::string code);
    /// Nothing shown at all: an empty view and page, an empty status bar.
    void showNothing();

    // --- Typing and autosave ----------------------------------------------------------------
    /// The user changed the text view: the page follows it, and the typing waits to be stored.
    void userTyped();
    /// Stores the typing since the node was shown or last stored, as a selection change would;
    /// called once typing has paused, so that a crash loses little.
    void storeTyping();

    // --- The page ---------------------------------------------------------------------------
    /// Renders the text view into the page file; false when the file was not written (or there
    /// is no page). A long text's page is made in the background.
    bool publishPage();
    /// The page file's maker; nullptr when the display has no page.
    PagePublisher* page() { return page_.get(); }
    /// Runs its argument once the window has painted what it was just given. Without one, a
    /// long node's page is asked for at once.
    using PaintWaiter = std::function<void(std::function<void()>)>;
    void setPaintWaiter(PaintWaiter waiter) { paintWaiter_ = std::move(waiter); }
    /// Deletes the page file (at close), after any page still being made; no page follows.
    void removePage();

    const std::string& aboutText() const { return aboutText_; }
    /// The note in status part 1 while the root is selected (GB18030).
    static const std::string& rootNote();

private:
    enum class PageTiming { Now, AfterPaint };
    void showCode(std::string code, PageTiming timing);
    void followWithPage(PageTiming timing);
    void selectionChanged(int itemIndex) override { onSelectionChanged(itemIndex); }
    // A reloaded tree belongs to other records (after a restore, or once the library was
    // emptied): nothing is shown any more.
    void treeAboutToReset() override { shownRecord_ = 0; }
    void writeShownRecord(std::string_view code);

    CodeLibrary& library_;
    UserInterface& ui_;
    StatusBar& status_;
    std::string aboutText_;
    std::unique_ptr<PagePublisher> page_;
    std::function<void(int)> selectionShown_;
    PaintWaiter paintWaiter_;
    bool pagePending_ = false;  // a long node's page waits for the view's first paint
    bool pageRemoved_ = false;
    int shownRecord_ = 0;
    bool skipWriteBack_ = false;
    bool typed_ = false;
    int writingBack_ = 0;
};

}  // namespace codelark::display

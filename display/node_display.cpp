/*
 * Keeps the text view, the page file and the status bar in step with the tree's selection, and
 * writes the view's text back into the record it was loaded from. onSelectionChanged writes the
 * old text back first, then loads the new node's code and remark. showCode fills the view and
 * hands over to followWithPage, which publishes the page at once or after the next paint.
 * shownRecord_, skipWriteBack_ and typed_ decide where and whether text is stored; forgetShownNode
 * clears all three.
 */
#include "display/node_display.h"

#include <utility>

#include "display/store_faults.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::display {

NodeDisplay::NodeDisplay(CodeLibrary& library, UserInterface& ui, StatusBar& status,
                         std::string aboutText, std::unique_ptr<PagePublisher> page)
    : library_(library),
      ui_(ui),
      status_(status),
      aboutText_(std::move(aboutText)),
      page_(std::move(page)) {}

NodeDisplay::~NodeDisplay() = default;

const std::string& NodeDisplay::rootNote() {
    return GB("这是一个顶级父节点，其他所有节点均建立在其下。");
}

// A shownRecord_ outside 1..recordCount writes nothing: 7 while the store holds 5 records, for
// example. The counter is raised only around the write, so isWritingBack is true just during it.
void NodeDisplay::writeShownRecord(std::string_view code) {
    RecordStore& store = library_.store();
    if (shownRecord_ >= 1 && shownRecord_ <= store.recordCount()) {
        ++writingBack_;
        store.writeText(shownRecord_, kFieldCode, code);
        --writingBack_;
    }
}

void NodeDisplay::writeBack() {
    // When skipped, typed_ stays set. The skip flag itself is cleared by onSelectionChanged, not
    // here.
    if (shownRecord_ == 0 || skipWriteBack_) {
        return;
    }
    writeShownRecord(ui_.codeText());
    typed_ = false;
}

void NodeDisplay::forgetShownNode() {
    shownRecord_ = 0;
    skipWriteBack_ = false;
    typed_ = false;
}

void NodeDisplay::showCode(std::string code, PageTiming timing) {
    // A long node's page is made in the background anyway; handing its text over (a copy)
    // waits until the view has painted its first screen.
    const bool longText = code.size() > PagePublisher::kBackgroundBytes;
    // longText is measured first, because code may no longer hold the text after the move.
    ui_.setCodeText(std::move(code));
    typed_ = false;
    followWithPage(longText ? timing : PageTiming::Now);
}

void NodeDisplay::followWithPage(PageTiming timing) {
    // The page waits only when a paint is asked for and a waiter is set. Otherwise it is published
    // now, and that also cancels any callback still pending.
    pagePending_ = timing == PageTiming::AfterPaint && paintWaiter_;
    if (!pagePending_) {
        publishPage();
        return;
    }
    paintWaiter_([this] {
        // A later showCode or removePage clears pagePending_, so a stale callback finds false and
        // publishes nothing.
        if (std::exchange(pagePending_, false)) {
            publishPage();
        }
    });
}

void NodeDisplay::replaceShownCode(std::string code) {
    if (shownRecord_ > 0) {
        // The typing goes in through writeShownRecord, so it counts as a write-back. The new code
        // is written directly, so it stays in the undo history. With no shown record, only the
        // view changes.
        CodeLibrary::Command command(library_);
        writeShownRecord(ui_.codeText());
        library_.store().writeText(shownRecord_, kFieldCode, code);
    }
    showCode(std::move(code), PageTiming::Now);
}

// Status parts 0 to 2 are cleared, and icon -1 shows none, as for no selection.
void NodeDisplay::showNothing() {
    showCode({}, PageTiming::Now);
    for (int part = 0; part < 3; ++part) {
        status_.setText(part, {});
    }
    status_.setIcon(-1);
    status_.fitParts();
}

void NodeDisplay::userTyped() {
    typed_ = true;
    // The page follows every keystroke; the publisher itself sends a long text to the background.
    followWithPage(PageTiming::Now);
}

void NodeDisplay::storeTyping() {
    // Nothing typed since the last show or store means nothing to store; writeBack clears typed_
    // again.
    if (!typed_) {
        return;
    }
    CodeLibrary::Command command(library_);
    writeBack();
}

bool NodeDisplay::publishPage() {
    // The page view hears of it when the page is in the file.
    return page_ && !pageRemoved_ && page_->publish(ui_.codeText());
}

void NodeDisplay::removePage() {
    pageRemoved_ = true;
    pagePending_ = false;
    if (page_) {
        page_->removeFile();
    }
}

// The old text is written back before the new code replaces it in the view. For example, s = 3
// with tree.value(3) = 12 reads record 12. Any s of -1 or beyond the count gives no icon and an
// empty name.
void NodeDisplay::onSelectionChanged(int s) {
    TreeModel& tree = library_.tree();
    RecordStore& store = library_.store();
    const bool isItem = s >= 0 && s < tree.count();

    // Only the root's label cannot be edited.
    ui_.setLabelEditingEnabled(s != 0);
    status_.setIcon(isItem ? tree.image(s) : -1);
    status_.setText(0, isItem ? tree.text(s) : std::string());

    writeBack();

    std::string damageWarning;
    if (s > 0 && isItem) {
        const int record = tree.value(s);
        bool codeIntact = true;
        bool remarkIntact = true;
        // A checksum mismatch clears the flag, but the text is still shown.
        std::string code = store.readCheckedText(record, kFieldCode, codeIntact);
        const std::string remark = store.readCheckedText(record, kFieldRemark, remarkIntact);
        showCode(std::move(code), PageTiming::AfterPaint);
        shownRecord_ = record;
        status_.setText(1, remark);
        if (!codeIntact || !remarkIntact) {
            damageWarning = damagedTextWarning(tree.text(s), !codeIntact, !remarkIntact);
        }
    } else if (s == 0) {
        showCode(aboutText_, PageTiming::AfterPaint);
        shownRecord_ = 0;
        status_.setText(1, rootNote());
    } else {
        // Nothing selected: nothing is shown, so that nothing typed now can be stored anywhere.
        shownRecord_ = 0;
        showCode({}, PageTiming::Now);
        status_.setText(1, {});
    }

    // A damaged text takes the place of the count, where a command's message goes.
    status_.setText(2, damageWarning.empty()
                           ? GB("子节点数目：") + text::fromInteger(library_.descendantCount(s))
                           : damageWarning);
    status_.fitParts();
    // Cleared after the write-back it suppressed, so each skip covers one selection change.
    skipWriteBack_ = false;
    if (selectionShown_) {
        selectionShown_(s);
    }
    ui_.focusTree();
}

}  // namespace codelark::display

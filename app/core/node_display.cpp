/*
 * Implements NodeDisplay. onSelectionChanged first writes the text view back into the record that
 * was shown, then loads the new selection's code and remark, or the about text when the root is
 * selected. display_.shownRecord links the two steps. showing_ marks the times when the program
 * fills the view itself, as opposed to the user typing into it.
 */
#include "app/core/node_display.h"

#include <utility>

#include "library/settings_keys.h"
#include "library/store_faults.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::app {

NodeDisplay::NodeDisplay(CodeLibrary& library, UserInterface& ui, StatusBar& status,
                         DisplayState& display, SettingsFile& settings, std::string aboutText)
    : library_(library),
      ui_(ui),
      status_(status),
      display_(display),
      settings_(settings),
      aboutText_(std::move(aboutText)) {}

const std::string& NodeDisplay::rootNote() {
    return GB("这是一个顶级父节点，其他所有节点均建立在其下。");
}

void NodeDisplay::writeBack() {
    if (display_.shownRecord == 0 || display_.suppressWriteBack) {
        return;
    }
    RecordStore& store = library_.store();
    const std::string code = ui_.codeText();
    store.goTo(display_.shownRecord);
    // goTo may fail to reach the record; in that case nothing is written, so another record's code
    // is never overwritten.
    if (store.currentRecordNumber() == display_.shownRecord) {
        const WriteBackScope writingBack(display_);
        store.writeText(kFieldCode, code);
    }
}

void NodeDisplay::showCode(std::string code) {
    // A counter rather than a flag: if calls nest, isShowing() stays true until the outermost call
    // returns.
    ++showing_;
    ui_.setCodeText(std::move(code));
    --showing_;
}

void NodeDisplay::onSelectionChanged(int s) {
    TreeModel& tree = library_.tree();
    RecordStore& store = library_.store();
    // Index 0 is the root and still counts as an item. For -1, or an index past the end, the icon
    // is -1 and the name is empty.
    const bool isItem = s >= 0 && s < tree.count();

    // Only the root's label is locked; any other index, including -1, enables label editing.
    ui_.setLabelEditingEnabled(s != 0);
    status_.setIcon(isItem ? tree.image(s) : -1);
    status_.setText(0, isItem ? tree.text(s) : std::string());

    // This must run before the goTo and the fill below, which move the store's cursor and replace
    // the view's text.
    writeBack();

    std::string damageWarning;
    if (s > 0 && isItem) {
        const int record = tree.value(s);
        store.goTo(record);
        // Both flags start true, and readCheckedText clears a flag when that field is damaged.
        // Damage in either field puts the warning into status part 2.
        bool codeIntact = true;
        bool remarkIntact = true;
        std::string code = store.readCheckedText(kFieldCode, codeIntact);
        const std::string remark = store.readCheckedText(kFieldRemark, remarkIntact);
        showCode(std::move(code));
        display_.shownRecord = record;
        status_.setText(1, remark);
        if (!codeIntact || !remarkIntact) {
            damageWarning = damagedTextWarning(tree.text(s), !codeIntact, !remarkIntact);
        }
    } else if (s == 0) {
        showCode(aboutText_);
        display_.shownRecord = 0;
        status_.setText(1, rootNote());
    } else {
        // Nothing selected: nothing is shown, so that nothing typed now can be stored anywhere.
        display_.shownRecord = 0;
        showCode({});
        status_.setText(1, {});
    }

    // A damaged text takes the place of the count, where a command's message goes.
    status_.setText(2, damageWarning.empty()
                           ? GB("子节点数目：") + text::fromInteger(library_.descendantCount(s))
                           : damageWarning);
    status_.fitParts();
    // A delete's request to skip the write-back covers only this one selection change.
    display_.suppressWriteBack = false;
    // Saved so that restoreSelection selects the same item again at the next start.
    settings_.writeInteger(keys::treeSection(), keys::currentItem(), s);
    ui_.focusTree();
}

}  // namespace codelark::app

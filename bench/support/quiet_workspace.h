#pragma once
// The windows' part in the editing benchmarks: a user interface that answers every question
// with OK or Yes and ignores the rest, and the node display's write-back on a selection change.

#include <array>
#include <string>
#include <string_view>

#include "library/code_library.h"
#include "library/display_state.h"
#include "library/tree_model.h"
#include "library/user_interface.h"

namespace codelark::bench {

/// Answers every question with OK or Yes and ignores everything else.
class QuietUserInterface final : public UserInterface {
public:
    std::string code;
    Answer ask(std::string_view, MessageButtons buttons, MessageIcon) override {
        return buttons == MessageButtons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    void showMessage(std::string_view, MessageIcon) override {}
    void setStatusText(int, std::string_view) override {}
    void setStatusIcon(int) override {}
    void setStatusWidths(const std::array<int, 3>&) override {}
    std::string clipboard;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(std::string_view) override {}
    std::string codeText() override { return code; }
    void setCodeText(std::string text) override { code = std::move(text); }
    void setLabelEditingEnabled(bool) override {}
    void startLabelEdit(int) override {}
    void focusTree() override {}
    void setCurrentTab(int) override {}
    void setBusy(bool) override {}
};

/// The node display's work on a selection change: write the text view back, load the new code.
class WriteBackDisplay final : public TreeListener {
public:
    WriteBackDisplay(TreeModel& tree, RecordStore& store, UserInterface& ui, DisplayState& display)
        : tree_(tree), store_(store), ui_(ui), display_(display) {}
    void selectionChanged(int itemIndex) override {
        if (display_.shownRecord > 0 && !display_.suppressWriteBack) {
            store_.goTo(display_.shownRecord);
            const WriteBackScope writingBack(display_);
            store_.writeText(kFieldCode, ui_.codeText());
        }
        display_.shownRecord = itemIndex > 0 ? tree_.value(itemIndex) : 0;
        if (display_.shownRecord > 0) {
            store_.goTo(display_.shownRecord);
            ui_.setCodeText(store_.readText(kFieldCode));
        }
        display_.suppressWriteBack = false;
    }

private:
    TreeModel& tree_;
    RecordStore& store_;
    UserInterface& ui_;
    DisplayState& display_;
};

}  // namespace codelark::bench

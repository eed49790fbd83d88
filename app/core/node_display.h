#pragma once
// Shows the selected tree item: its code in the text view, its icon, name, remark and
// descendant count in the status bar. Before it shows another item it writes the text view back
// into the record of the node it was showing, addressed by record number so that the text lands
// in the right record even after the tree changed shape.

#include <string>

#include "library/code_library.h"
#include "library/display_state.h"
#include "library/settings_file.h"
#include "library/status_bar.h"
#include "library/tree_model.h"
#include "library/user_interface.h"

namespace codelark::app {

class NodeDisplay final : public TreeListener {
public:
    NodeDisplay(CodeLibrary& library, UserInterface& ui, StatusBar& status, DisplayState& display,
                SettingsFile& settings, std::string aboutText);
    NodeDisplay(const NodeDisplay&) = delete;
    NodeDisplay& operator=(const NodeDisplay&) = delete;

    /// The display for selection `s` (0 the root, -1 nothing selected).
    void onSelectionChanged(int s);
    void fitStatusParts() { status_.fitParts(); }
    /// Writes the text view into the record of the node it was loaded from, unless a delete
    /// asked for nothing to be written or nothing is shown (the root, no selection).
    void writeBack();
    /// Whether the text view is being filled with the selected node's code right now (its
    /// change is no edit of the user's).
    bool isShowing() const { return showing_ > 0; }

    const std::string& aboutText() const { return aboutText_; }

    /// The note in status part 1 while the root is selected (GB18030).
    static const std::string& rootNote();

private:
    void showCode(std::string code);
    void selectionChanged(int itemIndex) override { onSelectionChanged(itemIndex); }
    // A reloaded tree belongs to other records (after a restore, or once the library was
    // emptied): nothing is shown any more.
    void treeAboutToReset() override { display_.shownRecord = 0; }

    CodeLibrary& library_;
    UserInterface& ui_;
    StatusBar& status_;
    DisplayState& display_;
    SettingsFile& settings_;
    std::string aboutText_;
    int showing_ = 0;
};

}  // namespace codelark::app

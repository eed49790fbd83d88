#pragma once
// A small library on disk with a fake user interface, built from an outline (see
// tests/support/outline_tree.h), for the tests of the tree commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/command_context.h"
#include "library/code_library.h"
#include "library/node_kind.h"
#include "library/status_bar.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/library_fixture.h"
#include "tests/support/outline_tree.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {

inline const std::string& aboutText() {
    static const std::string about = "about";
    return about;
}

/// Every selection the tree announces, in order.
class SelectionLog final : public TreeListener {
public:
    std::vector<int> selections;
    void selectionChanged(int itemIndex) override { selections.push_back(itemIndex); }
};

/// Every item below the root with its level, name, kind, expanded state ('+') and its record's
/// code, in ItemIndex order.
inline std::vector<std::string> dump(const TreeModel& tree, RecordStore& store) {
    std::vector<std::string> lines;
    for (int i = 1; i < tree.count(); ++i) {
        lines.push_back(std::to_string(tree.level(i)) + " " + utf8(tree.text(i)) + " #" +
                        std::to_string(tree.image(i)) + (tree.isExpanded(i) ? "+ " : " ") +
                        utf8(store.readText(tree.value(i), kFieldCode)));
    }
    return lines;
}

// The library fixture with the node display following the selection, as in the main window.
class EditingFixture : public ::testing::Test, protected LibraryFixture {
protected:
    EditingFixture() : LibraryFixture(aboutText()) {
        tree.addListener(&display);
        tree.addListener(&selectionLog);
    }
    ~EditingFixture() override {
        tree.removeListener(&selectionLog);
        tree.removeListener(&display);
    }

    std::filesystem::path path() const { return edbPath(); }

    /// Adds the outline's nodes under the root (nothing selected afterwards).
    void build(const std::string& text) { buildOutline(library, text); }

    /// Empties the library, as between the cases of a table.
    void reset() {
        store.clearStore();
        library.loadTree();
        display.forgetShownNode();
        ui.code.clear();
        selectionLog.selections.clear();
    }

    /// ItemIndex of the item with this (UTF-8) name; "root" is 0; -1 when absent.
    int find(const std::string& name) const {
        if (name == "root") {
            return 0;
        }
        for (int i = 1; i < tree.count(); ++i) {
            if (utf8(tree.text(i)) == name) {
                return i;
            }
        }
        return -1;
    }
    void select(const std::string& name) { tree.select(name.empty() ? -1 : find(name)); }
    std::string selectedName() const {
        const int s = tree.selected();
        return s < 0 ? "" : s == 0 ? "root" : utf8(tree.text(s));
    }

    std::string recordField(int record, int field) { return store.readText(record, field); }
    std::string itemField(const std::string& name, int field) {
        return recordField(tree.value(find(name)), field);
    }

    /// The tree as a second program would load it from the committed files.
    std::vector<std::string> reloaded() {
        RecordStore store2;
        TreeModel tree2;
        CodeLibrary library2(store2, tree2);
        if (!library2.openReadOnly(path())) {
            return {"<cannot open>"};
        }
        return dump(tree2, store2);
    }
    std::vector<std::string> current() { return dump(tree, store); }

    SelectionLog selectionLog;
};

}  // namespace codelark::testing

#pragma once
// A small library on disk with a fake user interface, built from an outline, for the tests of
// the tree commands.
//
// Outline syntax: items separated by ',', children in '(' ')'. Names are ASCII: a name starting
// with 'P' is a program set, with another capital a folder, with a small letter a subroutine; "#k"
// after a name gives another kind, a '+' after that marks the item expanded. Each node's code is
// "<name> code".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/code_library.h"
#include "library/command_context.h"
#include "library/display_state.h"
#include "library/node_kind.h"
#include "library/status_bar.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/library_fixture.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {

inline const std::string& aboutText() {
    static const std::string about = "about";
    return about;
}

/// Stands in for the node display: on every selection change it writes the text view back into
/// the record it was loaded from (unless suppressed) and loads the newly selected node's code.
class TestDisplay final : public TreeListener {
public:
    TestDisplay(TreeModel& tree, RecordStore& store, UserInterface& ui, DisplayState& display)
        : tree_(tree), store_(store), ui_(ui), display_(display) {}

    std::vector<int> selections;  // every ItemIndex announced, in order

    void selectionChanged(int itemIndex) override {
        selections.push_back(itemIndex);
        if (display_.shownRecord > 0 && !display_.suppressWriteBack) {
            store_.goTo(display_.shownRecord);
            const WriteBackScope writingBack(display_);
            store_.writeText(kFieldCode, ui_.codeText());
        }
        if (itemIndex > 0) {
            display_.shownRecord = tree_.value(itemIndex);
            store_.goTo(display_.shownRecord);
            ui_.setCodeText(store_.readText(kFieldCode));
        } else {
            display_.shownRecord = 0;
            if (itemIndex == 0) {
                ui_.setCodeText(aboutText());
            }
        }
        display_.suppressWriteBack = false;
    }

private:
    TreeModel& tree_;
    RecordStore& store_;
    UserInterface& ui_;
    DisplayState& display_;
};

/// The kind an outline name stands for.
inline int impliedKind(const std::string& utf8Name) {
    for (int k = 0; k < kNodeKindCount; ++k) {
        if (gb(utf8Name) == defaultNodeName(k)) {
            return k;
        }
    }
    if (!utf8Name.empty() && utf8Name[0] == 'P') {
        return kProgramSet;
    }
    if (!utf8Name.empty() && utf8Name[0] >= 'A' && utf8Name[0] <= 'Z') {
        return kFolder;
    }
    return kSubroutine;
}

/// The tree as an outline (names in UTF-8); a kind other than the name's own is added as "#k",
/// and with `expansion` expanded items carry '+'.
inline std::string outline(const TreeModel& tree, bool expansion = false) {
    std::string out;
    const TreeNode* root = tree.root();
    if (root == nullptr) {
        return out;
    }
    struct Walker {
        bool expansion;
        std::string& out;
        void walk(const TreeNode& n) {
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                const TreeNode& c = *n.children[i];
                if (i > 0) {
                    out += ',';
                }
                const std::string name = utf8(c.text);
                out += name;
                if (c.image != impliedKind(name)) {
                    out += "#" + std::to_string(c.image);
                }
                if (expansion && c.expanded) {
                    out += '+';
                }
                if (!c.children.empty()) {
                    out += '(';
                    walk(c);
                    out += ')';
                }
            }
        }
    };
    Walker{expansion, out}.walk(*root);
    return out;
}

/// Every item below the root with its level, name, kind, expanded state ('+') and its record's
/// code, in ItemIndex order.
inline std::vector<std::string> dump(const TreeModel& tree, RecordStore& store) {
    std::vector<std::string> lines;
    for (int i = 1; i < tree.count(); ++i) {
        store.goTo(tree.value(i));
        lines.push_back(std::to_string(tree.level(i)) + " " + utf8(tree.text(i)) + " #" +
                        std::to_string(tree.image(i)) + (tree.isExpanded(i) ? "+ " : " ") +
                        utf8(store.readText(kFieldCode)));
    }
    return lines;
}

// The library fixture with a display that writes the edit box back as the main window does.
class EditingFixture : public ::testing::Test, protected LibraryFixture {
protected:
    EditingFixture() { tree.addListener(&shown); }
    ~EditingFixture() override { tree.removeListener(&shown); }

    std::filesystem::path path() const { return edbPath(); }

    /// Adds the outline's nodes under the root (nothing selected afterwards).
    void build(const std::string& text) {
        CodeLibrary::Command command(library);
        std::size_t pos = 0;
        std::vector<int> expand;
        parse(text, pos, 0, expand);
        for (int i : expand) {
            tree.setExpanded(i, true);
        }
    }

    /// Empties the library, as between the cases of a table.
    void reset() {
        store.clearStore();
        library.loadTree();
        display = DisplayState{};
        ui.code.clear();
        shown.selections.clear();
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

    std::string recordField(int record, int field) {
        store.goTo(record);
        return store.readText(field);
    }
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

    TestDisplay shown{tree, store, ui, display};

private:
    void parse(const std::string& text, std::size_t& pos, int parent, std::vector<int>& expand) {
        while (pos < text.size()) {
            std::string name;
            while (pos < text.size() && std::string("(),+#").find(text[pos]) == std::string::npos) {
                name += text[pos++];
            }
            int kind = impliedKind(name);
            if (pos + 1 < text.size() && text[pos] == '#') {
                kind = text[pos + 1] - '0';
                pos += 2;
            }
            const TreeNode* added = library.addNode(parent, gb(name), kind, gb(name + " code"));
            const int index = tree.indexOf(added);
            if (pos < text.size() && text[pos] == '+') {
                expand.push_back(index);
                ++pos;
            }
            if (pos < text.size() && text[pos] == '(') {
                ++pos;
                parse(text, pos, index, expand);
            }
            if (pos < text.size() && text[pos] == ')') {
                ++pos;
                return;
            }
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
            }
        }
    }
};

}  // namespace codelark::testing

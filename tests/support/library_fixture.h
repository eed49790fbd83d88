#pragma once
// A real library in a temporary folder with the fake windows around it, for the commands' tests.

#include <string>
#include <vector>

#include "display/command_context.h"
#include "library/code_library.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {

struct LibraryFixture {
    TempDir dir;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    FakeUserInterface ui;
    StatusBar status{ui};
    display::NodeDisplay display;
    CommandContext ws{library, ui, status, display};

    /// The display shows `aboutText` for the root; it follows the selection only once it is
    /// added to the tree's listeners.
    explicit LibraryFixture(std::string aboutText = {})
        : display(library, ui, status, std::move(aboutText)) {
        library.createLibrary(edbPath());
        library.openLibrary(edbPath());
    }

    std::filesystem::path edbPath() const { return dir / "Codelark.edb"; }

    /// Adds a node (UTF-8 name and code) as the last child of `parent`; returns its ItemIndex.
    int add(int parent, std::string_view name, int kind = 2, std::string_view code = {}) {
        CodeLibrary::Command command(library);
        return tree.indexOf(library.addNode(parent, gb(name), kind, gb(code)));
    }

    /// The texts of an item's children, as UTF-8.
    std::vector<std::string> childTexts(int itemIndex) const {
        std::vector<std::string> texts;
        const TreeNode* n = tree.node(itemIndex);
        for (const auto& child : n->children) {
            texts.push_back(utf8(child->text));
        }
        return texts;
    }

    /// A field of an item's record, as UTF-8.
    std::string field(int itemIndex, int fieldNumber) {
        return utf8(library.readItemField(itemIndex, fieldNumber));
    }
};

}  // namespace codelark::testing

#pragma once
// A real library in a temporary folder with fake windows, for the search tests.

#include <string_view>

#include "library/code_library.h"
#include "library/workspace.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {

struct SearchLibrary {
    TempDir dir;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    FakeUserInterface ui;
    StatusBar status{ui};
    DisplayState display;
    Workspace ws{library, ui, status, display};

    SearchLibrary() {
        library.createLibrary(dir / "Codelark.edb");
        library.openLibrary(dir / "Codelark.edb");
    }

    /// Adds a node (UTF-8 name and code) as the last child of `parent`; returns its ItemIndex.
    int add(int parent, std::string_view name, int kind = 2, std::string_view code = {}) {
        CodeLibrary::Command command(library);
        return tree.indexOf(library.addNode(parent, gb(name), kind, gb(code)));
    }
};

}  // namespace codelark::testing

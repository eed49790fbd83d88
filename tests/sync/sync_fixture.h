#pragma once
// A library in a temporary directory, synced with a folder beside it.

#include <filesystem>
#include <string>

#include "library/code_library.h"
#include "sync/folder_sync.h"
#include "sync/sync_base.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"
#include "tests/sync/folder_fixture.h"

namespace codelark::testing {

/// A library of its own at `directory`, open while the object lives.
struct SyncedLibrary {
    std::filesystem::path directory;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};

    explicit SyncedLibrary(std::filesystem::path dir) : directory(std::move(dir)) {
        std::filesystem::create_directories(directory);
        if (!library.openLibrary(edb())) {
            library.createLibrary(edb());
            library.openLibrary(edb());
        }
    }

    std::filesystem::path edb() const { return directory / "Codelark.edb"; }

    sync::SyncOutcome syncWith(const std::filesystem::path& folder) {
        return sync::syncFolder(library, folder, sync::syncBasePath(edb()));
    }

    /// Adds a node (UTF-8 name and code) below the item `parent`; returns its ItemIndex.
    int add(int parent, std::string_view name, int kind = kSubroutine, std::string_view code = {}) {
        CodeLibrary::Command command(library);
        return tree.indexOf(library.addNode(parent, gb(name), kind, gb(code)));
    }

    /// The ItemIndex of the first item with this UTF-8 name; -1 when none has it.
    int find(std::string_view name) const {
        for (int i = 1; i < tree.count(); ++i) {
            if (tree.text(i) == gb(name)) {
                return i;
            }
        }
        return -1;
    }

    std::string code(std::string_view name) {
        return utf8(library.readItemField(find(name), kFieldCode));
    }
    void setCode(std::string_view name, std::string_view code) {
        CodeLibrary::Command command(library);
        library.writeItemField(find(name), kFieldCode, gb(code));
    }

    /// Names of the children of an item, UTF-8, in order.
    std::vector<std::string> children(int item) const {
        std::vector<std::string> names;
        for (const auto& child : tree.node(item)->children) {
            names.push_back(utf8(child->text));
        }
        return names;
    }
};

}  // namespace codelark::testing

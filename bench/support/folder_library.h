#pragma once
// The library that the editing benchmarks share, built once per run: 10 top folders, each with
// 10 folders of leaves (100,010 nodes at 100,000; CODELARK_BENCH_NODES scales the leaves).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/support/folder_records.h"
#include "bench/support/library_size.h"
#include "bench/support/quiet_workspace.h"
#include "display/command_context.h"
#include "library/code_library.h"
#include "library/status_bar.h"

namespace codelark::bench {

inline constexpr int kTop = 10;
inline constexpr int kMiddle = 10;
inline const int kLeaves = libraryNodes() / (kTop * kMiddle) - 1;

/// The library of the editing benchmarks: 10 top folders, each with 10 folders of leaves.
struct FolderLibrary {
    std::filesystem::path dir;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    QuietUserInterface ui;
    StatusBar status{ui};
    display::NodeDisplay shown{library, ui, status};
    CommandContext ws{library, ui, status, shown};

    FolderLibrary() {
        dir = std::filesystem::temp_directory_path() /
              ("codelark-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path edb = dir / "Codelark.edb";
        library.createLibrary(edb);
        // Records in display order with their parents' positions, as a library loads them.
        store.openStore(edb);
        addFolderRecords(store, kTop, kMiddle, kLeaves, std::string(400, 'x'));
        store.closeStore();
        if (!library.openLibrary(edb) || tree.count() != 1 + kTop * (1 + kMiddle * (1 + kLeaves))) {
            std::fprintf(stderr, "the benchmark library did not load as built\n");
            std::abort();
        }
        tree.addListener(&shown);
    }
    ~FolderLibrary() {
        tree.removeListener(&shown);
        store.closeStore();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    /// ItemIndex of top folder t, its middle folder m, and that folder's leaf l.
    int top(int t) const { return topFolderIndex(t, kMiddle, kLeaves); }
    int middle(int t, int m) const { return middleFolderIndex(t, m, kMiddle, kLeaves); }
    int leaf(int t, int m, int l) const { return middle(t, m) + 1 + l; }
};

inline FolderLibrary& library() {
    static FolderLibrary* lib = new FolderLibrary();  // shared by every benchmark; built once
    return *lib;
}

}  // namespace codelark::bench

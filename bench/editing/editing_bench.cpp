// Each tree command with its commit, in a library of 100,000 nodes (CODELARK_BENCH_NODES chooses
// another size).
//
// Shape: 10 top folders, each with 10 folders of 999 leaves (100,010 nodes; at other sizes the
// leaves scale). Commands that change the tree are run in pairs that undo each other where
// possible, so that every iteration meets the same library.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/support/folder_library.h"
#include "bench/support/folder_records.h"
#include "bench/support/library_size.h"
#include "display/command_context.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/navigation.h"
#include "editing/node_commands.h"
#include "library/code_library.h"
#include "library/node_kind.h"
#include "library/status_bar.h"

namespace codelark {
namespace {

using bench::kLeaves;
using bench::kMiddle;
using bench::kTop;
using bench::library;
using Library = bench::FolderLibrary;

void BM_CreateNodeBesideLeaf(benchmark::State& state) {
    Library& lib = library();
    lib.tree.select(lib.leaf(5, 5, (kLeaves + 1) / 2));
    for (auto _ : state) {
        editing::createNode(lib.ws, kSubroutine);
    }
    // Take the new nodes out again (they are the middle folder's last children); the timing
    // has ended.
    while (lib.tree.childCount(lib.middle(5, 5)) > kLeaves) {
        lib.tree.select(lib.tree.lastDescendant(lib.middle(5, 5)));
        editing::deleteNode(lib.ws);
    }
}
BENCHMARK(BM_CreateNodeBesideLeaf)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CreateNodeUnderRoot(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        lib.tree.select(0);
        editing::createNode(lib.ws, kProgramSet);
        state.PauseTiming();
        editing::deleteNode(lib.ws);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateNodeUnderRoot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConvertNode(benchmark::State& state) {
    Library& lib = library();
    lib.tree.select(lib.leaf(4, 4, (kLeaves + 1) * 2 / 5));
    int kind = kProgramSet;
    for (auto _ : state) {
        editing::convertNode(lib.ws, kind);
        kind = kind == kProgramSet ? kSubroutine : kProgramSet;
    }
}
BENCHMARK(BM_ConvertNode)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Rename(benchmark::State& state) {
    Library& lib = library();
    const int item = lib.leaf(3, 3, (kLeaves + 1) * 3 / 10);
    int n = 0;
    for (auto _ : state) {
        editing::onNodeRenamed(lib.ws, item, "N" + std::to_string(n++));
    }
}
BENCHMARK(BM_Rename)->Unit(benchmark::kMillisecond)->Iterations(20);

// A folder the size of a top folder (10,001 nodes at 100,000: 10 folders of 999 leaves) made and
// deleted in each iteration.
void BM_DeleteTopSizedFolder(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Straight into tree and store: adding by ItemIndex would recompute the order each
            // time.
            CodeLibrary::Command command(lib.library);
            const auto add = [&](TreeNode* parent, const std::string& name, int kind) {
                const int record = lib.store.addRecord({name, "0", std::to_string(kind), "code"});
                return lib.tree.appendChild(parent, name, kind, record);
            };
            TreeNode* folder = add(lib.tree.node(lib.top(6)), "D", kFolder);
            for (int m = 0; m < kMiddle; ++m) {
                TreeNode* middle = add(folder, "DM", kFolder);
                for (int l = 0; l < kLeaves; ++l) {
                    add(middle, "DL", kSubroutine);
                }
            }
            lib.tree.select(lib.tree.indexOf(folder));
        }
        state.ResumeTiming();
        editing::deleteNode(lib.ws);
    }
    state.counters["nodes"] = 1 + kMiddle * (1 + kLeaves);
}
BENCHMARK(BM_DeleteTopSizedFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// Up then down again: a folder of leaves trading places with its neighbour of the same size.
void BM_MoveFolderUpAndDown(benchmark::State& state) {
    Library& lib = library();
    lib.tree.select(lib.middle(5, 5));
    for (auto _ : state) {
        editing::moveNode(lib.ws, editing::SiblingDirection::Previous);
        editing::moveNode(lib.ws, editing::SiblingDirection::Next);
    }
    state.counters["moves"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MoveFolderUpAndDown)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MoveLeafUpAndDown(benchmark::State& state) {
    Library& lib = library();
    lib.tree.select(lib.leaf(5, 5, (kLeaves + 1) / 2));
    for (auto _ : state) {
        editing::moveNode(lib.ws, editing::SiblingDirection::Previous);
        editing::moveNode(lib.ws, editing::SiblingDirection::Next);
    }
}
BENCHMARK(BM_MoveLeafUpAndDown)->Unit(benchmark::kMillisecond)->Iterations(20);

// Right into the previous folder, then left back out: the last middle folder of a top folder with
// its leaves.
void BM_MoveFolderRightAndLeft(benchmark::State& state) {
    Library& lib = library();
    lib.tree.select(lib.middle(5, kMiddle - 1));
    for (auto _ : state) {
        editing::moveNodeRight(lib.ws);
        editing::moveNodeLeft(lib.ws);
    }
}
BENCHMARK(BM_MoveFolderRightAndLeft)->Unit(benchmark::kMillisecond)->Iterations(10);

// The worst case for the parent links: a folder of the first top folder moves left to the end
// of the root, and every later item changes its ItemIndex.
void BM_MoveLeftPastTheWholeLibrary(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        state.PauseTiming();
        lib.tree.select(lib.middle(0, kMiddle - 1));
        state.ResumeTiming();
        editing::moveNodeLeft(lib.ws);
        state.PauseTiming();
        // Back: up to the front of the root, down past the first top folder, right into it.
        for (int i = 0; i < kTop; ++i) {
            editing::moveNode(lib.ws, editing::SiblingDirection::Previous);
        }
        editing::moveNode(lib.ws, editing::SiblingDirection::Next);
        editing::moveNodeRight(lib.ws);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveLeftPastTheWholeLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Navigation(benchmark::State& state) {
    Library& lib = library();
    using Command = void (*)(CommandContext&);
    const Command command = [&]() -> Command {
        switch (state.range(0)) {
            case 0:
                return editing::selectNextNode;
            case 1:
                return editing::selectPreviousNode;
            case 2:
                return editing::selectNextSibling;
            case 3:
                return editing::selectPreviousSibling;
            case 4:
                return editing::selectParentNode;
            case 5:
                return editing::selectLastNode;
            default:
                return editing::selectFirstNode;
        }
    }();
    const int start = state.range(0) == 2 || state.range(0) == 3
                          ? lib.top(5)
                          : lib.leaf(7, 7, (kLeaves + 1) * 7 / 10);
    for (auto _ : state) {
        state.PauseTiming();
        lib.tree.select(start);
        state.ResumeTiming();
        command(lib.ws);
    }
}
BENCHMARK(BM_Navigation)
    ->ArgName("next_prev_nextSib_prevSib_parent_last_first")
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace codelark

BENCHMARK_MAIN();

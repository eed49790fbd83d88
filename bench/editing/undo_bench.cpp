// Undo and redo of large steps, each with its commit, in a library of 100,000 nodes
// (CODELARK_BENCH_NODES chooses another size): a folder of 1,000 nodes moved up, a tenth of the
// library deleted, 10,000 subroutines pasted in one batch. Each iteration takes the step back
// and makes it again; one of the two is timed.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/support/folder_library.h"
#include "clipboard/batch_paste.h"
#include "editing/delete_commands.h"
#include "editing/move_commands.h"
#include "editing/undo_history.h"
#include "text/gb_text.h"

namespace codelark {
namespace {

using bench::FolderLibrary;
using bench::kMiddle;
using bench::library;

enum class Timed { Undo, Redo };

void undoAndRedo(benchmark::State& state, Timed timed, const std::function<void()>& command) {
    FolderLibrary& lib = library();
    editing::UndoHistory history(lib.ws);
    {
        const editing::UndoHistory::Step step(history, "step");
        command();
    }
    if (!history.canUndo()) {
        state.SkipWithError("the command made no step");
        return;
    }
    for (auto _ : state) {
        if (timed == Timed::Undo) {
            history.undo();
            state.PauseTiming();
            history.redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            history.undo();
            state.ResumeTiming();
            history.redo();
        }
    }
    history.undo();  // the next benchmark meets the library as built
    state.counters["items"] = static_cast<double>(lib.tree.count());
}

void moveFolderUp(FolderLibrary& lib) {
    lib.tree.select(lib.middle(5, 5));
    editing::moveNode(lib.ws, editing::SiblingDirection::Previous);
}

void deleteTopFolder(FolderLibrary& lib) {
    lib.tree.select(lib.top(6));
    editing::deleteNode(lib.ws);  // the quiet user answers Yes
}

void batchPasteTenThousand(FolderLibrary& lib) {
    std::string pieces;
    for (int i = 0; i < 10000; ++i) {
        pieces += text::fromUtf8(".子程序 子程序") + std::to_string(i) +
                  text::fromUtf8(", 整数型\r\n返回 (") + std::to_string(i) + ")\r\n";
    }
    lib.ui.clipboard = pieces;
    lib.tree.select(lib.middle(7, kMiddle - 1));
    clipboard::batchPaste(lib.ws, clipboard::BatchSort::Subroutine);
}

void BM_UndoMoveFolderUp(benchmark::State& state) {
    undoAndRedo(state, Timed::Undo, [] { moveFolderUp(library()); });
}
void BM_RedoMoveFolderUp(benchmark::State& state) {
    undoAndRedo(state, Timed::Redo, [] { moveFolderUp(library()); });
}
void BM_UndoDeleteTenthOfLibrary(benchmark::State& state) {
    undoAndRedo(state, Timed::Undo, [] { deleteTopFolder(library()); });
}
void BM_RedoDeleteTenthOfLibrary(benchmark::State& state) {
    undoAndRedo(state, Timed::Redo, [] { deleteTopFolder(library()); });
}
void BM_UndoBatchPaste10000(benchmark::State& state) {
    undoAndRedo(state, Timed::Undo, [] { batchPasteTenThousand(library()); });
}
void BM_RedoBatchPaste10000(benchmark::State& state) {
    undoAndRedo(state, Timed::Redo, [] { batchPasteTenThousand(library()); });
}
BENCHMARK(BM_UndoMoveFolderUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RedoMoveFolderUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UndoDeleteTenthOfLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RedoDeleteTenthOfLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UndoBatchPaste10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RedoBatchPaste10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace codelark

BENCHMARK_MAIN();

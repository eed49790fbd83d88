// The clipboard commands on large inputs, commit included: a batch paste of 10,000 subroutines
// (about 5 MB) into a library of 100,000 nodes (CODELARK_BENCH_NODES chooses another size), one of
// about 50 MB into an empty library, a paste of a 50 MB text as one node, and copying 10,000
// selected clip entries.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/folder_records.h"
#include "bench/support/library_size.h"
#include "clipboard/batch_paste.h"
#include "clipboard/clip_area_commands.h"
#include "clipboard/code_exchange.h"
#include "library/code_library.h"
#include "library/node_kind.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/temp_dir.h"
#include "text/gb_text.h"

namespace codelark {
namespace {

namespace fs = std::filesystem;

constexpr int kTop = 10;
constexpr int kMiddle = 10;
const int kLeaves = bench::libraryNodes() / (kTop * kMiddle) - 1;

/// ItemIndex of middle folder m of top folder t in the library of sizedLibrary().
int middleFolder(int t, int m) {
    return bench::middleFolderIndex(t, m, kMiddle, kLeaves);
}

/// A library of the chosen size (10 folders of 10 folders of leaves, 400 bytes of code each),
/// built once into the temporary directory: the store files to copy for each paste.
fs::path sizedLibrary() {
    const fs::path dir = bench::cacheDir("clipboard");
    const fs::path edb = dir / "Codelark.edb";
    bench::buildOnce(dir, [&edb] {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        library.createLibrary(edb);
        // Records in display order with their parents' positions, as a library loads them.
        store.openStore(edb);
        bench::addFolderRecords(store, kTop, kMiddle, kLeaves, std::string(400, 'x'));
    });
    return edb;
}

/// A library in a temporary folder with the fake windows around it: a fresh one, or a copy of
/// the stored files of another.
struct Library {
    testing::TempDir dir;
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    testing::FakeUserInterface ui;
    StatusBar status{ui};
    display::NodeDisplay display{library, ui, status};
    CommandContext ws{library, ui, status, display};

    explicit Library(const fs::path& copyOf = {}) {
        const auto path = dir / "Codelark.edb";
        if (copyOf.empty()) {
            library.createLibrary(path);
        } else {
            fs::copy_file(copyOf, path);
            fs::copy_file(fs::path(copyOf).replace_extension(".edt"), dir / "Codelark.edt");
        }
        library.openLibrary(path);
    }
};

/// One subroutine as the IDE copies it, about 500 bytes.
std::string subroutine(int n) {
    const std::string name = text::fromUtf8("子程序") + std::to_string(n);
    return text::fromUtf8(".子程序 ") + name +
           text::fromUtf8(
               ", 整数型, 公开, 计算文本的长度并返回\r\n"
               ".参数 参数一, 文本型, , 要计算的文本\r\n"
               ".参数 参数二, 整数型, 可空\r\n"
               ".局部变量 变量, 整数型\r\n"
               ".局部变量 结果, 文本型, , \"0\"\r\n"
               "\r\n"
               "变量 ＝ 取文本长度 (参数一)\r\n"
               ".如果 (变量 ＞ 参数二)\r\n"
               "    结果 ＝ 到文本 (变量)  ' 长的文本\r\n"
               "    输出调试文本 (“变量：” ＋ 结果)\r\n"
               ".否则\r\n"
               "    结果 ＝ “”\r\n"
               ".如果结束\r\n"
               "计次循环首 (参数二, 结果)\r\n"
               "    变量 ＝ 变量 ＋ 到整数 (取文本中间 (参数一, 结果, 1))\r\n"
               "计次循环尾 ()\r\n"
               "返回 (变量 × 2 ＋ 参数二)\r\n"
               "\r\n");
}

std::string moduleText(int subroutines) {
    std::string t = text::fromUtf8(".版本 2\r\n\r\n.程序集 窗口程序集_启动窗口\r\n\r\n");
    for (int i = 0; i < subroutines; ++i) {
        t += subroutine(i);
    }
    return t;
}

void BM_CopyClipArea(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Library lib;
    clipboard::ClipArea clips;
    {
        CodeLibrary::Command command(lib.library);
        TreeNode* root = lib.tree.root();
        for (int i = 0; i < count; ++i) {
            const std::string code = subroutine(i);
            const int record = lib.store.addRecord({"n", "0", "2", code});
            lib.tree.appendChild(root, "n", kSubroutine, record);
        }
    }
    lib.tree.select(0);
    lib.ui.answers.clear();
    clipboard::addToClipArea(lib.ws, clips);
    clipboard::selectClipEntries(clips, clipboard::ClipSelection::All);
    for (auto _ : state) {
        clipboard::copyClipArea(lib.ws, clips);
        benchmark::DoNotOptimize(lib.ui.clipboard.data());
    }
    lib.ui.clipboardWrites.clear();
    state.counters["bytes"] = static_cast<double>(lib.ui.clipboard.size());
}
BENCHMARK(BM_CopyClipArea)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each iteration pastes into a fresh copy of the library (an empty one with the argument 0, else
// the one of the chosen size, into a middle folder of its middle); making and removing it is not
// timed. Args: subroutines, library.
void BM_BatchPaste(benchmark::State& state) {
    const std::string text = moduleText(static_cast<int>(state.range(0)));
    const fs::path copyOf = state.range(1) == 0 ? fs::path() : sizedLibrary();
    int added = 0;
    int nodesBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<Library>(copyOf);
        nodesBefore = lib->tree.count() - 1;
        if (!copyOf.empty()) {
            lib->tree.select(middleFolder(kTop / 2, kMiddle / 2));
        }
        lib->ui.clipboard = text;
        state.ResumeTiming();
        added = clipboard::batchPaste(lib->ws, clipboard::BatchSort::Subroutine);
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = added;
    state.counters["library_nodes"] = nodesBefore;
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_BatchPaste)
    ->ArgNames({"subroutines", "library"})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_BatchPaste)
    ->ArgNames({"subroutines", "library"})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One node from a 50 MB text whose only declaration is at its end (the scan runs through it all).
void BM_PasteAsNewNodeLarge(benchmark::State& state) {
    std::string text = moduleText(100000);
    const std::string tail = subroutine(0);
    text.replace(0, text.size() - tail.size(), text.size() - tail.size(), '.');
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<Library>();
        lib->ui.clipboard = text;
        state.ResumeTiming();
        benchmark::DoNotOptimize(clipboard::pasteAsNewNode(lib->ws, clipboard::kDetectKind));
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_PasteAsNewNodeLarge)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace codelark

BENCHMARK_MAIN();

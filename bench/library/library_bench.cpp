// The library at full size: 100,010 nodes (10 folders x 10 folders x 999 leaves) with 2 KB of
// code each, about 200 MB of text; CODELARK_BENCH_NODES chooses another size of the same shape.
// Built once into the temporary directory and reused by later runs (CODELARK_BENCH_LIBRARY names
// another place).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/library_size.h"
#include "library/code_library.h"
#include "library/file_copy.h"
#include "library/node_kind.h"
#include "library/startup_backup.h"
#include "library/startup_check.h"
#include "text/gb_literal.h"

namespace {

using namespace codelark;
namespace fs = std::filesystem;

constexpr int kTop = 10;
constexpr int kSub = 10;
const int kLeaves = bench::libraryNodes() / (kTop * kSub) - 1;
const int kItems = 1 + kTop * (1 + kSub * (1 + kLeaves));  // the root included
constexpr std::size_t kCodeBytes = 2048;

fs::path libraryDir() {
    const char* chosen = std::getenv("CODELARK_BENCH_LIBRARY");
    return chosen ? fs::path(chosen) : bench::cacheDir("library");
}

fs::path libraryPath() {
    return libraryDir() / "Codelark.edb";
}

std::string codeText(int n) {
    std::string code = GB(".子程序 取窗口标题_") + std::to_string(n) + GB(", 文本型\r\n");
    const std::string line = GB(".局部变量 窗口句柄, 整数型\r\n返回 (“标题”) ' 注释\r\n");
    while (code.size() < kCodeBytes) {
        code += line;
    }
    code.resize(kCodeBytes);
    return code;
}

// Fills a fresh store through the library itself, so that every record carries its link.
void buildLibrary() {
    const fs::path edb = libraryPath();
    bench::buildOnce(libraryDir(), [&edb] {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        library.openOrCreateAtStart(edb);
        CodeLibrary::Command command(library);
        int n = 0;
        for (int t = 0; t < kTop; ++t) {
            TreeNode* top = library.addNode(0, "top " + std::to_string(t), kFolder, codeText(++n));
            for (int s = 0; s < kSub; ++s) {
                TreeNode* sub = library.addNode(tree.indexOf(top), "sub " + std::to_string(s),
                                                kFolder, codeText(++n));
                const int subIndex = tree.indexOf(sub);
                for (int l = 0; l < kLeaves; ++l) {
                    TreeNode* leaf =
                        tree.appendChild(sub, GB("取窗口标题") + std::to_string(l), kSubroutine, 0);
                    leaf->value =
                        store.addRecord({leaf->text, std::to_string(subIndex), "2", codeText(++n)});
                }
            }
        }
        library.syncParentLinks();
    });
}

struct Memory {
    double rssMb = 0;
    double peakMb = 0;
};

// Linux only; zero elsewhere.
Memory memory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            m.rssMb = std::atof(line.c_str() + 6) / 1024.0;
        } else if (line.rfind("VmHWM:", 0) == 0) {
            m.peakMb = std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return m;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_OpenPurgeLoad(benchmark::State& state) {
    buildLibrary();
    // The first round shows the growth; later rounds reuse memory the allocator kept.
    Memory before;
    Memory after;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (first) {
            before = memory();
            resetPeak();
        }
        auto store = std::make_unique<RecordStore>();
        auto tree = std::make_unique<TreeModel>();
        auto library = std::make_unique<CodeLibrary>(*store, *tree);
        state.ResumeTiming();
        const bool open = library->openLibrary(libraryPath());
        state.PauseTiming();
        if (first) {
            after = memory();
            first = false;
        }
        if (!open || tree->count() != kItems) {
            state.SkipWithError("library did not open");
        }
        library.reset();
        tree.reset();
        store.reset();
        state.ResumeTiming();
    }
    // Run alone (--benchmark_filter=BM_OpenPurgeLoad/) for a clean figure.
    state.counters["rss_before_MB"] = before.rssMb;
    state.counters["rss_loaded_MB"] = after.rssMb;
    state.counters["peak_MB"] = after.peakMb;
    state.counters["nodes"] = kItems - 1;
    state.counters["text_MB"] =
        static_cast<double>(kItems - 1) * static_cast<double>(kCodeBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenPurgeLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// With a thousand records marked at the last close, so that the purge has work to do.
void BM_OpenPurgeLoadWithMarks(benchmark::State& state) {
    buildLibrary();
    for (auto _ : state) {
        state.PauseTiming();
        {
            RecordStore store;
            TreeModel tree;
            CodeLibrary library(store, tree);
            library.openLibrary(libraryPath());
            CodeLibrary::Command command(library);
            const int parent = tree.indexOf(tree.root()->children.back()->children.back().get());
            for (int i = 0; i < 1000; ++i) {
                store.markDeleted(
                    library.addNode(parent, "doomed", kSubroutine, codeText(i))->value);
            }
        }
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        state.ResumeTiming();
        library.openLibrary(libraryPath());
        state.PauseTiming();
        if (tree.count() != kItems) {
            state.SkipWithError("purge left marked records");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPurgeLoadWithMarks)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole start of the library: the check of the store and the start-up copy beside it, then
// the purge and the tree. Next to BM_OpenPurgeLoad and BM_StartupCopyAnchor, the two steps it
// took before the check.
void BM_OpenAtStart(benchmark::State& state) {
    buildLibrary();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<RecordStore>();
        auto tree = std::make_unique<TreeModel>();
        auto library = std::make_unique<CodeLibrary>(*store, *tree);
        state.ResumeTiming();
        const LibraryStartResult result = openLibraryAtStart(*library, libraryPath());
        state.PauseTiming();
        if (!result.open || !result.warning.empty() || tree->count() != kItems) {
            state.SkipWithError("library did not open whole");
        }
        library.reset();
        tree.reset();
        store.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove(edbBackupPathFor(libraryPath()), ec);
    fs::remove(edtBackupPathFor(libraryPath()), ec);
}
BENCHMARK(BM_OpenAtStart)->Unit(benchmark::kMillisecond)->Iterations(5);

struct OpenLibrary {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    OpenLibrary() {
        buildLibrary();
        library.openLibrary(libraryPath());
    }
};

// One open library for all the benchmarks that work in it: the store takes a lock of its own, so
// a second opening of the same files in this process would find it taken.
OpenLibrary& sharedLibrary() {
    static OpenLibrary open;
    return open;
}

// The program's "move up": the tops swap their contents and both subtrees are rebuilt.
void moveUp(TreeModel& tree, TreeNode* node) {
    TreeNode* parent = node->parent;
    TreeNode* previous = parent->children[static_cast<std::size_t>(node->row() - 1)].get();
    struct Item {
        std::string text;
        int image;
        int value;
        int level;
    };
    const auto snapshot = [&tree](TreeNode* top) {
        std::vector<Item> items;
        const int first = tree.indexOf(top);
        for (int i = first; i <= tree.lastDescendant(first); ++i) {
            items.push_back({tree.text(i), tree.image(i), tree.value(i), tree.level(i)});
        }
        return items;
    };
    const auto rebuild = [&tree](TreeNode* top, const std::vector<Item>& items) {
        TreeNode* last = top;
        for (std::size_t k = 1; k < items.size(); ++k) {
            TreeNode* under = last;
            for (int up = items[k - 1].level - items[k].level + 1; up > 0 && k > 1; --up) {
                under = under->parent;
            }
            last = tree.appendChild(k == 1 ? top : under, items[k].text, items[k].image,
                                    items[k].value);
        }
    };
    const std::vector<Item> a = snapshot(node);
    const std::vector<Item> b = snapshot(previous);
    const auto setTop = [&tree](TreeNode* top, const Item& item) {
        const int at = tree.indexOf(top);
        tree.setText(at, item.text);
        tree.setImage(at, item.image);
        tree.setValue(at, item.value);
    };
    setTop(node, b[0]);
    setTop(previous, a[0]);
    tree.removeChildren(tree.indexOf(node));
    rebuild(node, b);
    tree.removeChildren(tree.indexOf(previous));
    rebuild(previous, a);
}

// One parent-link pass after a move, with its commit, as the moves run it (parent positions
// beyond the first few thousand are left for later). Arg: 0 a leaf among its siblings, 1 a
// folder of a hundredth of the library past another, 2 a top folder (a tenth) past another.
void BM_SyncParentLinksAfterMove(benchmark::State& state) {
    OpenLibrary& open = sharedLibrary();
    TreeModel& tree = open.tree;
    TreeNode* top = tree.root()->children[1].get();
    TreeNode* node = state.range(0) == 0   ? top->children[1]->children[(kLeaves + 1) / 2].get()
                     : state.range(0) == 1 ? top->children[5].get()
                                           : top;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start;
        {
            CodeLibrary::Command command(open.library);
            moveUp(tree, node);  // moving the same item twice puts it back
            start = std::chrono::steady_clock::now();
            open.library.syncParentLinks(kParentPositionsPerPass);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        while (open.library.writePendingParentPositions()) {
        }
    }
}
BENCHMARK(BM_SyncParentLinksAfterMove)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The same pass writing every changed parent position at once, as at close.
void BM_SyncAllParentLinksAfterMove(benchmark::State& state) {
    OpenLibrary& open = sharedLibrary();
    TreeNode* top = open.tree.root()->children[1].get();
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start;
        {
            CodeLibrary::Command command(open.library);
            moveUp(open.tree, top);
            start = std::chrono::steady_clock::now();
            open.library.syncParentLinks();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SyncAllParentLinksAfterMove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// One slice of the parent positions a move left for later, with its commit: the longest the
// window is kept busy between commands. Each move of a top folder leaves several slices.
void BM_ParentPositionSlice(benchmark::State& state) {
    OpenLibrary& open = sharedLibrary();
    TreeNode* top = open.tree.root()->children[1].get();
    for (auto _ : state) {
        if (!open.library.parentPositionsPending()) {
            state.PauseTiming();
            {
                CodeLibrary::Command command(open.library);
                moveUp(open.tree, top);
                open.library.syncParentLinks(kParentPositionsPerPass);
            }
            state.ResumeTiming();
        }
        open.library.writePendingParentPositions();
    }
}
BENCHMARK(BM_ParentPositionSlice)->Unit(benchmark::kMillisecond)->Iterations(20);

// One field write, committed (and synced) before it returns. Arg: the field.
void BM_FieldWrite(benchmark::State& state) {
    OpenLibrary& open = sharedLibrary();
    const int field = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        open.library.writeItemField(
            kItems / 20, field,
            field == kFieldCode ? codeText(++n) : "name " + std::to_string(++n));
    }
}
BENCHMARK(BM_FieldWrite)->Arg(kFieldName)->Arg(kFieldCode)->Unit(benchmark::kMillisecond);

// The check a start makes before it lets the store replace its start-up copies (the pairing,
// quick_check of both files, every memo against its checksum), next to its anchor: the copy it
// guards, which reads every byte of both files too.
void BM_StartCheckBeforeCopy(benchmark::State& state) {
    OpenLibrary& open = sharedLibrary();
    for (auto _ : state) {
        const StartCheck check =
            checkBeforeCopy(open.store, libraryDir() / "no-copy.edb", std::nullopt);
        if (check.damage != StoreDamage::None) {
            state.SkipWithError("the check found damage in a whole library");
        }
    }
}
BENCHMARK(BM_StartCheckBeforeCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupCopyAnchor(benchmark::State& state) {
    sharedLibrary();
    const fs::path copy = libraryDir() / "anchor-copy";
    for (auto _ : state) {
        copyFileReplacing(libraryPath(), copy);
        copyFileReplacing(RecordStore::memoPathFor(libraryPath()), copy);
    }
    std::error_code ec;
    fs::remove(copy, ec);
}
BENCHMARK(BM_StartupCopyAnchor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

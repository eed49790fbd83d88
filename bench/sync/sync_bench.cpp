// The folder form at full size: 100,010 nodes (10 folders x 10 folders x 999 leaves, 2 KB of
// code each; CODELARK_BENCH_NODES chooses another size of the same shape). Full export into an
// empty folder and full import of it, and a sync after 10 nodes changed, in the library or in
// the folder. Anchors of the same run: reading every code from the store, copying the exported
// folder with cp -r, and find looking at every file of the synced folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/library_size.h"
#include "library/code_library.h"
#include "library/node_kind.h"
#include "sync/folder_import.h"
#include "sync/folder_sync.h"
#include "sync/sync_base.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace {

using namespace codelark;
namespace fs = std::filesystem;

// With the default 100,000 nodes each sub folder gets 100000 / 100 - 1 = 999 leaves, so 10 top
// folders, 100 sub folders and 99,900 leaves make 100,010 nodes; at the fewest, 1,000 nodes, there
// are 9 leaves a sub folder.
constexpr int kTop = 10;
constexpr int kSub = 10;
const int kLeaves = bench::libraryNodes() / (kTop * kSub) - 1;
constexpr std::size_t kCodeBytes = 2048;

// The folder name carries the node count, so a run never reuses a library cached for another size.
fs::path workDir() {
    return bench::cacheDir("sync");
}
fs::path libraryEdb() {
    return workDir() / "library/Codelark.edb";
}

std::string codeText(int n) {
    // The number n goes into the first line, so no two generated texts are the same.
    std::string code = GB(".子程序 取窗口标题_") + std::to_string(n) + GB(", 文本型\r\n");
    const std::string line = GB(".局部变量 窗口句柄, 整数型\r\n返回 (“标题”) ' 注释\r\n");
    while (code.size() < kCodeBytes) {
        code += line;
    }
    // Whole characters only: a cut one would make every text a raw copy as well.
    return std::string(text::truncateBytes(code, kCodeBytes));
}

// Built at most once across runs: buildOnce skips the lambda when an earlier build finished.
// Folders go through library.addNode, while leaves are appended to the tree and written to the
// store directly. Each leaf record stores its sub folder's ItemIndex as its parent and kind "2".
// The counter n numbers the leaves 1, 2, … across the whole library.
void buildLibrary() {
    bench::buildOnce(workDir(), [] {
        fs::create_directories(libraryEdb().parent_path());
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        library.openOrCreateAtStart(libraryEdb());
        CodeLibrary::Command command(library);
        int n = 0;
        for (int t = 0; t < kTop; ++t) {
            TreeNode* top = library.addNode(0, "top " + std::to_string(t), kFolder);
            for (int s = 0; s < kSub; ++s) {
                TreeNode* sub =
                    library.addNode(tree.indexOf(top), "sub " + std::to_string(s), kFolder);
                const int subIndex = tree.indexOf(sub);
                for (int l = 0; l < kLeaves; ++l) {
                    TreeNode* leaf =
                        tree.appendChild(sub, GB("取窗口标题") + std::to_string(l), kSubroutine, 0);
                    // The record number returned by addRecord becomes the node's value, which the
                    // store reads elsewhere look up by.
                    leaf->value =
                        store.addRecord({leaf->text, std::to_string(subIndex), "2", codeText(++n)});
                }
            }
        }
    });
}

struct OpenLibrary {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    explicit OpenLibrary(const fs::path& edb) { library.openLibrary(edb); }
};

void BM_ReadAllCodes(benchmark::State& state) {
    buildLibrary();
    // The library is opened with openLibrary and its result is not checked here.
    OpenLibrary open(libraryEdb());
    for (auto _ : state) {
        RecordStore::ReadScope scope(open.store);
        std::size_t bytes = 0;
        // Walks record numbers 1 to recordCount directly, not the tree, inside a single read scope
        // per iteration; the summed size goes to DoNotOptimize so the reads cannot be dropped.
        for (int k = 1; k <= open.store.recordCount(); ++k) {
            bytes += open.store.readText(k, kFieldCode).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadAllCodes)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FullExport(benchmark::State& state) {
    buildLibrary();
    OpenLibrary open(libraryEdb());
    const fs::path folder = workDir() / "export";
    for (auto _ : state) {
        // Removing the previous export is left out of the timing, so every export starts from an
        // empty folder. The export left after the last iteration is what the copy and import
        // benchmarks read.
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
        const sync::FolderCommandResult result = sync::exportLibrary(open.library, folder);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_FullExport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CopyExportedFolder(benchmark::State& state) {
    const fs::path folder = workDir() / "export";
    const fs::path copy = workDir() / "copy";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(copy);
        state.ResumeTiming();
        // Anchor for the export: a plain recursive copy of the same files. A nonzero exit status
        // from the shell marks the run as failed.
        const std::string command = "cp -r '" + folder.string() + "' '" + copy.string() + "'";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cp failed");
        }
    }
    // The copy is removed after the run so only the export stays in the cache folder.
    fs::remove_all(copy);
}
BENCHMARK(BM_CopyExportedFolder)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FullImport(benchmark::State& state) {
    const fs::path folder = workDir() / "export";
    const fs::path edb = workDir() / "imported/Codelark.edb";
    for (auto _ : state) {
        state.PauseTiming();
        // Each import gets a new, empty library folder, set up outside the timing.
        fs::remove_all(edb.parent_path());
        fs::create_directories(edb.parent_path());
        state.ResumeTiming();
        const sync::FolderCommandResult result = sync::importLibrary(folder, edb, false);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_FullImport)->Unit(benchmark::kMillisecond)->Iterations(2);

// Ten leaves spread over the library, as ItemIndexes of the loaded tree.
std::vector<int> tenLeaves(const TreeModel& tree) {
    std::vector<int> leaves;
    for (int i = 0; i < 10; ++i) {
        // With 100,011 items the step is 100011 / 11 = 9,091, giving 100,010, 90,919, … down to
        // 18,191: ten indexes from the end of the tree toward its start.
        leaves.push_back(tree.count() - 1 - i * (tree.count() / 11));
    }
    return leaves;
}

// A library synced with its folder once, outside the timing.
struct SyncedPair {
    // Static, so the find benchmark can name the folder without building a pair.
    static fs::path folderPath() { return workDir() / "synced-folder"; }
    fs::path edb = workDir() / "synced/Codelark.edb";
    fs::path folder = folderPath();
    SyncedPair() {
        buildLibrary();
        // The synced edb and its memo file are copies of the cached library, so the edits never
        // touch it. The synced folder is deleted so that the first sync writes it whole.
        fs::remove_all(edb.parent_path());
        fs::remove_all(folder);
        fs::create_directories(edb.parent_path());
        fs::copy_file(libraryEdb(), edb);
        fs::copy_file(RecordStore::memoPathFor(libraryEdb()), RecordStore::memoPathFor(edb));
    }
};

void BM_SyncAfterTenLibraryEdits(benchmark::State& state) {
    SyncedPair pair;
    OpenLibrary open(pair.edb);
    // This first sync, before the loop, brings library and folder into step, so that each timed
    // sync sees only that round's ten edits.
    sync::syncFolder(open.library, pair.folder, sync::syncBasePath(pair.edb));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CodeLibrary::Command command(open.library);
            for (const int leaf : tenLeaves(open.tree)) {
                open.library.writeItemField(
                    leaf, kFieldCode, codeText(leaf) + "\r\n' round " + std::to_string(++round));
            }
        }
        state.ResumeTiming();
        const sync::SyncOutcome outcome =
            sync::syncFolder(open.library, pair.folder, sync::syncBasePath(pair.edb));
        // Any count other than ten written nodes and ten written files ends the benchmark with the
        // counts and the sync's error.
        if (!outcome.ok || outcome.toFolder != 10 || outcome.filesWritten != 10) {
            const std::string why = "the sync did not write exactly the ten changed nodes: " +
                                    std::to_string(outcome.toFolder) + " nodes, " +
                                    std::to_string(outcome.filesWritten) + " files " +
                                    outcome.error;
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SyncAfterTenLibraryEdits)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SyncAfterTenFolderEdits(benchmark::State& state) {
    SyncedPair pair;
    OpenLibrary open(pair.edb);
    sync::syncFolder(open.library, pair.folder, sync::syncBasePath(pair.edb));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int t = 0; t < 10; ++t) {
            // One file per top folder: the eighth leaf of its sixth sub folder. The file name is
            // given as UTF-8 through u8path.
            const fs::path file = pair.folder / ("top " + std::to_string(t)) / "sub 5" /
                                  fs::u8path("取窗口标题7.e.txt");
            // Binary append keeps "\r\n" as written and changes each file's content and size.
            std::ofstream(file, std::ios::binary | std::ios::app)
                << "' round " << ++round << "\r\n";
        }
        state.ResumeTiming();
        const sync::SyncOutcome outcome =
            sync::syncFolder(open.library, pair.folder, sync::syncBasePath(pair.edb));
        // Only the count of nodes taken from the folder is checked here.
        if (!outcome.ok || outcome.fromFolder != 10) {
            const std::string why = "the sync did not take exactly the ten changed files: " +
                                    std::to_string(outcome.fromFolder) + " " + outcome.error;
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SyncAfterTenFolderEdits)->Unit(benchmark::kMillisecond)->Iterations(5);

// The least a sound sync of the folder side does: look at every file once (size and times),
// here by find over the folder the syncs above left.
void BM_FindStatEveryFile(benchmark::State& state) {
    const fs::path folder = SyncedPair::folderPath();
    for (auto _ : state) {
        const std::string command =
            "find '" + folder.string() + "' -type f -printf '%s %T@ %C@ %i\\n' > /dev/null";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("find failed");
        }
    }
}
BENCHMARK(BM_FindStatEveryFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// Runs the benchmarks in the order registered, which the copy, import and find anchors rely on for
// the folders left by earlier benchmarks.
BENCHMARK_MAIN();

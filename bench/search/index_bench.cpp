// The search index on the search benchmarks' library (100,000 nodes of 2 KB code), each figure
// next to its anchor measured in the same run: a quick-find keystroke next to `grep -F -c` over
// the same texts, the find window's plain search with and without the index, building the index
// from scratch, and a write to one node with and without the index following it.
//
// The index is built once beside the library (the build benchmark builds a copy of its own).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/search/grep_anchor.h"
#include "bench/search/search_library.h"
#include "index/find_candidates.h"
#include "index/index_build.h"
#include "index/index_file.h"
#include "index/quick_find.h"
#include "index/search_index.h"
#include "library/code_library.h"
#include "search/run_search.h"

namespace {

using namespace codelark;
using namespace codelark::bench;

// An index beside the library, built on first use, and the library opened as the program does.
struct IndexedLibrary : OpenLibrary {
    index::SearchIndex searchIndex;
    IndexedLibrary() { searchIndex.attach(store, index::SearchIndex::Build::AtOnce); }
};

IndexedLibrary& indexed() {
    static IndexedLibrary lib;
    return lib;
}

// This process's processor time, every thread's: the build fills the code's table on a thread of
// its own, which the benchmark's own CPU column (the calling thread's) leaves out.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The count goes to a file: with its output on /dev/null grep stops at the first match.
void runGrepCounting(benchmark::State& state, const std::string& command) {
    runGrep(state, command, (benchDir() / "grep-count.txt").string());
}

// Keystroke queries: a name piece, pinyin initials, a word of the code that every node has, and
// identifiers that no node has or only a few have.
const char* const kQueries[] = {"取", "qw", "文件路", "SendMessageA", "NoSuchWord", "hWnd, 77"};

void BM_QuickFind(benchmark::State& state) {
    IndexedLibrary& lib = indexed();
    const std::string query = text::fromUtf8(kQueries[state.range(0)]);
    if (lib.searchIndex.state() != index::SearchIndex::State::Ready) {
        state.SkipWithError("the index is not ready");
        return;
    }
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = index::quickFindFirst(lib.tree, lib.store, &lib.searchIndex, query, 0,
                                     index::kQuickFindRows)
                   .hits.size();
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["rows"] = static_cast<double>(hits);
}

// Every hit, not only the box's first rows (as `codelark-cli search` lists them).
void BM_QuickFindAll(benchmark::State& state) {
    IndexedLibrary& lib = indexed();
    const std::string query = text::fromUtf8(kQueries[state.range(0)]);
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = index::quickFind(lib.tree, lib.store, &lib.searchIndex, query).size();
    }
    state.SetLabel(kQueries[state.range(0)]);
    state.counters["hits"] = static_cast<double>(hits);
}

// The first keystroke after a rename: the name table is laid out anew.
void BM_QuickFindAfterRename(benchmark::State& state) {
    IndexedLibrary& lib = indexed();
    const std::string query = text::fromUtf8("qw");
    const std::string label = lib.tree.text(1);
    int round = 0;
    for (auto _ : state) {
        lib.tree.setText(1, label + std::to_string(++round % 2));
        index::quickFindFirst(lib.tree, lib.store, &lib.searchIndex, query, 0,
                              index::kQuickFindRows);
    }
    lib.tree.setText(1, label);
}

void BM_GrepFCount(benchmark::State& state) {
    state.SetLabel(kQueries[state.range(0)]);
    runGrepCounting(state, std::string("grep -F -c '") + kQueries[state.range(0)] + "' '" +
                               data().utf8File.string() + "'");
}

search::FindOptions plainCodeSearch(const char* utf8) {
    search::FindOptions o;
    o.target = search::kSearchCode;
    o.searchText = text::fromUtf8(utf8);
    return o;
}

void findToTheEnd(benchmark::State& state, bool withIndex) {
    IndexedLibrary& lib = indexed();
    index::IndexedCandidates candidates(lib.searchIndex);
    const search::FindOptions o = plainCodeSearch("NoSuchWord");
    regex::RegexMatcher matcher;
    for (auto _ : state) {
        if (search::runSearch(o, matcher, lib.tree, lib.store, {},
                              withIndex ? &candidates : nullptr) != -1) {
            state.SkipWithError("the search found something");
        }
    }
}

void BM_FindPlain_Scan(benchmark::State& state) {
    findToTheEnd(state, false);
}
void BM_FindPlain_Indexed(benchmark::State& state) {
    findToTheEnd(state, true);
}

// The whole build, from the store's files to the index in place, on a copy of the library.
void BM_IndexBuild(benchmark::State& state) {
    const fs::path dir = benchDir() / "build-copy";
    fs::create_directories(dir);
    fs::copy_file(data().edb, dir / "Codelark.edb", fs::copy_options::overwrite_existing);
    fs::copy_file(RecordStore::memoPathFor(data().edb), dir / "Codelark.edt",
                  fs::copy_options::overwrite_existing);
    const std::atomic<bool> cancel{false};
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (!index::buildIndex(dir / "Codelark.edb", cancel)) {
            state.SkipWithError("the build failed");
        }
    }
    state.counters["process_cpu_s"] =
        (processCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    const auto indexBytes = fs::file_size(index::IndexFile::pathFor(dir / "Codelark.edb"));
    std::size_t textBytes = 0;
    for (const std::string& code : data().codes) {
        textBytes += code.size();
    }
    state.counters["index_MB"] = static_cast<double>(indexBytes) / 1e6;
    state.counters["texts_MB"] = static_cast<double>(textBytes) / 1e6;
    state.counters["index_per_text"] =
        static_cast<double>(indexBytes) / static_cast<double>(textBytes);
    fs::remove_all(dir);
}

// A write-back of one node's code, as the text view does it when the selection moves: the
// store's commit, and with the index the index following it.
void writeOneNode(benchmark::State& state, bool withIndex) {
    const fs::path dir = benchDir() / "write-copy";
    fs::create_directories(dir);
    fs::copy_file(data().edb, dir / "Codelark.edb", fs::copy_options::overwrite_existing);
    fs::copy_file(RecordStore::memoPathFor(data().edb), dir / "Codelark.edt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(index::IndexFile::pathFor(data().edb), dir / "Codelark.edx",
                  fs::copy_options::overwrite_existing);
    {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library{store, tree};
        library.openLibrary(dir / "Codelark.edb");
        index::SearchIndex searchIndex;
        if (withIndex) {
            searchIndex.attach(store, index::SearchIndex::Build::AtOnce);
        }
        int round = 0;
        for (auto _ : state) {
            const int item = 1 + (round * 7919) % (tree.count() - 1);
            std::string code = library.readItemField(item, kFieldCode);
            code += "' " + std::to_string(++round) + "\r\n";
            library.writeItemField(item, kFieldCode, code);
        }
    }
    fs::remove_all(dir);
}

void BM_WriteNode_StoreOnly(benchmark::State& state) {
    writeOneNode(state, false);
}
void BM_WriteNode_WithIndex(benchmark::State& state) {
    indexed();
    writeOneNode(state, true);
}

}  // namespace

BENCHMARK(BM_QuickFind)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickFindAll)->DenseRange(2, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickFindAfterRename)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepFCount)
    ->DenseRange(2, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_FindPlain_Scan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FindPlain_Indexed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteNode_StoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_WriteNode_WithIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();

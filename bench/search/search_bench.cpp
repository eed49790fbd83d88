// The search over a full library (100,000 nodes with 2 KB of generated Easy Language code each,
// about 200 MB; CODELARK_BENCH_NODES chooses another size) without a hit, next to grep over the
// same texts written to one file, measured in the same run; and the declaration reader on a 10 MB
// clipboard text.
//
// The library and the text files are built once into the temporary directory and reused by later
// runs (CODELARK_BENCH_SEARCH names another place).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/search/grep_anchor.h"
#include "bench/search/search_library.h"
#include "bench/support/library_size.h"
#include "clipboard/split_text.h"
#include "language/declaration_parser.h"
#include "library/code_library.h"
#include "search/run_search.h"
#include "search/search_hit.h"
#include "text/gb_text.h"

namespace {

using namespace codelark;
namespace fs = std::filesystem;

using namespace codelark::bench;

search::FindOptions options(int mode, const char* utf8Text) {
    search::FindOptions o;
    o.target = search::kSearchCode;
    o.mode = mode;
    o.searchText = text::fromUtf8(utf8Text);
    return o;
}

// The search as the program runs it: tree, record store, hit test.
void searchLibrary(benchmark::State& state, int mode, const char* pattern) {
    OpenLibrary lib;
    const search::FindOptions o = options(mode, pattern);
    regex::RegexMatcher matcher;
    for (auto _ : state) {
        const int hit = search::runSearch(o, matcher, lib.tree, lib.store);
        if (hit != -1) {
            state.SkipWithError("the search found something");
        }
    }
    state.counters["nodes"] = static_cast<double>(lib.tree.count());
}

// The hit test alone, over the texts in memory.
void searchTexts(benchmark::State& state, int mode, const char* pattern) {
    const std::vector<std::string>& codes = data().codes;
    const search::FindOptions o = options(mode, pattern);
    regex::RegexMatcher matcher;
    for (auto _ : state) {
        search::SearchHitTest test(o, matcher);
        int hits = 0;
        for (const std::string& code : codes) {
            hits += test.isHit(code) ? 1 : 0;
        }
        if (hits != 0) {
            state.SkipWithError("the search found something");
        }
    }
}

constexpr const char* kLiteralRegex = R"(子程序\s+不存在的名字)";
constexpr const char* kOpenRegex = R"([a-z]+\d{6,})";
constexpr const char* kPlain = "NoSuchWord";

void BM_RegexSearch_Literal(benchmark::State& s) {
    searchLibrary(s, search::kSearchRegex, kLiteralRegex);
}
void BM_RegexSearch_NoLiteral(benchmark::State& s) {
    searchLibrary(s, search::kSearchRegex, kOpenRegex);
}
void BM_PlainSearch_IgnoreCase(benchmark::State& s) {
    searchLibrary(s, search::kSearchPlain, kPlain);
}
void BM_RegexHitTest_Literal(benchmark::State& s) {
    searchTexts(s, search::kSearchRegex, kLiteralRegex);
}
void BM_RegexHitTest_NoLiteral(benchmark::State& s) {
    searchTexts(s, search::kSearchRegex, kOpenRegex);
}
void BM_PlainHitTest_IgnoreCase(benchmark::State& s) {
    searchTexts(s, search::kSearchPlain, kPlain);
}
void BM_GrepP_Literal(benchmark::State& s) {
    runGrep(s,
            std::string("grep -P -c '") + kLiteralRegex + "' '" + data().utf8File.string() + "'");
}
void BM_GrepP_NoLiteral(benchmark::State& s) {
    runGrep(s, std::string("grep -P -c '") + kOpenRegex + "' '" + data().utf8File.string() + "'");
}
void BM_GrepIF_Bytes(benchmark::State& s) {
    runGrep(
        s, std::string("LC_ALL=C grep -i -F -c '") + kPlain + "' '" + data().gbFile.string() + "'");
}
void BM_GrepIF_Utf8(benchmark::State& s) {
    runGrep(s, std::string("grep -i -F -c '") + kPlain + "' '" + data().utf8File.string() + "'");
}

// What the search spends in the record store: every item's code read once.
void BM_StoreReadAllCodes(benchmark::State& state) {
    OpenLibrary lib;
    for (auto _ : state) {
        std::size_t bytes = 0;
        RecordStore::ReadScope scope(lib.store);
        for (int i = 0; i < lib.tree.count(); ++i) {
            bytes += lib.store.readText(lib.tree.value(i), kFieldCode).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// A 10 MB clipboard text whose declaration is on its first line.
void BM_ParseDeclaration_10MB(benchmark::State& state) {
    SourceGenerator generator(7);
    std::string text = text::fromUtf8(".版本 2\r\n\r\n");
    while (text.size() < 10 * 1024 * 1024) {
        text += generator.code();
    }
    for (auto _ : state) {
        const language::Declaration d = language::parseDeclaration(text, true);
        if (!d.found) {
            state.SkipWithError("no declaration");
        }
    }
}

// Batch paste cut of a text with 1,000 subroutines.
void BM_CutBatch_1000(benchmark::State& state) {
    SourceGenerator generator(9);
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += generator.code();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(clipboard::cutBatch(text, clipboard::BatchSort::Subroutine));
    }
}

}  // namespace

BENCHMARK(BM_GrepP_Literal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RegexSearch_Literal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RegexHitTest_Literal)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GrepP_NoLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RegexSearch_NoLiteral)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5);
BENCHMARK(BM_RegexHitTest_NoLiteral)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GrepIF_Bytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_GrepIF_Utf8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PlainSearch_IgnoreCase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PlainHitTest_IgnoreCase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreReadAllCodes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ParseDeclaration_10MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutBatch_1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

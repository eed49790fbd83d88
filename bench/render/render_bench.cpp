// Rendering speed: realistic code of growing size (the time must grow linearly), whole programs
// in an exporter's dialect (rendered by the second load), and one line with 100,000 quoted texts
// (each used to be replaced again over the rest of the line).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/ide_renderer.h"
#include "tests/support/realistic_source.h"
#include "text/gb_text.h"

namespace {

using codelark::IdeRenderer;

const std::string& realistic(std::size_t megabytes) {
    static std::vector<std::string> cache(64);
    std::string& source = cache[megabytes];
    if (source.empty()) {
        source = codelark::testing::RealisticSource(7).make(megabytes << 20);
    }
    return source;
}

void reportSizes(benchmark::State& state, const std::string& source, std::size_t pageBytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
    state.counters["source_MB"] = static_cast<double>(source.size()) / (1 << 20);
    state.counters["page_MB"] = static_cast<double>(pageBytes) / (1 << 20);
}

// The main window's case: one renderer rebuilds the page on every change of the text.
void BM_RenderRealistic(benchmark::State& state) {
    const std::string& source = realistic(static_cast<std::size_t>(state.range(0)));
    IdeRenderer renderer;
    std::size_t pageBytes = renderer.renderForView(source).size();  // warm-up
    for (auto _ : state) {
        const std::string page = renderer.renderForView(source);
        pageBytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    reportSizes(state, source, pageBytes);
}
BENCHMARK(BM_RenderRealistic)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// codelark-cli's case: a new renderer and fresh memory for each page.
void BM_RenderRealisticFreshRenderer(benchmark::State& state) {
    const std::string& source = realistic(static_cast<std::size_t>(state.range(0)));
    std::size_t pageBytes = 0;
    for (auto _ : state) {
        IdeRenderer renderer;
        const std::string page = renderer.renderForView(source);
        pageBytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    reportSizes(state, source, pageBytes);
}
BENCHMARK(BM_RenderRealisticFreshRenderer)
    ->Arg(2)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same bytes copied once: the anchor that the render figures are read against.
void BM_CopySource(benchmark::State& state) {
    const std::string& source = realistic(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy = source;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_CopySource)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Whole programs in the exporter's dialect (the real "etxt_*" sources kept beside the project,
// in CODELARK_REAL_SOURCES), joined until `megabytes`: the IDE's rules refuse their first line,
// so every page is the second load's.
const std::string& exporterDialect(std::size_t megabytes) {
    static std::string source;
    if (source.empty()) {
        const char* dir = std::getenv("CODELARK_REAL_SOURCES");
        std::vector<std::filesystem::path> paths;
        if (dir != nullptr && std::filesystem::is_directory(dir)) {
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("etxt_") && name.ends_with(".txt")) {
                    paths.push_back(entry.path());
                }
            }
        }
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> files;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
        while (!files.empty() && source.size() < (megabytes << 20)) {
            for (const std::string& file : files) {
                source += file;
                source += "\r\n";
            }
        }
        source.resize(std::min(source.size(), megabytes << 20));
    }
    return source;
}

void BM_RenderExporterDialect(benchmark::State& state) {
    const std::string& source = exporterDialect(static_cast<std::size_t>(state.range(0)));
    if (source.empty()) {
        state.SkipWithError("CODELARK_REAL_SOURCES names no folder with etxt_*.txt sources");
        return;
    }
    IdeRenderer renderer;
    std::size_t pageBytes = renderer.renderForView(source).size();  // warm-up
    for (auto _ : state) {
        const std::string page = renderer.renderForView(source);
        pageBytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    reportSizes(state, source, pageBytes);
}
BENCHMARK(BM_RenderExporterDialect)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Distinct quoted texts, as in a long table of messages written on one line.
void BM_ManyQuotedTextsInOneLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string line = "x = ";
    for (int i = 0; i < count; ++i) {
        line += codelark::text::fromUtf8("“文本" + std::to_string(i) + "”, ");
    }
    const std::string source = codelark::text::fromUtf8(".子程序 测试\r\n") + line;
    IdeRenderer renderer;
    for (auto _ : state) {
        const std::string page = renderer.renderForView(source);
        benchmark::DoNotOptimize(page.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ManyQuotedTextsInOneLine)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The worst case for the page itself: one quoted text repeated k times is wrapped 1..k times.
void BM_RepeatedQuotedText(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string line = "x = ";
    for (int i = 0; i < count; ++i) {
        line += codelark::text::fromUtf8("“同一个” ");
    }
    const std::string source = codelark::text::fromUtf8(".子程序 测试\r\n") + line;
    IdeRenderer renderer;
    std::size_t pageBytes = 0;
    for (auto _ : state) {
        const std::string page = renderer.renderForView(source);
        pageBytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["page_MB"] = static_cast<double>(pageBytes) / (1 << 20);
}
BENCHMARK(BM_RepeatedQuotedText)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

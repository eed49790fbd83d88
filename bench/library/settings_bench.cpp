// A settings file of 50 MB (junk lines before the program's keys, or one 50 MB line): the reads
// the program makes at start, and the write a selection change makes. The anchor reads the whole
// file into memory once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/library_size.h"
#include "library/settings_file.h"
#include "text/gb_literal.h"

namespace {

using namespace codelark;
namespace fs = std::filesystem;

// 50u << 20 is 52,428,800 bytes; the junk part stops at the first line that reaches this size, and
// the program's sections are added after it.
constexpr std::size_t kFileBytes = 50u << 20;

std::string programSections() {
    // These sections come after the junk, so every key the program reads sits past the 50 MB. Some
    // keys in startKeys are not written here, so those reads find nothing.
    return GB("[选择夹]\r\n现行选中项=1\r\n[树型框]\r\n现行选中项=12\r\n[查找]\r\n查找对象=1\r\n") +
           GB("查找模式=0\r\n查找内容=abc\r\n[布局]\r\n工具栏=真\r\n状态栏=真\r\n保持前端=假\r\n") +
           GB("分隔条左边=180\r\n位置=0\r\n左边=10\r\n顶边=10\r\n宽度=800\r\n高度=600\r\n");
}

// shape 0: junk lines first; 1: one line of 50 MB first.
fs::path settingsFile(int shape) {
    const fs::path dir = fs::temp_directory_path() / "codelark-bench-settings";
    const fs::path path = dir / ("Codelark-" + std::to_string(shape) + ".ini");
    bench::buildOnce(dir / std::to_string(shape), [&] {
        std::string content = "[junk]\r\n";
        if (shape == 0) {
            // Each junk line is about 30 bytes, so shape 0 holds well over a million lines before
            // the program's keys.
            for (int i = 0; content.size() < kFileBytes; ++i) {
                content += "key" + std::to_string(i) + "=some value nobody reads\r\n";
            }
        } else {
            // Shape 1 puts "long=" and 52,428,800 'x' characters on a single line with no line
            // break inside it.
            content += "long=" + std::string(kFileBytes, 'x') + "\r\n";
        }
        content += programSections();
        // Binary mode keeps the CR LF pairs exactly as written.
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    });
    return path;
}

const std::vector<std::pair<std::string, std::string>>& startKeys() {
    // This is built on the first call and shared by every later run and iteration.
    static const std::vector<std::pair<std::string, std::string>> keys = {
        {GB("选择夹"), GB("现行选中项")}, {GB("树型框"), GB("现行选中项")},
        {GB("查找"), GB("查找对象")},     {GB("查找"), GB("查找模式")},
        {GB("查找"), GB("查找内容")},     {GB("查找"), GB("区分大小写")},
        {GB("查找"), GB("精确匹配")},     {GB("查找"), GB("匹配多行")},
        {GB("查找"), GB("全局匹配")},     {GB("布局"), GB("工具栏")},
        {GB("布局"), GB("状态栏")},       {GB("布局"), GB("保持前端")},
        {GB("布局"), GB("分隔条左边")},   {GB("布局"), GB("位置")},
        {GB("布局"), GB("左边")},         {GB("布局"), GB("顶边")},
        {GB("布局"), GB("宽度")},         {GB("布局"), GB("高度")},
        {GB("编辑框"), GB("缩放")},       {GB("同步"), GB("同步文件夹")},
    };
    return keys;
}

void BM_SettingsWholeFileRead(benchmark::State& state) {
    const fs::path path = settingsFile(static_cast<int>(state.range(0)));
    // The buffer is sized once outside the loop, so the timed part is only opening and reading the
    // file.
    std::vector<char> buffer(fs::file_size(path));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_SettingsWholeFileRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SettingsStartReads(benchmark::State& state) {
    // The file is opened before the loop, so only the 20 readSetting calls of each iteration are
    // timed.
    const SettingsFile settings(settingsFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        for (const auto& [section, key] : startKeys()) {
            benchmark::DoNotOptimize(settings.readSetting(section, key));
        }
    }
    // This reports the 20 keys read per iteration.
    state.counters["reads"] = static_cast<double>(startKeys().size());
}
BENCHMARK(BM_SettingsStartReads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(1): 0 the selection keeps its number of digits (12 and 13), 1 it changes (9 and 10).
void BM_SettingsSelectionWrite(benchmark::State& state) {
    SettingsFile settings(settingsFile(static_cast<int>(state.range(0))));
    const bool lengthChanges = state.range(1) != 0;
    int round = 0;
    for (auto _ : state) {
        // Rounds alternate between two values: 12 and 13 (both two digits), or 9 and 10 (one
        // digit, then two).
        const int value = lengthChanges ? 9 + (round & 1) : 12 + (round & 1);
        settings.writeInteger(GB("树型框"), GB("现行选中项"), value);
        ++round;
    }
    // This restores 12, the value the file was built with, so later runs on the same file start
    // from it.
    settings.writeInteger(GB("树型框"), GB("现行选中项"), 12);
}
// The four argument pairs cover both file shapes, each with and without a change in digit count.
BENCHMARK(BM_SettingsSelectionWrite)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

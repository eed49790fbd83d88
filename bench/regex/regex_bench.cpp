// The matcher over 1 MB of generated Easy Language code with repeated groups that can match the
// empty text: each of their optional iterations is checked, so these figures show what the check
// costs next to a pattern of the same shape whose group cannot match the empty text.
#include <benchmark/benchmark.h>

#include <string>

#include "regex/regex_matcher.h"
#include "text/gb_text.h"

namespace {

using namespace codelark;

const std::string& sourceText() {
    static const std::string text = [] {
        const std::string block = text::fromUtf8(
            ".子程序 取窗口标题, 文本型, 公开\r\n"
            ".参数 窗口句柄, 整数型\r\n"
            ".局部变量 标题, 文本型\r\n"
            ".局部变量 长度, 整数型\r\n"
            "长度 = 取窗口文本长度 (窗口句柄) + 1\r\n"
            "标题 = 取空白文本 (长度)\r\n"
            "取窗口文本 (窗口句柄, 标题, 长度)\r\n"
            "返回 (标题)\r\n\r\n");
        std::string out;
        while (out.size() < 1024 * 1024) {
            out += block;
        }
        return out;
    }();
    return text;
}

void runPattern(benchmark::State& state, const char* utf8Pattern) {
    const std::string& text = sourceText();
    regex::RegexMatcher matcher;
    matcher.create(text::fromUtf8(utf8Pattern), {.ignoreCase = false, .multiline = true});
    int count = 0;
    for (auto _ : state) {
        count = matcher.execute(text);
    }
    if (count == 0 || matcher.lastRunCapped()) {
        state.SkipWithError("the pattern found nothing or reached the cap");
    }
    state.counters["matches"] = count;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// What a call passes: the group can match the empty text, so its iterations are checked.
void BM_RepeatedGroup_CanBeEmpty(benchmark::State& s) {
    runPattern(s, R"(\(([^()]*)*\))");
}
void BM_RepeatedGroup_NeverEmpty(benchmark::State& s) {
    runPattern(s, R"(\(([^()]+)*\))");
}
// The arguments of a call one by one, lazily.
void BM_LazyRepeatedGroup_CanBeEmpty(benchmark::State& s) {
    runPattern(s, R"(\((\s*[^,()]*,?)*?\))");
}
void BM_LazyRepeatedGroup_NeverEmpty(benchmark::State& s) {
    runPattern(s, R"(\((\s*[^,()]+,?)*?\))");
}

BENCHMARK(BM_RepeatedGroup_CanBeEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedGroup_NeverEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LazyRepeatedGroup_CanBeEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LazyRepeatedGroup_NeverEmpty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

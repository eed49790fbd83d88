#pragma once
// grep over the same texts as the anchor of the search figures, run as a child process: its
// processor time is reported as the counter grep_cpu_ms, to compare with the CPU column of the
// other rows on a busy machine.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "bench/search/search_library.h"

namespace codelark::bench {

inline double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Runs the shell `command` with its output going to `output` once per iteration.
inline void runGrep(benchmark::State& state, const std::string& command,
                    const std::string& output = "/dev/null") {
    data();
    const double before = childCpuSeconds();
    for (auto _ : state) {
        if (std::system((command + " > '" + output + "'").c_str()) == -1) {
            state.SkipWithError("grep could not be run");
        }
    }
    state.counters["grep_cpu_ms"] =
        (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
}

}  // namespace codelark::bench

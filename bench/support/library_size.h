// The size of the benchmark libraries, chosen per run, and the cache folder that belongs to it.
//
// CODELARK_BENCH_NODES sets the number of nodes (1,000 to 10,000,000; 100,000 without it), so that
// bench/report can run the same benchmarks on several sizes. Cached libraries carry the size in
// their folder name: a run never meets a library built for another size.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace codelark::bench {

inline constexpr int kDefaultLibraryNodes = 100000;
inline constexpr int kFewestLibraryNodes = 1000;  // ten leaves a folder in the 10 x 10 shapes
inline constexpr int kMostLibraryNodes = 10000000;

/// The nodes asked for by CODELARK_BENCH_NODES; a bad value ends the run with a message.
inline int libraryNodes() {
    static const int nodes = [] {
        const char* chosen = std::getenv("CODELARK_BENCH_NODES");
        if (chosen == nullptr || *chosen == '\0') {
            return kDefaultLibraryNodes;
        }
        const std::string_view text(chosen);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() ||
            value < kFewestLibraryNodes || value > kMostLibraryNodes) {
            std::fprintf(stderr, "CODELARK_BENCH_NODES must be a whole number from %d to %d\n",
                         kFewestLibraryNodes, kMostLibraryNodes);
            std::exit(2);
        }
        return value;
    }();
    return nodes;
}

/// temp/codelark-bench-NAME-NODES: the place for a library built once and reused by later runs.
inline std::filesystem::path cacheDir(std::string_view name) {
    return std::filesystem::temp_directory_path() /
           ("codelark-bench-" + std::string(name) + "-" + std::to_string(libraryNodes()));
}

/// Runs `build` into a fresh `dir` unless an earlier run finished building there; a build cut
/// short leaves no mark and is done again.
inline void buildOnce(const std::filesystem::path& dir, const std::function<void()>& build) {
    const std::filesystem::path done = dir / "complete";
    if (std::filesystem::exists(done)) {
        return;
    }
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    build();
    std::ofstream(done) << "built\n";
}

}  // namespace codelark::bench

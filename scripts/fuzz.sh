#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (instrumented, address and undefined-behaviour checks).
# With a target name and seconds, runs that target for longer: scripts/fuzz.sh render 600
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CODELARK_FUZZ_BUILD:-$root/build/fuzz}
targets=(fuzz_render fuzz_declaration fuzz_split fuzz_settings fuzz_regex)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCODELARK_FUZZ=ON -DCODELARK_BUILD_GUI=OFF -DCODELARK_BUILD_TESTS=OFF \
    -DCODELARK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

if (($# >= 1)); then
    name=$1
    seconds=${2:-300}
    work="$build/work/$name"
    mkdir -p "$work"
    exec "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "$work" "$root/fuzz/corpus/$name"
fi

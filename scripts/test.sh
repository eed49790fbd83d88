#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CODELARK_TEST_BUILD:-$root/build/test}

"$root/scripts/install-deps.sh"
# The fuzz targets are built by clang apart; CTest runs each for a few seconds.
fuzz_build="$build-fuzz"
CODELARK_FUZZ_BUILD="$fuzz_build" "$root/scripts/fuzz.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCODELARK_FUZZ_BUILD_DIR="$fuzz_build" >/dev/null
cmake --build "$build"
if [[ $(id -u) -eq 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd "$build"
# Timing goals (the 50 MB paste's window pings) run apart: scripts/responsiveness.sh.
ctest --output-on-failure --timeout 900 -j "$(nproc)" -LE responsiveness

#!/usr/bin/env bash
# Runs clang-tidy with the checks of the root .clang-tidy over the program's own .cpp files and
# the headers they include, compiled as the build's compile_commands.json says. By default the
# Qt-free folders, the widgets folders and the command line: the tests, benchmarks, fuzz targets
# and the main window's Qt files (each parses all of Qt) stay out, to keep the run to a few
# minutes; name app to check those too.
#   scripts/clang-tidy.sh BUILD_DIR [FOLDER...]    e.g. scripts/clang-tidy.sh build/dev editing
# Exit 77 (skipped) when clang-tidy or run-clang-tidy is not installed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: scripts/clang-tidy.sh BUILD_DIR [FOLDER...]}" && pwd)
shift
tidy=$(command -v clang-tidy) || { echo "skipped: clang-tidy not installed"; exit 77; }
runner=$(command -v run-clang-tidy || command -v run-clang-tidy.py) ||
    { echo "skipped: run-clang-tidy not installed"; exit 77; }
if [[ ! -f $build/compile_commands.json ]]; then
    echo "$build/compile_commands.json is missing: configure the build first"
    exit 1
fi

folders=("$@")
if ((${#folders[@]} == 0)); then
    folders=(text language library regex search index render display editing clipboard sync dialogs
        clipboard/widgets dialogs/widgets search/widgets app/commands app/layout app/startup cli)
fi
files="^$root/($(IFS='|'; echo "${folders[*]}"))/[^/]*\\.cpp\$"
jobs=${CODELARK_TIDY_JOBS:-$(nproc)}
"$runner" -quiet -p "$build" -j "$jobs" -clang-tidy-binary "$tidy" "$files" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' | grep -vE '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers'
status=${PIPESTATUS[0]}
if ((status != 0)); then
    echo "FAILED: clang-tidy found problems (see above; the checks are in .clang-tidy)"
fi
exit "$status"

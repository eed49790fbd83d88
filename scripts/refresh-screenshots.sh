#!/usr/bin/env bash
# Refreshes the README's pictures from the end-to-end gallery: the real program on a virtual
# display with a window manager, pictured by the sessions that show the main window with a
# rendered page and the find window.
# Usage: refresh-screenshots.sh [BUILD_DIR]; without one, the release build that scripts/run.sh
# makes is brought up to date and used.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
if (($# >= 1)); then
    build=$(cd "$1" && pwd)
else
    build=$root/build/release
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCODELARK_BUILD_TESTS=OFF -DCODELARK_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target Codelark codelark-cli
fi
if [[ $(id -u) -eq 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
artifacts=$(mktemp -d)
trap 'rm -rf "$artifacts"' EXIT
# The page session pastes a real exporter-dialect program when it finds the shared sources.
export CODELARK_REAL_SOURCES=${CODELARK_REAL_SOURCES:-$root/../shared/corpus/real}
for session in pages_of_pasted_code dialogs_gallery; do
    python3 "$root/tests/e2e/e2e.py" "$session" "$build/app/Codelark" "$build/cli/codelark-cli" \
        "$artifacts"
done
# The pictures are of the whole screen; only the windows are kept.
convert "$artifacts/page_exporter_dialect.png" -trim +repage "$root/docs/main-window.png"
convert "$artifacts/dialog_find.png" -trim +repage "$root/docs/find-window.png"
echo "refreshed docs/main-window.png and docs/find-window.png"

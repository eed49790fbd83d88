#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Codelark from its own folder.
# The library files live beside the program in that folder, so rebuilding never touches them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
home=${CODELARK_HOME:-$HOME/Codelark}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCODELARK_BUILD_TESTS=OFF -DCODELARK_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target Codelark codelark-cli

mkdir -p "$home"
install -m 755 "$root/build/release/app/Codelark" "$home/Codelark"
install -m 755 "$root/build/release/cli/codelark-cli" "$home/codelark-cli"
if [[ $(id -u) -eq 0 ]]; then
    # The web view's sandbox cannot run as root.
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$home/Codelark" "$@"

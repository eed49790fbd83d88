#!/usr/bin/env bash
# Runs the timing goals that the test command leaves out: the real program pinged from outside
# while it takes a 50 MB paste. Needs the test build that scripts/test.sh makes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CODELARK_TEST_BUILD:-$root/build/test}
if [[ $(id -u) -eq 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd "$build"
ctest --output-on-failure --timeout 900 -L responsiveness

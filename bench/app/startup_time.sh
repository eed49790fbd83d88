#!/usr/bin/env bash
# Time from the start of the Codelark process to its window being on screen, with an empty
# library and with the library that app_bench builds (100,000 nodes, or NODES), next to the anchor:
# a bare Qt window with a web view (bare_web_window). Runs alternate so that all see the same
# machine. Runs under Xvfb without a window manager.
# Usage: startup_time.sh BUILD_DIR [RUNS] [NODES]
#   (run CODELARK_BENCH_NODES=NODES BUILD_DIR/bench/app/app_bench once before)
# Prints one line a program: "NAME: median N ms of: ..." for empty, large and anchor.
set -euo pipefail

if [[ ${1:-} == --measure ]]; then
    shift
    program=$1
    log=$(dirname "$program")/../$(basename "$(dirname "$program")").log
    # One X client watches the root window for the first top-level window being mapped.
    coproc WATCH { exec stdbuf -oL xev -root -event substructure; }
    sleep 0.3
    start=$(date +%s%N)
    "$program" >"$log" 2>&1 &
    app=$!
    mapped=""
    while read -r -t 30 line <&"${WATCH[0]}"; do
        [[ $line == *MapNotify* ]] && mapped=1
        if [[ -n $mapped && $line == *"override NO"* ]]; then
            break
        fi
    done
    shown=$(date +%s%N)
    kill "$WATCH_PID" 2>/dev/null || true
    if ! kill -0 "$app" 2>/dev/null || [[ -z $mapped ]]; then
        echo "the program ended or showed no window (display $DISPLAY):" >&2
        cat "$log" >&2
        exit 1
    fi
    echo $(((shown - start) / 1000000))
    kill "$app"
    wait "$app" 2>/dev/null || true
    exit
fi
if [[ ${1:-} == --session ]]; then
    shift
    runs=$1
    shift
    declare -A times
    for ((r = 0; r < runs; r++)); do
        for program in "$@"; do
            times[$program]+="$(bash "$0" --measure "$program") "
        done
    done
    for program in "$@"; do
        sorted=$(tr ' ' '\n' <<<"${times[$program]}" | grep . | sort -n)
        median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
        echo "$(basename "$(dirname "$program")"): median ${median} ms of: $(tr '\n' ' ' <<<"$sorted")"
    done
    exit
fi

build=$1
runs=${2:-7}
nodes=${3:-100000}
large=${TMPDIR:-/tmp}/codelark-app-bench-$nodes
[[ -f $large/complete ]] || {
    echo "run CODELARK_BENCH_NODES=$nodes $build/bench/app/app_bench first" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/large" "$work/anchor"
cp "$large"/Codelark.edb "$large"/Codelark.edt "$work/large/"
cp "$build/app/Codelark" "$work/empty/"
cp "$build/app/Codelark" "$work/large/"
programs=("$work/empty/Codelark" "$work/large/Codelark")
if [[ -x $build/bench/app/bare_web_window ]]; then
    cp "$build/bench/app/bare_web_window" "$work/anchor/"
    programs+=("$work/anchor/bare_web_window")
else
    echo "no anchor: build the bare_web_window target" >&2
fi
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
    bash "$0" --session "$runs" "${programs[@]}"

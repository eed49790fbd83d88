#!/usr/bin/env bash
# Starts Codelark from a fresh program directory under Xvfb with a window manager, creates a node
# and types its code with real key presses, checks that a second start only wakes the first,
# closes the window with Alt+F4 and checks the store and the settings file.
# Usage: main_window_e2e.sh PATH/TO/Codelark PATH/TO/codelark-cli
set -euo pipefail

# Runs inside the virtual display: main_window_e2e.sh --session WORKDIR
session() {
    local work=$1
    local dir=$work/program
    openbox >/dev/null 2>&1 &
    local wm=$!
    sleep 1

    "$dir/Codelark" >"$work/first.log" 2>&1 &
    local app=$!
    local window=""
    for _ in $(seq 1 120); do
        window=$(xdotool search --name "^Codelark 1\.4" 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && break
        sleep 0.5
    done
    if [[ -z "$window" ]]; then
        echo "FAIL: the main window did not appear"; cat "$work/first.log"; return 1
    fi
    xdotool windowactivate --sync "$window"
    sleep 1

    # A second start on the same directory only brings the first to the front, writing nothing.
    local before after
    before=$(ls -l --time-style=+%s.%N "$dir")
    if ! timeout 60 "$dir/Codelark" >"$work/second.log" 2>&1; then
        echo "FAIL: the second start did not end by itself"; return 1
    fi
    after=$(ls -l --time-style=+%s.%N "$dir")
    if [[ "$before" != "$after" ]]; then
        echo "FAIL: the second start changed the program directory"
        diff <(echo "$before") <(echo "$after") || true
        return 1
    fi
    if ! kill -0 "$app" 2>/dev/null; then
        echo "FAIL: the first program ended"; return 1
    fi
    xdotool windowactivate --sync "$window"
    sleep 0.5

    # The root is selected and the tree has the focus: "2" makes a program-set node under the
    # root, selected, with its label open for typing.
    xdotool key --delay 150 2
    sleep 1
    xdotool type --delay 80 "Alpha"
    xdotool key Return
    sleep 0.5
    # Into the code, two lines, back to the tree, and up to the root: the code is stored.
    xdotool key Tab
    sleep 0.5
    xdotool type --delay 50 "hello"
    xdotool key Return
    xdotool type --delay 50 "world"
    sleep 0.5
    xdotool key shift+Tab
    sleep 0.5
    xdotool key Up
    sleep 1

    xdotool key alt+F4
    for _ in $(seq 1 120); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$app" 2>/dev/null; then
        echo "FAIL: the program did not end after Alt+F4"; kill "$app"; return 1
    fi
    if ! wait "$app"; then
        echo "FAIL: the program ended with an error"; cat "$work/first.log"; return 1
    fi
    kill "$wm" 2>/dev/null || true
}

if [[ ${1:-} == --session ]]; then
    session "$2"
    exit
fi

program=$1
cli=$2
for tool in xvfb-run xdotool openbox iconv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d /tmp/codelark-e2e.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/program"
cp "$program" "$work/program/Codelark"
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" bash "$0" --session "$work"
dir=$work/program

fail() {
    echo "FAIL: $*"
    exit 1
}

# FNV-1a 64 of a byte string, as codelark-cli prints it.
fnv1a() {
    local data=$1 hash=-3750763034362895579 i c
    local LC_ALL=C
    for ((i = 0; i < ${#data}; i++)); do
        printf -v c '%d' "'${data:i:1}"
        hash=$(((hash ^ (c & 255)) * 1099511628211))
    done
    printf '%016x' "$hash"
}

tree=$("$cli" tree "$dir")
echo "$tree"
expected_code=$'hello\r\nworld'
expected=$(printf '1\t2\t代码\tAlpha\t0\t%d\t%s\t0\t%s' "${#expected_code}" \
    "$(fnv1a "$expected_code")" "$(fnv1a "")")
[[ $(echo "$tree" | wc -l) -eq 3 ]] || fail "the library should hold the root and one node"
[[ $(echo "$tree" | sed -n 1p) == index$'\t'level$'\t'kind$'\t'name* ]] || fail "no header line"
[[ $(echo "$tree" | sed -n 3p) == "$expected" ]] || fail "node line differs: expected $expected"

settings=$(iconv -f GB18030 -t UTF-8 "$dir/Codelark.ini" | tr -d '\r')
echo "$settings"
expect_in_settings() {
    grep -qxF "$1" <<<"$settings" || fail "settings lack '$1'"
}
expect_in_settings "[树型框]"
expect_in_settings "现行选中项=0"
expect_in_settings "[布局]"
expect_in_settings "工具栏=真"
expect_in_settings "状态栏=真"
expect_in_settings "保持前端=假"
expect_in_settings "分隔条左边=180"
expect_in_settings "位置=0"
expect_in_settings "左边=50"
expect_in_settings "顶边=50"
expect_in_settings "宽度=552"
expect_in_settings "高度=387"
if grep -q "选择夹" <<<"$settings"; then
    fail "no tab was clicked, yet the tab was stored"
fi
[[ -e "$dir/\$ide.Html" ]] && fail "the page file was not deleted at close"
[[ -e "$dir/Codelark.lock" ]] && fail "the lock file was left behind"
echo "PASS"

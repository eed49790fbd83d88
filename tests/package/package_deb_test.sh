#!/usr/bin/env bash
# Builds the .deb from the build tree, unpacks it with dpkg-deb -x into a temporary root, checks
# that every file is in its place and that the package names its runtime dependencies, then
# starts the unpacked program on a virtual display: its window appears and its library is made
# in the user's data folder, not beside the program.
# Usage: package_deb_test.sh BUILD_DIR VERSION
set -euo pipefail

if [[ ${1:-} == --session ]]; then
    # Inside the virtual display: --session ROOT HOME
    root=$2 home=$3
    HOME=$home XDG_DATA_HOME= XDG_CONFIG_HOME= "$root/usr/bin/Codelark" >"$home/run.log" 2>&1 &
    app=$!
    window=""
    for _ in $(seq 1 120); do
        window=$(xdotool search --name "^Codelark " 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && break
        sleep 0.5
    done
    store=$home/.local/share/Codelark/Codelark/Codelark.edb
    for _ in $(seq 1 60); do
        [[ -f $store ]] && break
        sleep 0.5
    done
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    if [[ -z $window ]]; then
        echo "FAIL: the installed program showed no window"; cat "$home/run.log"; exit 1
    fi
    if [[ ! -f $store ]]; then
        echo "FAIL: no library in the user's data folder"; find "$home" -maxdepth 5; exit 1
    fi
    if ls "$root/usr/bin" | grep -q '^Codelark\.'; then
        echo "FAIL: the installed program wrote beside itself"; ls "$root/usr/bin"; exit 1
    fi
    exit 0
fi

build=$1 version=$2
for tool in cpack dpkg-deb xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool not installed"; exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
    || { echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/out" -name 'codelark_*.deb' -not -path '*/_CPack_Packages/*' | head -1)
[[ -n $deb ]] || { echo "FAIL: no .deb made"; ls -R "$work/out"; exit 1; }

info=$(dpkg-deb --info "$deb")
depends=$(printf '%s\n' "$info" | sed -n 's/^ Depends: //p')
for package in libqt6widgets6 libqt6webenginewidgets6 libsqlite3-0 libpcre2-8-0 libicu \
    libqt6svg6 qt6-translations-l10n; do
    if [[ ",$depends" != *[,\ ]$package* ]]; then
        echo "FAIL: the package does not depend on $package"; printf '%s\n' "$info"; exit 1
    fi
done
[[ $(printf '%s\n' "$info" | sed -n 's/^ Version: //p') == "$version" ]] \
    || { echo "FAIL: version"; printf '%s\n' "$info"; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root"
id=org.codelark.Codelark
files=(usr/bin/Codelark usr/bin/codelark-cli
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man1/codelark-cli.1
    usr/share/doc/codelark/README.md)
for size in 16 22 24 32 48 64 128 256; do
    files+=(usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for f in "${files[@]}"; do
    [[ -s $root/$f ]] || { echo "FAIL: $f missing from the package"; (cd "$root" && find . -type f); exit 1; }
done
grep -q '^Categories=Development;Utility;$' "$root/usr/share/applications/$id.desktop" \
    || { echo "FAIL: desktop entry categories"; exit 1; }
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" \
        || { echo "FAIL: the AppStream file does not validate"; exit 1; }
fi
grep -q 'codelark-cli' "$root/usr/share/man/man1/codelark-cli.1" || { echo "FAIL: man page"; exit 1; }
[[ $("$root/usr/bin/codelark-cli" --version) == "codelark-cli $version" ]] \
    || { echo "FAIL: codelark-cli --version"; exit 1; }
[[ $("$root/usr/bin/Codelark" --version) == "Codelark $version" ]] \
    || { echo "FAIL: Codelark --version"; exit 1; }

mkdir -p "$work/home"
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    bash "$0" --session "$root" "$work/home"
echo "passed: the package installs and starts"

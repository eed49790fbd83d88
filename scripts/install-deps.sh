#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-webengine-dev qt6-svg-dev libqt6svg6 qt6-image-formats-plugins
    libqscintilla2-qt6-dev
    libqt6opengl6-dev qt6-translations-l10n
    libsqlite3-dev libpcre2-dev libicu-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3-html5lib
    python3 unicode-data
    clang libclang-rt-14-dev clang-tidy
    xvfb xauth xdotool xclip openbox x11-utils imagemagick
    fonts-wqy-microhei
    g++-mingw-w64-x86-64-posix appstream librsvg2-bin help2man dpkg-dev
    passwd util-linux
    nodejs
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node may come from elsewhere than Debian; any working node will do for the differential tests.
if command -v node >/dev/null 2>&1; then
    filtered=()
    for p in "${missing[@]}"; do [[ "$p" == nodejs ]] || filtered+=("$p"); done
    missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

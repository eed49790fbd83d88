#!/usr/bin/env bash
# Shows that the Qt-free code still builds for Windows: every source of the Qt-free folders and
# the Windows platform file is compiled by the MinGW-w64 cross compiler (syntax and types only,
# since the Windows builds of SQLite, PCRE2 and ICU are not here; their headers are), and no
# POSIX-only header appears outside the platform files (named platform_*.cpp).
# Exit 77 (skipped) when the cross compiler is missing.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
compiler=${CODELARK_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "skipped: $compiler not installed"
    exit 77
fi

qt_free=(text library regex search render editing clipboard dialogs app/commands app/layout app/startup cli)
for folder in app/core display folder sync quickfind index language; do
    [[ -d $folder ]] && qt_free+=("$folder")
done
# A POSIX platform file is for POSIX systems alone; its Windows twin is compiled instead.
mapfile -t sources < <(find "${qt_free[@]}" -maxdepth 1 -name '*.cpp' ! -name 'platform_posix.cpp' | sort)
sources+=(app/platform_windows.cpp)

failed=0
posix_only='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dlfcn|pthread|signal|termios|pwd|grp|poll|dirent|syslog|sys/[a-z_]+|netinet/[a-z_]+|arpa/[a-z_]+)\.h>'
for source in "${sources[@]}"; do
    case $(basename "$source") in
        platform_*) ;;
        *)
            if grep -nE "$posix_only" "$source"; then
                echo "$source: a POSIX-only header outside the platform files"
                failed=1
            fi
            ;;
    esac
done

# Only the few library headers the Qt-free code includes, so that no Linux system header leaks in.
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
for h in sqlite3.h sqlite3ext.h pcre2.h zlib.h zconf.h; do ln -s "/usr/include/$h" "$headers/$h"; done
ln -s /usr/include/unicode "$headers/unicode"

jobs=${CODELARK_PORTABLE_JOBS:-2}
export compiler headers
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c \
    '"$compiler" -std=c++20 -fsyntax-only -Wall -I. -isystem "$headers" -DPCRE2_CODE_UNIT_WIDTH=8 -DCODELARK_VERSION=\"0\" {} || { echo "{}: does not compile for Windows"; exit 1; }' \
    || failed=1

if ((failed)); then
    echo "FAILED: the Qt-free code is not portable"
    exit 1
fi
echo "portable: ${#sources[@]} sources compile for Windows"

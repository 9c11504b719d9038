#!/usr/bin/env bash
# Builds the Windows downloads twice, each time from a clean clone of the
# last commit, with tools/build-windows (as ./setup windows does), and
# passes only when the two zips and the two installers are the same bytes.
# The second build differs in the folder, the build folder's name, the
# files' times, the umask and the time zone. Both use the same cross-built
# Qt from the cache: the one the commit's tools/qt-for-windows builds, not
# any other in the cache. Skips when that Qt is not built yet (the Windows
# build has not run; under CI=true, where ./setup test has built it, that
# fails) or the tools are missing.
# usage: check_reproducible.sh SOURCE_DIR VERSION
set -euo pipefail

source_dir=$1 version=$2
# The compilers and NSIS are Debian 13's, in the build root on Debian 12
# (tools/in-debian13), which the Qt for Windows in the cache comes with.
for tool in git sha256sum; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (./setup test installs it)"
        exit 77
    fi
done
if ! commit=$(git -C "$source_dir" rev-parse --verify HEAD 2>/dev/null); then
    echo "SKIPPED: $source_dir is not a git clone, so there is no commit to build"
    exit 77
fi
no_qt() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $1; under CI=true ./setup test has built it"
        exit 1
    fi
    echo "SKIPPED: $1 (./setup windows --build-only builds it)"
    exit 77
}
# No Qt for Windows at all: nothing to ask (asking may make the build root).
if [ -z "$(ls -d "${XDG_CACHE_HOME:-$HOME/.cache}"/quorvane/qt-mingw-*/.complete 2>/dev/null)" ]; then
    no_qt "Qt for Windows is not built yet"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
name=quorvane-$version-windows-x64

# The Qt the commit's tools build with, which they would otherwise build
# first, within the test's time.
git clone --quiet --no-hardlinks "$source_dir" "$scratch/probe"
git -C "$scratch/probe" checkout --quiet --detach "$commit"
qt=$("$scratch/probe/tools/qt-for-windows" --folder)
[ -e "$qt/.complete" ] || no_qt "$qt, the Qt for Windows of commit $commit, is not built yet"

build() {
    local clone=$1 build=$2
    git clone --quiet --no-hardlinks "$source_dir" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    [ "${3:-}" = touch ] &&
        find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
    "$clone/tools/build-windows" "$clone/$build" >"$clone.log" 2>&1 || {
        cat "$clone.log"
        echo "FAIL: the Windows build failed in $clone"
        exit 1
    }
}

first=$scratch/a/quorvane
second=$scratch/second-place/with/a/longer/path/q
(umask 022; export TZ=UTC; build "$first" build-windows)
(umask 002; export TZ=Asia/Kamchatka; build "$second" _windows-elsewhere touch)

status=0
for ext in zip exe; do
    a=$first/build-windows/$name.$ext b=$second/_windows-elsewhere/$name.$ext
    sha256sum "$a" "$b"
    if ! cmp -s "$a" "$b"; then
        echo "FAIL: two builds of commit $commit gave different $name.$ext"
        command -v diffoscope >/dev/null 2>&1 &&
            { diffoscope --no-progress --max-text-report-size 30000 "$a" "$b" || true; }
        status=1
    fi
done
[ $status -eq 0 ] && echo "PASS: the two builds of $name.zip and $name.exe are the same bytes"
exit $status

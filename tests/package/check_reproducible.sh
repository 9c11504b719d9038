#!/usr/bin/env bash
# Builds the Debian packages twice with dpkg-buildpackage, each time in a
# clean clone of the last commit (build_deb.sh), and passes only when the
# two builds give the same bytes: the game's package and its -dbgsym
# package. The second build differs in everything a build may leak: the
# folder (and its length), the files' times, the umask, the time zone, the
# locale and the time of day. diffoscope, when installed, shows where two
# packages differ.
# usage: check_reproducible.sh SOURCE_DIR PACKAGE VERSION
set -euo pipefail

source_dir=$1 package=$2 version=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in git dpkg cmp sha256sum; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (./setup test installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
arch=$(dpkg --print-architecture)
debs="${package}_${version}_${arch}.deb ${package}-dbgsym_${version}_${arch}.deb"

first=$scratch/a/quorvane
second=$scratch/second-place/with/a/longer/path/q
(
    umask 022
    export TZ=UTC LC_ALL=C.UTF-8
    bash "$here/build_deb.sh" "$source_dir" "$first"
) || exit $?
# The second clone's files carry other times, and it builds later, with
# another umask, in another time zone and language.
(
    umask 002
    export TZ=Asia/Kamchatka LC_ALL=C.UTF-8
    if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
        export LC_ALL=ru_RU.UTF-8
    fi
    bash "$here/build_deb.sh" "$source_dir" "$second" '2001-02-03 04:05:06'
) || exit $?

different=0
for deb in $debs; do
    sha256sum "$(dirname "$first")/$deb" "$(dirname "$second")/$deb"
    cmp -s "$(dirname "$first")/$deb" "$(dirname "$second")/$deb" && continue
    different=1
    echo "FAIL: two builds of the last commit gave different $deb"
    if command -v diffoscope >/dev/null 2>&1; then
        diffoscope --no-progress --max-text-report-size 60000 "$(dirname "$first")/$deb" "$(dirname "$second")/$deb" || true
    else
        echo "(install diffoscope to see where they differ)"
    fi
done
[ "$different" -eq 0 ] && echo "The two builds of $debs are the same bytes"
exit "$different"

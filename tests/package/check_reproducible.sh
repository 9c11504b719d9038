#!/usr/bin/env bash
# Builds the Debian package twice, each time from a clean clone of the last
# commit, the way the README says (`cmake --build build --target package`),
# and passes only when the two .deb files are the same bytes. The second
# build differs in everything a build may leak: the folder (and its length),
# the build folder's name, the files' times, the umask, the time zone, the
# locale and the time of day. diffoscope, when installed, shows where two
# packages differ.
# usage: check_reproducible.sh SOURCE_DIR PACKAGE VERSION
set -euo pipefail

source_dir=$1 package=$2 version=$3

for tool in git cmake cpack dpkg sha256sum; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (./setup test installs it)"
        exit 77
    fi
done
if ! commit=$(git -C "$source_dir" rev-parse --verify HEAD 2>/dev/null); then
    echo "SKIPPED: $source_dir is not a git clone, so there is no commit to build"
    exit 77
fi
if [ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
    echo "NOTE: the source has uncommitted changes; this builds commit $commit without them"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb_name=${package}_${version}_$(dpkg --print-architecture).deb

clone() {
    git clone --quiet --no-hardlinks "$source_dir" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
}

# build CLONE BUILD_FOLDER: builds the clone's package as the README says.
build() {
    local clone=$1 build=$2
    cmake -S "$clone" -B "$clone/$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >"$clone.log" 2>&1 &&
        cmake --build "$clone/$build" --parallel "$(nproc)" --target package >>"$clone.log" 2>&1 || {
        cat "$clone.log"
        echo "FAIL: the package did not build in $clone"
        exit 1
    }
    [ -f "$clone/$build/$deb_name" ] || {
        ls -l "$clone/$build"
        echo "FAIL: no $deb_name in $clone/$build"
        exit 1
    }
}

first=$scratch/a/quorvane
second=$scratch/second-place/with/a/longer/path/q
(
    umask 022
    export TZ=UTC LC_ALL=C.UTF-8
    clone "$first"
    build "$first" build
)
# The second clone's files carry other times, and it builds later, with
# another umask, in another time zone and language.
(
    umask 002
    export TZ=Asia/Kamchatka LC_ALL=C.UTF-8
    if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
        export LC_ALL=ru_RU.UTF-8
    fi
    clone "$second"
    find "$second" -path "$second/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
    build "$second" _build-elsewhere
)

first_deb=$first/build/$deb_name
second_deb=$second/_build-elsewhere/$deb_name
sha256sum "$first_deb" "$second_deb"
if cmp -s "$first_deb" "$second_deb"; then
    echo "The two builds of $deb_name are the same bytes"
    exit 0
fi
echo "FAIL: two builds of commit $commit gave different packages"
if command -v diffoscope >/dev/null 2>&1; then
    diffoscope --no-progress --max-text-report-size 60000 "$first_deb" "$second_deb" || true
else
    echo "(install diffoscope to see where they differ)"
fi
exit 1

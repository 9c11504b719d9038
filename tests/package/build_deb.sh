#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own: `dpkg-buildpackage
# -us -uc` in a clean clone of the last commit of SOURCE_DIR, made at CLONE
# (which must not exist yet). The packages, the .changes and the rest land
# beside CLONE, and the build folder (obj-*) stays in it for the checks that
# read how the game was compiled. DEB_BUILD_OPTIONS from the caller is kept;
# without one the build takes every processor. A DATE given sets the time of
# every file of the clone before the build.
# usage: build_deb.sh SOURCE_DIR CLONE [DATE]
set -euo pipefail

source_dir=$1 clone=$2 date=${3:-}
for tool in git dpkg-buildpackage dh; do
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

mkdir -p "$(dirname "$clone")"
git clone --quiet --no-hardlinks --no-checkout "$source_dir" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
if [ -n "$date" ]; then
    find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "$date" {} +
fi
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
log=$clone.log
if ! (cd "$clone" && dpkg-buildpackage -us -uc) >"$log" 2>&1; then
    cat "$log"
    echo "FAIL: dpkg-buildpackage could not build the package in $clone"
    exit 1
fi
ls -l "$(dirname "$clone")"

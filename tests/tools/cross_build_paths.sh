#!/usr/bin/env bash
# A build tree's web and Windows tests check that tree's own web and Windows
# builds (TREE-web, TREE-windows): configured afresh elsewhere, no test
# labelled web or windows names the source folder's build-web or
# build-windows, which some other tree or an earlier run left there. Without
# those builds they skip, and fail under CI=true.
# Usage: cross_build_paths.sh SOURCE_DIR
set -euo pipefail

source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/tree"
cmake -S "$source_dir" -B "$tree" >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; echo "FAIL: the tree does not configure"; exit 1; }
commands="$(cd "$tree" && ctest -N -V --label-regex '^(web|windows)$' | grep 'Test command:')"
[ -n "$commands" ] || { echo "FAIL: no web or Windows tests in the tree"; exit 1; }
if grep -e "$source_dir/build-web" -e "$source_dir/build-windows" <<<"$commands"; then
    echo "FAIL: these tests check the source folder's builds, not the tree's"
    exit 1
fi
grep -q "$tree-web/site" <<<"$commands" || { echo "FAIL: no test checks $tree-web"; exit 1; }
grep -q "$tree-windows" <<<"$commands" || { echo "FAIL: no test checks $tree-windows"; exit 1; }
# Neither build is there: each test skips, and under CI=true, where ./setup
# test makes both before these tests, each fails. (windows_reproducible
# builds its own from the cache's Qt when there is one.)
for ci in "" true; do
    (cd "$tree" && CI="$ci" ctest --label-regex '^(web|windows)$' -E '^windows_reproducible$' \
        --timeout 60 --parallel 4) >"$scratch/run" 2>&1 || true
    ran="$(grep -cE 'Test +#[0-9]+:' "$scratch/run" || true)"
    skipped="$(grep -cE 'Test +#[0-9]+:.*\*\*\*Skipped' "$scratch/run" || true)"
    failed="$(grep -cE 'Test +#[0-9]+:.*\*\*\*Failed' "$scratch/run" || true)"
    if [ -z "$ci" ] && [ "$skipped" != "$ran" ]; then
        cat "$scratch/run"; echo "FAIL: without the builds only $skipped of $ran tests skip"; exit 1
    fi
    if [ -n "$ci" ] && [ "$failed" != "$ran" ]; then
        cat "$scratch/run"; echo "FAIL: under CI=true without the builds only $failed of $ran tests fail"; exit 1
    fi
done
echo "PASS: $(wc -l <<<"$commands") web and Windows tests check $tree-web and $tree-windows;" \
    "without them $ran skip, and fail under CI=true"

#!/usr/bin/env bash
# setup as a non-root user on a machine that lacks everything, with sudo,
# apt-get, cmake and ctest replaced by recorders: apt-get gets the
# non-interactive front end although sudo resets the environment (as
# Debian's sudo does), `play` builds the game alone and `test` everything
# with the web build, and the Windows build when asked
# (QUORVANE_CROSS_BUILDS=1) or when its Qt is cached; `web --build-only` builds the web
# build and serves nothing; `windows --build-only` builds the Windows build and
# starts no Wine.
# Usage: setup_test.sh PATH-TO-SETUP
set -euo pipefail

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/clone/tools/web" "$scratch/bin" "$scratch/clone/build/app"
cp "$1" "$scratch/clone/setup"
chmod +x "$scratch/clone/setup"
log="$scratch/log"

fake() {
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$scratch/bin/$1"
    chmod +x "$scratch/bin/$1"
}
fake id 'if [ "${1:-}" = -u ]; then echo 1000; else exec /usr/bin/id "$@"; fi'
fake sudo 'exec env -i PATH="$PATH" "$@"'
fake dpkg-query 'exit 1'
fake apt-get "echo \"apt-get DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-unset} \$*\" >>$log"
fake cmake "echo \"cmake \$*\" >>$log"
fake ctest "echo ctest >>$log"
printf '#!/bin/sh\necho played >>%s\n' "$log" >"$scratch/clone/build/app/quorvane"
chmod +x "$scratch/clone/build/app/quorvane"
printf '#!/bin/sh\necho sanitized >>%s\n' "$log" >"$scratch/clone/tools/sanitized-tests"
chmod +x "$scratch/clone/tools/sanitized-tests"
printf '#!/bin/sh\necho qt-wasm >>%s\necho /cache/qt-wasm\n' "$log" >"$scratch/clone/tools/web/build-qt-wasm"
chmod +x "$scratch/clone/tools/web/build-qt-wasm"
fake python3 "echo \"python3 \$*\" >>$log"
fake wine "echo \"wine \$*\" >>$log"
printf '#!/bin/sh\necho build-windows "$@" >>%s\n' "$log" >"$scratch/clone/tools/build-windows"
chmod +x "$scratch/clone/tools/build-windows"

fail() {
    echo "FAIL: $*"
    cat "$log"
    exit 1
}

# An empty cache: no cross-built Qt from an earlier run.
export XDG_CACHE_HOME="$scratch/cache"
for what in play test "test cross" "web --build-only"; do
    : >"$log"
    cross=
    [ "$what" = "test cross" ] && cross=1
    # shellcheck disable=SC2086 # the words of "web --build-only" are two arguments
    PATH="$scratch/bin:$PATH" QUORVANE_CROSS_BUILDS=$cross "$scratch/clone/setup" ${what% cross} \
        >/dev/null
    grep -q '^apt-get .* install ' "$log" || fail "$what: nothing installed"
    if grep '^apt-get ' "$log" | grep -vq 'DEBIAN_FRONTEND=noninteractive'; then
        fail "$what: apt-get runs without the non-interactive front end"
    fi
    build="$(grep '^cmake --build' "$log" | head -n1)" || fail "$what: nothing built"
    case "$what" in
        play)
            [[ "$build" == *"--target quorvane"* ]] || fail "play builds more than the game: $build"
            if grep -q -e '^qt-wasm$' -e 'build-web' -e '^build-windows' "$log"; then
                fail "play builds the web or the Windows build"
            fi
            grep -q '^played$' "$log" || fail "play did not start the game"
            if grep '^apt-get .* install ' "$log" | grep -q weston; then
                fail "play installs the test packages"
            fi
            ;;
        test)
            # Without Qt for Windows in the cache the Windows build waits.
            [[ "$build" != *"--target"* ]] || fail "test does not build everything: $build"
            grep -q '^ctest$' "$log" || fail "test did not run ctest"
            grep -q '^cmake --preset web' "$log" || fail "test does not build the web build"
            if grep -q -e '^build-windows' "$log"; then
                fail "test builds Qt for Windows that nobody asked for"
            fi
            if grep '^apt-get .* install ' "$log" | grep -q -e mingw; then
                fail "test installs the Windows build's packages unasked"
            fi
            ;;
        "test cross")
            grep -q '^cmake --preset web' "$log" || fail "test cross does not build the web build"
            grep -q '^ctest$' "$log" || fail "test cross did not run ctest"
            grep -q '^build-windows ' "$log" || fail "test cross does not build the Windows build"
            ;;
        web*)
            grep -q '^qt-wasm$' "$log" || fail "web does not build Qt for WebAssembly"
            grep -q '^cmake --build .*build-web' "$log" || fail "web does not build the site"
            if grep -q '^python3 ' "$log"; then
                fail "web --build-only serves the site"
            fi
            ;;
    esac
    echo "$what: $build"
done
: >"$log"
PATH="$scratch/bin:$PATH" "$scratch/clone/setup" windows --build-only >/dev/null
grep -q '^apt-get .* install .*mingw' "$log" || fail "windows: the cross compiler is not installed"
grep -q '^build-windows .*/build-windows$' "$log" || fail "windows does not build into build-windows"
if grep -q -e '^wine ' -e '^cmake --build' "$log"; then
    fail "windows --build-only starts Wine or builds the Linux build"
fi
echo "windows --build-only: $(grep '^build-windows' "$log")"
echo "PASS: setup passes the front end through sudo; play builds the game alone, test the Windows build only when asked, web --build-only serves nothing, windows --build-only starts no Wine"

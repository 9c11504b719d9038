#!/usr/bin/env bash
# setup as a non-root user on a machine that lacks everything, with sudo,
# apt-get, cmake and ctest replaced by recorders: apt-get gets the
# non-interactive front end although sudo resets the environment (as
# Debian's sudo does), `play` builds the game alone and `test` everything.
# Usage: setup_test.sh PATH-TO-SETUP
set -euo pipefail

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/clone/tools" "$scratch/bin" "$scratch/clone/build/app"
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

fail() {
    echo "FAIL: $*"
    cat "$log"
    exit 1
}

for what in play test; do
    : >"$log"
    PATH="$scratch/bin:$PATH" "$scratch/clone/setup" "$what" >/dev/null
    grep -q '^apt-get .* install ' "$log" || fail "$what: nothing installed"
    if grep '^apt-get ' "$log" | grep -vq 'DEBIAN_FRONTEND=noninteractive'; then
        fail "$what: apt-get runs without the non-interactive front end"
    fi
    build="$(grep '^cmake --build' "$log")" || fail "$what: nothing built"
    case "$what" in
        play)
            [[ "$build" == *"--target quorvane"* ]] || fail "play builds more than the game: $build"
            grep -q '^played$' "$log" || fail "play did not start the game"
            if grep '^apt-get .* install ' "$log" | grep -q weston; then
                fail "play installs the test packages"
            fi
            ;;
        test)
            [[ "$build" != *"--target"* ]] || fail "test does not build everything: $build"
            grep -q '^ctest$' "$log" || fail "test did not run ctest"
            ;;
    esac
    echo "$what: $build"
done
echo "PASS: setup passes the front end through sudo; play builds the game alone"

#!/usr/bin/env bash
# setup as a non-root user on a machine that lacks everything, with sudo,
# apt-get, cmake and ctest replaced by recorders: apt-get gets the
# non-interactive front end although sudo resets the environment (as
# Debian's sudo does), `play` builds the game alone and `test` everything
# with the web and Windows builds, their Qts built beside the desktop tests
# and their own tests run after them, and a failed Qt or desktop build fails
# the run but stops nothing else, the last line telling how each went; a run
# stopped midway leaves the Qts to finish; `web --build-only` builds the web
# build and serves nothing; `windows --build-only` builds the Windows build
# and starts no Wine; any other option is refused before anything runs.
# The downloads' tools are Debian 13's: installed on Debian 13, and on
# Debian 12 what makes and enters the build root, which `test` makes before
# anything runs in the background (sudo may ask for a password).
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
# The desktop build fails when the test asks it to, as a compile error does.
fake cmake "echo \"cmake \$*\" >>$log
if [ -n \"\${DESKTOP_BUILD_FAILS:-}\" ] && [ \"\$1\" = --build ] && [[ \"\$2\" == */build ]]; then
    echo 'error: compile failed' >&2
    exit 2
fi"
fake ctest "echo \"ctest \$*\" >>$log"
printf '#!/bin/sh\necho played >>%s\n' "$log" >"$scratch/clone/build/app/quorvane"
chmod +x "$scratch/clone/build/app/quorvane"
printf '#!/bin/sh\necho sanitized >>%s\n' "$log" >"$scratch/clone/tools/sanitized-tests"
chmod +x "$scratch/clone/tools/sanitized-tests"
printf '#!/bin/sh\necho qt-wasm >>%s\necho /cache/qt-wasm\n' "$log" >"$scratch/clone/tools/web/build-qt-wasm"
chmod +x "$scratch/clone/tools/web/build-qt-wasm"
printf '#!/bin/sh\necho build-site >>%s\n' "$log" >"$scratch/clone/tools/web/build-site"
chmod +x "$scratch/clone/tools/web/build-site"
printf '#!/bin/sh\necho debian13-root >>%s\necho /cache/root\n' "$log" >"$scratch/clone/tools/debian13-root"
chmod +x "$scratch/clone/tools/debian13-root"
# What the downloads' tools come with here: the cross compiler on Debian 13,
# what makes and enters the build root on Debian 12.
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = trixie ]; then
    cross_tools=mingw
else
    cross_tools=bubblewrap
fi
fake python3 "echo \"python3 \$*\" >>$log"
fake wine "echo \"wine \$*\" >>$log"
printf '#!/bin/sh\necho build-windows "$@" >>%s\n' "$log" >"$scratch/clone/tools/build-windows"
chmod +x "$scratch/clone/tools/build-windows"
# Qt for Windows, failing when the test asks it to, and, when asked to, still
# building until the test lets it end.
cat >"$scratch/clone/tools/qt-for-windows" <<FAKE
#!/bin/sh
echo qt-windows >>$log
if [ -n "\$QT_WINDOWS_WAITS" ]; then
    while [ ! -e "\$QT_WINDOWS_WAITS" ]; do sleep 0.1; done
fi
echo qt-windows done >>$log
[ -z "\$QT_WINDOWS_FAILS" ]
FAKE
chmod +x "$scratch/clone/tools/qt-for-windows"

fail() {
    echo "FAIL: $*"
    cat "$log"
    exit 1
}

# An empty cache: no cross-built Qt from an earlier run.
export XDG_CACHE_HOME="$scratch/cache"
for what in play test "web --build-only"; do
    : >"$log"
    # shellcheck disable=SC2086 # the words of "web --build-only" are two arguments
    PATH="$scratch/bin:$PATH" "$scratch/clone/setup" $what >/dev/null
    grep -q '^apt-get .* install ' "$log" || fail "$what: nothing installed"
    if grep '^apt-get ' "$log" | grep -vq 'DEBIAN_FRONTEND=noninteractive'; then
        fail "$what: apt-get runs without the non-interactive front end"
    fi
    build="$(grep -e '^cmake --build' -e '^build-site$' "$log" | head -n1)" ||
        fail "$what: nothing built"
    case "$what" in
        play)
            [[ "$build" == *"--target quorvane"* ]] || fail "play builds more than the game: $build"
            if grep -q -e '^qt-wasm$' -e '^qt-windows$' -e '^cmake .*--preset web' -e '^build-site' \
                -e '^build-windows' -e '^debian13-root' "$log"; then
                fail "play builds the web or the Windows build"
            fi
            grep -q '^played$' "$log" || fail "play did not start the game"
            if grep '^apt-get .* install ' "$log" | grep -q weston; then
                fail "play installs the test packages"
            fi
            ;;
        test)
            [[ "$build" != *"--target"* ]] || fail "test does not build everything: $build"
            grep -q "^apt-get .* install .*$cross_tools" "$log" ||
                fail "test does not install $cross_tools for the downloads"
            if [ "$cross_tools" = bubblewrap ]; then
                first="$(grep -m1 -e '^debian13-root$' -e '^qt-wasm$' -e '^qt-windows$' "$log")"
                [ "$first" = debian13-root ] ||
                    fail "test does not make the build root before the Qts, as a user who is not root"
            fi
            for step in qt-wasm qt-windows build-site 'build-windows '; do
                grep -q "^$step" "$log" || fail "test does not run $step"
            done
            # The desktop's tests, then the sanitized ones, then those of the
            # web and Windows builds, which are made in between.
            order="$(grep -n -e '^ctest' -e '^sanitized$' -e '^build-windows ' -e '^build-site$' \
                "$log" | cut -d: -f2- | sed 's/^ctest.*--label-exclude.*/desktop tests/;
                s/^ctest.*--label-regex.*/cross tests/; s/^build-windows .*/build-windows/')"
            [ "$(echo $order)" = "desktop tests sanitized build-windows build-site cross tests" ] ||
                fail "test runs its steps in this order: $(echo $order)"
            ;;
        web*)
            grep -q '^build-site$' "$log" || fail "web does not build the site"
            if grep -q '^python3 ' "$log"; then
                fail "web --build-only serves the site"
            fi
            ;;
    esac
    echo "$what: $build"
done
# Qt for Windows fails: the run fails and says so, builds no Windows build,
# and the rest still runs.
: >"$log"
if PATH="$scratch/bin:$PATH" QT_WINDOWS_FAILS=1 "$scratch/clone/setup" test >"$scratch/out" 2>&1; then
    fail "test passes when Qt for Windows fails"
fi
grep -q '^Desktop build: passed; Windows build: FAILED; web build: passed; tests: passed; sanitized tests: passed' "$scratch/out" ||
    fail "test does not say that the Windows build failed: $(tail -n 1 "$scratch/out")"
if grep -q '^build-windows' "$log"; then
    fail "test builds the Windows build on a failed Qt"
fi
[ "$(grep -c '^ctest' "$log")" = 2 ] || fail "test does not run both test runs when Qt for Windows fails"
# The desktop build fails: the run goes on with what does not need it, ends
# with the line telling how each went, and fails.
: >"$log"
if PATH="$scratch/bin:$PATH" DESKTOP_BUILD_FAILS=1 "$scratch/clone/setup" test >"$scratch/out" 2>&1; then
    fail "test passes when the desktop build fails"
fi
tail -n 1 "$scratch/out" | grep -q '^Desktop build: FAILED; Windows build: passed; web build: passed; tests: not run;' ||
    fail "test does not end by saying that the desktop build failed: $(tail -n 3 "$scratch/out")"
if grep -q '^ctest.*--label-exclude' "$log"; then
    fail "test runs the desktop tests on a failed build"
fi
echo "a failed desktop build: $(tail -n 1 "$scratch/out")"
# A run stopped while Qt is being built leaves Qt to finish for the next run.
: >"$log"
PATH="$scratch/bin:$PATH" QT_WINDOWS_WAITS="$scratch/go" "$scratch/clone/setup" test \
    >"$scratch/out" 2>&1 &
setup_pid=$!
for _ in $(seq 100); do
    grep -q '^sanitized$' "$log" && break
    sleep 0.1
done
grep -q '^sanitized$' "$log" || fail "test never got to waiting for Qt"
kill -TERM "$setup_pid"
wait "$setup_pid" && fail "a stopped test run passes"
grep -q 'Qt goes on being built in the background' "$scratch/out" ||
    fail "a stopped test run does not say that Qt goes on being built: $(cat "$scratch/out")"
touch "$scratch/go"
for _ in $(seq 100); do
    grep -q '^qt-windows done$' "$log" && break
    sleep 0.1
done
grep -q '^qt-windows done$' "$log" || fail "a stopped test run stops Qt for Windows too"
echo "a stopped run: Qt for Windows finished after it"
# Options are taken strictly: anything else stops at the usage, having
# installed, built and served nothing.
for what in "web --buildonly" "web --build-only more" "windows --buildonly" "test --build-only" \
    "play now" "tests"; do
    : >"$log"
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    PATH="$scratch/bin:$PATH" "$scratch/clone/setup" $what >"$scratch/out" 2>&1 || status=$?
    [ "$status" = 2 ] && grep -q '^usage: ' "$scratch/out" ||
        fail "./setup $what: status $status, not the usage: $(cat "$scratch/out")"
    [ ! -s "$log" ] || fail "./setup $what runs something"
done
echo "wrong options stop at the usage"
: >"$log"
PATH="$scratch/bin:$PATH" "$scratch/clone/setup" windows --build-only >/dev/null
grep -q "^apt-get .* install .*$cross_tools" "$log" ||
    fail "windows: $cross_tools for the downloads is not installed"
grep -q '^build-windows .*/build-windows$' "$log" || fail "windows does not build into build-windows"
if grep -q -e '^wine ' -e '^cmake --build' "$log"; then
    fail "windows --build-only starts Wine or builds the Linux build"
fi
echo "windows --build-only: $(grep '^build-windows' "$log")"
echo "PASS: setup passes the front end through sudo; play builds the game alone, test everything in order, tells of a failed Qt or desktop build and leaves Qt to finish, web --build-only serves nothing, windows --build-only starts no Wine, wrong options stop at the usage"

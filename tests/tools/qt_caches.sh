#!/usr/bin/env bash
# The cross-built Qts' caches, with Debian's tools replaced by stand-ins:
#  - each Qt's folder is keyed by the text of its script (every option and
#    patch), of fetch-qt-source and of qt-source-package, and by Qt's
#    version: a change to any of them names another folder, and nothing
#    else does;
#  - build-qt-wasm waits for a build of the same Qt running beside it and
#    then takes that one's Qt, where it would wipe it;
#  - fetch-qt-source asks apt-cache policy where the installed Qt came from
#    (here an update from -security on a mirror of one's own) and fetches
#    its source from there, every apt call with a cache of its own and
#    apt's locks.
# Usage: qt_caches.sh SOURCE_DIR
set -euo pipefail

source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/clone"
mkdir -p "$clone/tools/web" "$scratch/bin"
for tool in tools/web/build-qt-wasm tools/web/fetch-qt-source tools/qt-for-windows \
    tools/qt-source-package; do
    cp "$source_dir/$tool" "$clone/$tool"
done
# The patches Qt for WebAssembly is built with are part of its key too.
cp -r "$source_dir/tools/web/qt-patches" "$clone/tools/web/qt-patches"
log="$scratch/log"
: >"$log"
fake() {
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$scratch/bin/$1"
    chmod +x "$scratch/bin/$1"
}
echo 6.8.2+dfsg-9+deb13u2 >"$scratch/qt-version"
fake dpkg-query "cat $scratch/qt-version"
fake emcc 'echo "emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.69 (Debian)"'
fake x86_64-w64-mingw32-g++-posix 'echo 14-posix'
export PATH="$scratch/bin:$PATH" QUORVANE_DEBIAN13=1 XDG_CACHE_HOME="$scratch/cache"

fail() {
    echo "FAIL: $*"
    cat "$log"
    exit 1
}

# Keys.
for script in tools/web/build-qt-wasm tools/qt-for-windows; do
    first="$("$clone/$script" --folder)"
    [ "$("$clone/$script" --folder)" = "$first" ] || fail "$script: the same text names two folders"
    changed_files=("$script" tools/web/fetch-qt-source tools/qt-source-package)
    [ "$script" = tools/web/build-qt-wasm ] &&
        changed_files+=("$(cd "$clone" && ls tools/web/qt-patches/*.patch | head -n 1)")
    for changed in "${changed_files[@]}"; do
        cp "$clone/$changed" "$scratch/kept"
        # A patch changed in place, under the same name, or a line added.
        if grep -q '^perl ' "$clone/$changed"; then
            sed -i '0,/^perl /s//perl -e 1 \&\& perl /' "$clone/$changed"
        else
            echo '# changed' >>"$clone/$changed"
        fi
        other="$("$clone/$script" --folder)"
        cp "$scratch/kept" "$clone/$changed"
        [ "$other" != "$first" ] || fail "$script keeps its Qt when $changed changes"
    done
    echo 6.8.3+dfsg-1 >"$scratch/qt-version"
    [ "$("$clone/$script" --folder)" != "$first" ] || fail "$script keeps its Qt for another Qt version"
    echo 6.8.2+dfsg-9+deb13u2 >"$scratch/qt-version"
    echo "$script: $first, another on each change"
done

# build-qt-wasm beside a build of the same Qt: it waits for that one, which
# holds the lock, and then takes its Qt. The source it would fetch is a
# recorder here.
printf '#!/bin/sh\necho fetch >>%s\nexit 1\n' "$log" >"$clone/tools/web/fetch-qt-source"
prefix="$("$clone/tools/web/build-qt-wasm" --folder)"
mkdir -p "$XDG_CACHE_HOME/quorvane"
flock "$XDG_CACHE_HOME/quorvane/qt-wasm.lock" sh -c "touch '$scratch/held'
    while [ ! -e '$scratch/go' ]; do sleep 0.1; done
    mkdir -p '$prefix' && touch '$prefix/.complete'" &
holder=$!
for _ in $(seq 100); do [ -e "$scratch/held" ] && break; sleep 0.1; done
[ -e "$scratch/held" ] || fail "the lock was never taken"
"$clone/tools/web/build-qt-wasm" >"$scratch/out" 2>&1 &
second=$!
# It either waits on the lock or goes on to build.
for _ in $(seq 100); do
    pgrep -P "$second" -x flock >/dev/null && break
    grep -q '^fetch$' "$log" && break
    sleep 0.1
done
touch "$scratch/go"
wait "$holder"
wait "$second" || fail "build-qt-wasm beside another build failed: $(cat "$scratch/out")"
if grep -q '^fetch$' "$log"; then
    fail "build-qt-wasm builds beside a build of the same Qt"
fi
[ "$(cat "$scratch/out")" = "$prefix" ] || fail "build-qt-wasm did not take the other build's Qt: $(cat "$scratch/out")"
echo "build-qt-wasm waited for the other build and took its Qt"

# fetch-qt-source: the installed Qt is an update from -security.
cp "$source_dir/tools/web/fetch-qt-source" "$clone/tools/web/fetch-qt-source"
fake apt-cache "echo \"apt-cache \$*\" >>$log
cat <<'POLICY'
qt6-base-dev:
  Installed: 6.8.2+dfsg-9+deb13u2
  Candidate: 6.8.2+dfsg-9+deb13u2
  Version table:
     6.8.3+dfsg-1 100
        100 http://deb.debian.org/debian trixie-proposed-updates/main amd64 Packages
 *** 6.8.2+dfsg-9+deb13u2 500
        500 http://mirror.example/debian-security trixie-security/main amd64 Packages
        100 /var/lib/dpkg/status
     6.8.2+dfsg-9 500
        500 http://mirror.example/debian trixie/main amd64 Packages
POLICY"
fake apt-get "echo \"apt-get \$*\" >>$log
for arg in \"\$@\"; do
    case \"\$arg\" in Dir::Etc::SourceList=*) sed 's/^/sources: /' \"\${arg#*=}\" >>$log ;; esac
done
[ \"\${*: -2:1}\" = --download-only ] && touch qt6-base_6.8.2+dfsg-9+deb13u2.dsc
exit 0"
fake dpkg-source 'mkdir -p "${*: -1}"'
: >"$log"
"$clone/tools/web/fetch-qt-source" "$scratch/src" 2>/dev/null || fail "fetch-qt-source failed"
[ -d "$scratch/src/qtbase" ] && [ -e "$scratch/src/package/qt6-base_6.8.2+dfsg-9+deb13u2.dsc" ] ||
    fail "fetch-qt-source unpacked nothing"
grep -q '^apt-cache .*policy qt6-base-dev' "$log" || fail "fetch-qt-source does not ask apt-cache policy"
[ "$(grep -c '^sources: ' "$log")" -ge 1 ] &&
    ! grep '^sources: ' "$log" | grep -vqx 'sources: deb-src \[[^]]*\] http://mirror.example/debian-security trixie-security main' ||
    fail "fetch-qt-source fetches from elsewhere than the installed Qt came from"
while read -r call; do
    cache="$(grep -o 'Dir::Cache=[^ ]*' <<<"$call")" || fail "an apt call with the system's cache: $call"
    [[ "$cache" != Dir::Cache=/var/* ]] || fail "an apt call with the system's cache: $call"
    [[ "$call" != *NoLocking* ]] || fail "an apt call without apt's locks: $call"
done < <(grep -e '^apt-get ' -e '^apt-cache ' "$log")
echo "fetch-qt-source: $(grep -m1 '^sources: ' "$log")"
echo "PASS: the Qts' folders follow their scripts' text, build-qt-wasm waits for a build beside it, fetch-qt-source fetches where the installed Qt came from with a cache of its own"

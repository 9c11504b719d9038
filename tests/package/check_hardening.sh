#!/usr/bin/env bash
# Runs hardening-check on the game as the package installs it and passes
# only when every line of its report passes, with two exceptions that are
# checked another way instead:
# - "Fortify Source functions: no, only unprotected functions found!" is a
#   false alarm, by hardening-check's own manual, for a program whose every
#   copy either has a size the compiler cannot know or one it proves safe:
#   ours copies only inside the C++ and Qt containers. The flag itself must
#   then have reached every compilation of the build.
# - "Control flow integrity" needs every object linked in to carry the
#   IBT/SHSTK marking, the C library's start files (crt1.o, crti.o ...)
#   included. Where those lack it (Debian 12) no program can have it; then
#   every object of ours must carry it, so that the marking appears as soon
#   as the toolchain's start files do.
# usage: check_hardening.sh DEB BUILD_DIR
set -euo pipefail

deb=$1 build=$2
for tool in hardening-check dpkg-deb readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (./setup test installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
game=$scratch/root/usr/games/quorvane
[ -f "$game" ] || {
    echo "FAIL: the package has no /usr/games/quorvane"
    exit 1
}

report=$(hardening-check "$game" 2>&1) || true
printf '%s\n' "$report"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
line() { grep "^ $1:" <<<"$report" | sed "s/^ $1: //"; }

for check in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    [ "$(line "$check")" = yes ] || fail "$check: $(line "$check")"
done

# Stack clash probes appear only in functions with frames above a page;
# hardening-check reports "unknown" (a pass) for a program without any.
case "$(line "Stack clash protection")" in
    yes | unknown*) ;;
    *) fail "Stack clash protection: $(line "Stack clash protection")" ;;
esac

# The compile commands of the build, one per line.
commands=$(/usr/bin/python3 -c '
import json, sys
for e in json.load(open(sys.argv[1])):
    print(e.get("command") or " ".join(e["arguments"]))
' "$build/compile_commands.json")
without() { grep -cv -- "$1" <<<"$commands" || true; }

fortify=$(line "Fortify Source functions")
case "$fortify" in
    yes* | unknown*) ;;
    "no, only unprotected functions found!")
        missing=$(without ' -D_FORTIFY_SOURCE=2 ')
        if [ "$missing" -ne 0 ]; then
            fail "Fortify Source functions: $fortify, and $missing compilation(s) went without -D_FORTIFY_SOURCE=2"
        else
            echo "Fortify Source: no fortifiable call of known size; every compilation had -D_FORTIFY_SOURCE=2"
        fi
        ;;
    *) fail "Fortify Source functions: $fortify" ;;
esac

cfi=$(line "Control flow integrity")
if [ "$cfi" != yes ]; then
    marked() { readelf -n "$1" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; }
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    unmarked_start=()
    for start in Scrt1.o crti.o crtn.o; do
        file=$("${compiler:-c++}" -print-file-name="$start")
        marked "$file" || unmarked_start+=("$file")
    done
    if [ ${#unmarked_start[@]} -eq 0 ]; then
        fail "Control flow integrity: $cfi, though the C start files carry the marking"
    else
        unmarked=()
        while IFS= read -r object; do
            marked "$object" || unmarked+=("$object")
        done < <(find "$build" -name '*.o' -not -path '*/CMakeFiles/[0-9]*')
        [ "$(without ' -fcf-protection')" -eq 0 ] || fail "some compilations went without -fcf-protection"
        if [ ${#unmarked[@]} -ne 0 ]; then
            fail "Control flow integrity: objects of ours without the IBT/SHSTK marking: ${unmarked[*]}"
        else
            echo "Control flow integrity: every object of ours is marked; these C start files are not," \
                "so no program linked here can be: ${unmarked_start[*]}"
        fi
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures hardening check(s) failed"
    exit 1
fi
echo "The installed game is hardened"

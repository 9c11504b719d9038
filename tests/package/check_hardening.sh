#!/usr/bin/env bash
# Runs hardening-check on the game as the package installs it and passes
# only when every line of its report passes ("yes", or "unknown" where
# hardening-check finds nothing to judge), with these exceptions, each
# checked another way instead:
# - "Fortify Source functions: no, only unprotected functions found!" is a
#   false alarm, by hardening-check's own manual, for a program whose every
#   call of a fortifiable function either has a size the compiler cannot
#   know or one it proves safe (the copies inside the C++ and Qt containers
#   are of that kind; today the game's fprintf is fortified, so the line says
#   yes). Should it say no, the flag must have reached every compilation.
# - "Control flow integrity" (x86: IBT and SHSTK) and "Branch Protection"
#   (AArch64: BTI and PAC) each belong to one processor family; the other's
#   line cannot say yes and is left out. The line for the package's own
#   architecture needs every object linked in to carry the marking, the C
#   library's start files (Scrt1.o, crti.o, crtn.o) included. Where those
#   lack it (Debian 12 and 13 on amd64) no program can have it; then every
#   object of ours must carry it, so that the program is marked as soon as
#   the toolchain's start files are.
# Only the compilations of the targets linked into the game count: tests and
# tools are built without the hardening flags. Every one of them must also
# carry each flag that dpkg-buildflags gives for the options debian/rules
# sets, as Debian's own packages are built.
# usage: check_hardening.sh DEB BUILD_DIR SHIPPED_TARGET...
#   BUILD_DIR  the build folder of the package (obj-* in the clone that
#              dpkg-buildpackage built)
set -euo pipefail

deb=$1 build=$2
shift 2
shipped="$*"
for tool in hardening-check dpkg-deb dpkg-buildflags readelf; do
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
arch=$(dpkg-deb -f "$deb" Architecture)

report=$(hardening-check "$game" 2>&1) || true
printf '%s\n' "$report"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The compile commands of the shipped targets, one per line, and the
# objects they make: only these count, not objects left in the build folder
# by targets that are gone. CMake builds a target's objects in its own
# folder CMakeFiles/TARGET.dir.
database=$build/compile_commands.json
shipped_entries='
import json, os, shlex, sys
folders = ["/CMakeFiles/%s.dir/" % t for t in sys.argv[2].split()]
for e in json.load(open(sys.argv[1])):
    words = e.get("arguments") or shlex.split(e["command"])
    obj = os.path.join(e["directory"], words[words.index("-o") + 1])
    if any(f in obj for f in folders):
        print(obj if sys.argv[3] == "objects" else " ".join(words))
'
commands=$(/usr/bin/python3 -c "$shipped_entries" "$database" "$shipped" commands)
objects=$(/usr/bin/python3 -c "$shipped_entries" "$database" "$shipped" objects)
[ -n "$objects" ] || fail "no compilation of the shipped targets ($shipped) in $database"
without() { grep -cvF -- "$1" <<<"$commands" || true; }

# The flags of dpkg-buildflags, worked out in the clone as the build did
# (its file prefix map names the clone).
clone=$(dirname "$build")
options=$(sed -n 's/^export DEB_BUILD_MAINT_OPTIONS = //p' "$clone/debian/rules")
[ -n "$options" ] || fail "debian/rules sets no DEB_BUILD_MAINT_OPTIONS"
build_flags=$(cd "$clone" && for kind in CPPFLAGS CXXFLAGS; do
    DEB_BUILD_MAINT_OPTIONS=$options dpkg-buildflags --get "$kind"
done)
echo "dpkg-buildflags ($options):" $build_flags
for flag in $build_flags; do
    missing=$(without " $flag ")
    [ "$missing" -eq 0 ] || fail "$missing compilation(s) of the shipped targets went without $flag"
done

# marking_of_ours NAME FLAG NOTE: the program lacks the marking NOTE; passes
# when the C start files lack it too and every object of ours has it.
marking_of_ours() {
    local name=$1 flag=$2 note=$3 compiler start file object
    local unmarked_start=() unmarked=()
    marked() { readelf -n "$1" 2>/dev/null | grep -q "$note"; }
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    for start in Scrt1.o crti.o crtn.o; do
        file=$("${compiler:-c++}" -print-file-name="$start")
        marked "$file" || unmarked_start+=("$file")
    done
    if [ ${#unmarked_start[@]} -eq 0 ]; then
        fail "$name: not marked, though the C start files are"
        return
    fi
    [ "$(without " $flag")" -eq 0 ] || fail "$name: some compilations went without $flag"
    while IFS= read -r object; do
        marked "$object" || unmarked+=("$object")
    done <<<"$objects"
    if [ ${#unmarked[@]} -ne 0 ]; then
        fail "$name: objects of ours without the marking: ${unmarked[*]}"
    else
        echo "$name: every object of ours is marked; these C start files are not," \
            "so no program linked here can be: ${unmarked_start[*]}"
    fi
}

checked=0
while IFS= read -r entry; do
    name=${entry%%: *} result=${entry#*: }
    name=${name# }
    checked=$((checked + 1))
    case "$name:$result" in
        *:yes* | *:unknown*) ;;
        "Fortify Source functions:no, only unprotected functions found!")
            missing=$(without ' -D_FORTIFY_SOURCE=2 ')
            if [ "$missing" -ne 0 ]; then
                fail "$name: $result, and $missing compilation(s) went without -D_FORTIFY_SOURCE=2"
            else
                echo "$name: no fortifiable call of known size; every compilation had -D_FORTIFY_SOURCE=2"
            fi
            ;;
        "Control flow integrity:"*)
            case "$arch" in
                amd64 | i386) marking_of_ours "$name" -fcf-protection 'x86 feature: IBT, SHSTK' ;;
                *) echo "$name: an x86 marking, left out on $arch" ;;
            esac
            ;;
        "Branch Protection:"*)
            case "$arch" in
                arm64) marking_of_ours "$name" -mbranch-protection=standard 'AArch64 feature: BTI, PAC' ;;
                *) echo "$name: an AArch64 marking, left out on $arch" ;;
            esac
            ;;
        *) fail "$name: $result" ;;
    esac
done < <(grep '^ [A-Z][A-Za-z ]*: ' <<<"$report")
[ "$checked" -ge 6 ] || fail "hardening-check reported $checked lines, not the six or more it has"

if [ "$failures" -ne 0 ]; then
    echo "$failures hardening check(s) failed"
    exit 1
fi
echo "The installed game is hardened"

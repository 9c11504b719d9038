#!/usr/bin/env bash
# Checks the Debian package built by dpkg-buildpackage (build_deb.sh) as a
# user would meet it: its control fields, its files, its -dbgsym package,
# that apt can resolve its dependencies, and, with the autopkgtest's own
# script (debian/tests/installed-game) run on the unpacked files, that the
# game says in one line that it has no display, and that, started from its
# desktop entry the way a menu starts it, it opens its main window on an X
# server of its own. Changes nothing on the system.
# usage: check_deb.sh OUT_DIR PACKAGE VERSION APP_ID "ICON_SIZES" SOURCE_DIR
set -euo pipefail

out=$1 package=$2 version=$3 app_id=$4 icon_sizes=$5 source_dir=$6

for tool in dpkg dpkg-deb apt-get objdump readelf file appstreamcli gio Xvfb xdotool xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (./setup test installs it)"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

arch=$(dpkg --print-architecture)
deb=$out/${package}_${version}_${arch}.deb
dbgsym=$out/${package}-dbgsym_${version}_${arch}.deb
for file in "$deb" "$dbgsym"; do
    if [ ! -f "$file" ]; then
        ls -l "$out"
        echo "FAIL: no $(basename "$file") was built"
        exit 1
    fi
done

# --- Control fields ----------------------------------------------------------
dpkg-deb -f "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
    local value
    value=$(field "$1")
    [ "$value" = "$2" ] || fail "$1 is '$value', expected '$2'"
}
expect_field Package "$package"
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section games
for name in Maintainer Homepage Description; do
    [ -n "$(field "$name")" ] || fail "the package has no $name"
done

depends=$(field Depends)
# The package names in Depends, alternatives included, one a line.
depends_names=$(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | tr -s ' ' '\n' | sed '/^$/d')
names() { grep -qxF "$1" <<<"$depends_names"; }
# What Qt loads at run time rather than links: the X11 platform plugin, the
# font the windows ask for and Qt's own Russian texts.
for needed in qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n; do
    names "$needed" || fail "Depends lacks $needed"
done
# Only what the game needs to run: nothing of the tool chain.
for name in $depends_names; do
    case "$name" in
        *-dev | cmake | g++* | gcc* | make | pkg-config | cpp*) fail "Depends names the build tool $name" ;;
    esac
done

# --- Files -------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$scratch/files"
cat "$scratch/files"
expected=(
    /usr/games/quorvane
    /usr/share/man/man6/quorvane.6.gz
    /usr/share/man/ru/man6/quorvane.6.gz
    /usr/share/doc/quorvane/changelog.gz
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    /usr/share/doc/quorvane/copyright
)
for size in $icon_sizes; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$scratch/files" || fail "the package lacks $path"
done
if grep -v '^/usr/' "$scratch/files"; then
    fail "the package installs files outside /usr"
fi

# --- Dependencies resolve ----------------------------------------------------
# A simulation only: apt prints what it would do and changes nothing. It
# plans the package even when some version of it is installed already.
if apt-get install --simulate --no-install-recommends --reinstall --allow-downgrades \
    "$deb" >"$scratch/apt.log" 2>&1 && grep -q "^Inst $package " "$scratch/apt.log"; then
    grep -E '^(Inst|Conf) ' "$scratch/apt.log" || true
else
    cat "$scratch/apt.log"
    fail "apt cannot install the package"
fi

# --- The unpacked files ------------------------------------------------------
root=$scratch/root
dpkg-deb -x "$deb" "$root"

if objdump -p "$root/usr/games/quorvane" | grep -E 'R(UN)?PATH'; then
    fail "the installed game carries a library search path"
fi

# Every library the game links comes from a package that Depends names,
# whatever this release calls it (Debian 13 renamed many in its 64-bit time
# move: libqt6core6t64). The package is the one dpkg says installed the file
# the loader finds; merged /usr may register it under /lib or /usr/lib.
owner() {
    local path=$1 candidate
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr${path#/usr}"; do
        dpkg-query -S "$candidate" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return 0
    done
    return 1
}
linked=$(objdump -p "$root/usr/games/quorvane" | awk '$1 == "NEEDED" {print $2}')
[ -n "$linked" ] || fail "objdump found no linked library in the game"
for lib in $linked; do
    path=$(ldd "$root/usr/games/quorvane" | awk -v lib="$lib" '$1 == lib && $3 ~ /^\// {print $3}')
    if [ -z "$path" ]; then
        fail "the loader does not find $lib"
    elif ! pkg=$(owner "$path"); then
        fail "no installed package holds $path ($lib)"
    elif ! names "$pkg"; then
        fail "Depends lacks $pkg, which holds $lib"
    else
        echo "$lib: $pkg"
    fi
done

desktop=$root/usr/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/usr/games/${exec_line%% *}" ] || fail "the desktop entry starts '$exec_line', which the package lacks in /usr/games"
[ "$icon_name" = "$app_id" ] || fail "the desktop entry names the icon '$icon_name'"

for size in $icon_sizes; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$png" ] || continue
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done

# The metainfo as installed, with the desktop entry it launches beside it.
appstreamcli validate-tree --no-net "$root" || fail "the installed tree does not validate as AppStream data"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"

# --- The debugging symbols ----------------------------------------------------
# The -dbgsym package holds the game's symbols under its build id, where gdb
# and debuginfod look, and goes with this very version of the game.
build_id=$(readelf -n "$root/usr/games/quorvane" | sed -n 's/^ *Build ID: //p')
if [ -z "$build_id" ]; then
    fail "the game has no build id"
else
    debug_file=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
    dpkg-deb -c "$dbgsym" | awk '{print $NF}' | grep -qxF "$debug_file" ||
        fail "$(basename "$dbgsym") lacks $debug_file"
fi
dbgsym_depends=$(dpkg-deb -f "$dbgsym" Depends)
[ "$dbgsym_depends" = "$package (= $version)" ] ||
    fail "$(basename "$dbgsym") depends on '$dbgsym_depends', not on '$package (= $version)'"

# --- The unpacked game, without a display and started as a menu starts it ----
bash "$source_dir/debian/tests/installed-game" "$root" || fail "the installed game's checks failed"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The package is sound"

#!/usr/bin/env bash
# Builds the Debian package from the build tree into a scratch folder and
# checks it as a user would meet it: its control fields, its files, that apt
# can resolve its dependencies, and that the unpacked game, started from its
# desktop entry the way a menu starts it, opens its main window on an X
# server of its own. Changes nothing on the system.
# usage: check_deb.sh BUILD_DIR PACKAGE VERSION APP_ID "ICON_SIZES"
set -euo pipefail

build=$1 package=$2 version=$3 app_id=$4 icon_sizes=$5
window_title=Quorvane
wait_seconds=30

for tool in cpack dpkg dpkg-deb apt-get objdump file appstreamcli gio Xvfb xdotool xprop; do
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
xvfb_pid='' game_pid=''
stop() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
# The game a menu started is not a child of this shell: it is found by its
# program, which lies in this run's scratch folder alone.
stop_started_games() {
    local exe
    for exe in /proc/[0-9]*/exe; do
        if [ "$(readlink "$exe" 2>/dev/null)" = "$scratch/root/usr/games/quorvane" ]; then
            exe=${exe#/proc/}
            kill "${exe%/exe}" 2>/dev/null || true
        fi
    done
}
cleanup() {
    stop "$game_pid"
    stop_started_games
    stop "$xvfb_pid"
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- Build the package -------------------------------------------------------
arch=$(dpkg --print-architecture)
deb=$scratch/out/${package}_${version}_${arch}.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
}
if [ ! -f "$deb" ]; then
    cat "$scratch/cpack.log"
    ls -l "$scratch/out"
    echo "FAIL: no $(basename "$deb") was built"
    exit 1
fi
echo "Built $(basename "$deb")"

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

# --- The unpacked game, started as a menu starts it, opens its window --------
# Xvfb picks a free display itself and writes its number to the file. It does
# not reset when the last client leaves: the game could not connect meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq $((wait_seconds * 10))); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$scratch/display" ]; then
    cat "$scratch/xvfb.log"
    fail "Xvfb did not start"
    exit 1
fi
export DISPLAY=:$(head -n1 "$scratch/display")
unset WAYLAND_DISPLAY
echo "X server on $DISPLAY"

# A desktop session's menu runs the entry's Exec line with the users' PATH,
# which on Debian holds /usr/games; here that folder is the unpacked one. gio
# launches the entry as GLib-based menus do, and refuses one whose program is
# not on that PATH. Nothing else is passed on from this shell.
session_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs 2>/dev/null)
session_path=${session_path:-/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games}
menu_path=$(tr ':' '\n' <<<"$session_path" | sed "s|^/usr/games\$|$root/usr/games|" | paste -sd:)
grep -qF ":$root/usr/games" <<<":$menu_path" || fail "the users' PATH ($session_path) lacks /usr/games"
mkdir -p "$scratch/home"
env -i HOME="$scratch/home" DISPLAY="$DISPLAY" PATH="$menu_path" gio launch "$desktop" >"$scratch/game.log" 2>&1 ||
    fail "gio could not launch the desktop entry with PATH=$menu_path"
window=''
for _ in $(seq $((wait_seconds * 5))); do
    window=$(xdotool search --onlyvisible --name "^$window_title\$" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -n "$window" ]; then
    game_pid=$(xdotool getwindowpid "$window" 2>/dev/null) || true
    started=$(readlink "/proc/$game_pid/exe" 2>/dev/null) || true
    [ "$started" = "$root/usr/games/quorvane" ] ||
        fail "the menu started '$started', not the packaged $root/usr/games/quorvane"
fi
if [ -z "$window" ]; then
    cat "$scratch/game.log"
    xwininfo -root -tree 2>/dev/null | head -n 40 || true
    fail "the unpacked game showed no window titled '$window_title' within $wait_seconds s"
else
    echo "The unpacked game shows its window '$window_title' ($window)"
    xprop -id "$window" WM_CLASS
    # The window may be mapped a moment before its icon property is set.
    icon=''
    for _ in $(seq 50); do
        xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (' && icon=yes && break
        sleep 0.2
    done
    [ -n "$icon" ] || fail "the game's window has no icon of its own after 10 s"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The package is sound"

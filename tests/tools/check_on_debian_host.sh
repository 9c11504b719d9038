#!/usr/bin/env bash
# tools/check-on-debian cannot harm the host, checked without the network or
# a Debian install: stand-ins for debootstrap (which fails, or lays out the
# few folders the mounts need) and git (which, at the clone, records the
# mounts it sees and kills the script, as a user's Ctrl+\ or kill -9 would)
# come first on its PATH.
# 1. A folder it did not make, holding a pupil's file in root/, is refused
#    and the file stays.
# 2. A folder it made (with its marker), and an empty one, are taken.
# 3. Its mounts are made in a mount namespace of its own, where the host's
#    mounts are slaves: its folder lies on a shared mount made here, whose
#    copy in its namespace must be a slave (so that nothing mounted under it
#    comes back to the host); and when it is killed nothing is left mounted
#    on the host.
# usage: check_on_debian_host.sh TOOL
set -euo pipefail

tool=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: check-on-debian needs root, and so does this check of it"
    exit 77
fi
for needed in unshare findmnt git; do
    if ! command -v "$needed" >/dev/null 2>&1; then
        echo "SKIPPED: $needed is not installed"
        exit 77
    fi
done

scratch=$(mktemp -d)
# Whatever a faulty script left mounted under the scratch folder is taken
# away again before the folder is deleted.
cleanup() {
    findmnt -rn -o TARGET | grep "^$scratch/" | sort -r | while read -r target; do
        umount --lazy "$target" || true
    done
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# --- The stand-ins -----------------------------------------------------------
failing=$scratch/failing-bin
mkdir -p "$failing"
cat >"$failing/debootstrap" <<'STUB'
#!/bin/sh
echo "debootstrap $*" >>"$STUB_TRACE"
echo "stand-in debootstrap: no system made" >&2
exit 1
STUB
laying=$scratch/laying-bin
mkdir -p "$laying"
cat >"$laying/debootstrap" <<'STUB'
#!/bin/sh
# debootstrap ... RELEASE TARGET MIRROR: the folders the script mounts on.
target=$(eval echo "\${$(($# - 1))}")
mkdir -p "$target/proc" "$target/sys" "$target/dev" "$target/var/cache/apt/archives" \
    "$target/etc/apt" "$target/usr/sbin" "$target/root"
STUB
cat >"$laying/git" <<STUB
#!/bin/sh
if [ "\$1" = clone ]; then
    readlink /proc/self/ns/mnt >"$scratch/clone-ns"
    findmnt -n -o PROPAGATION "$scratch/shared" >"$scratch/clone-propagation"
    findmnt -rn -o TARGET >"$scratch/clone-mounts"
    kill -KILL "\$PPID"
    exit 1
fi
exec $(command -v git) "\$@"
STUB
chmod +x "$failing"/* "$laying"/*
export STUB_TRACE=$scratch/trace

# --- 1. A folder it did not make ---------------------------------------------
pupil=$scratch/pupil
mkdir -p "$pupil/root"
echo "домашнее задание" >"$pupil/root/homework.txt"
rc=0
PATH=$failing:$PATH bash "$tool" bookworm "$pupil" >"$scratch/refused.out" 2>&1 || rc=$?
cat "$scratch/refused.out"
[ -f "$pupil/root/homework.txt" ] || fail "the pupil's file in $pupil/root is gone"
[ "$rc" -ne 0 ] || fail "check-on-debian worked in a folder it did not make"
grep -q "was not made by check-on-debian" "$scratch/refused.out" ||
    fail "check-on-debian did not say why it refused the folder"
[ ! -e "$STUB_TRACE" ] || fail "check-on-debian ran debootstrap in a folder it did not make"

# --- 2. A folder it made, and an empty one -----------------------------------
for kind in made empty; do
    folder=$scratch/$kind
    mkdir -p "$folder/root"
    if [ "$kind" = made ]; then
        : >"$folder/.made-by-check-on-debian"
        : >"$folder/root/old-system-file"
    else
        rmdir "$folder/root"
    fi
    rm -f "$STUB_TRACE"
    PATH=$failing:$PATH bash "$tool" bookworm "$folder" >"$scratch/$kind.out" 2>&1 || true
    if [ ! -s "$STUB_TRACE" ]; then
        cat "$scratch/$kind.out"
        fail "check-on-debian refused the $kind folder"
    fi
    [ -f "$folder/.made-by-check-on-debian" ] || fail "the $kind folder has no marker after the run"
    [ ! -e "$folder/root/old-system-file" ] || fail "the system in the $kind folder was not made anew"
done

# --- 3. Its mounts, and a kill ------------------------------------------------
# A shared mount, as a desktop's / is (systemd makes every mount shared):
# what is mounted under it in a namespace that shares it reaches the host.
mkdir -p "$scratch/shared"
mount -t tmpfs -o size=16m quorvane-check "$scratch/shared"
mount --make-shared "$scratch/shared"
work=$scratch/shared/killed
rc=0
PATH=$laying:$PATH bash "$tool" bookworm "$work" >"$scratch/killed.out" 2>&1 || rc=$?
cat "$scratch/killed.out"
if [ ! -s "$scratch/clone-ns" ]; then
    fail "check-on-debian did not reach its clone (exit status $rc)"
else
    grep -qxF "$work/root/proc" "$scratch/clone-mounts" ||
        fail "no /proc was mounted in the system when the clone began"
    [ "$(cat "$scratch/clone-ns")" != "$(readlink /proc/self/ns/mnt)" ] ||
        fail "the mounts were made in the host's mount namespace"
    propagation=$(cat "$scratch/clone-propagation")
    # findmnt calls a slave that shares with no peer "private,slave".
    if [ "$propagation" = slave ] || [ "$propagation" = private,slave ]; then
        echo "The mounts were made in a namespace of their own, where the host's shared mount is a slave"
    else
        fail "in check-on-debian's namespace the host's shared mount has '$propagation' propagation, not slave"
    fi
fi
[ "$rc" -eq 137 ] || fail "check-on-debian was not killed at its clone (exit status $rc)"
left=$(findmnt -rn -o TARGET | grep "^$work/" || true)
[ -z "$left" ] || fail "after the kill the host still has mounted: $left"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "check-on-debian keeps to its own folder and its own mounts"

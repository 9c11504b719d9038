#!/usr/bin/env bash
# Renders every manual page the package installs the way lintian does
# (man --warnings, UTF-8, 80 columns) and passes only when groff has nothing
# to say about any of them, each language has its page in section 6, and
# man-db's index can read each page's NAME line (what apropos and whatis show).
# usage: check_manpages.sh DEB "LANGUAGES"   (e.g. "en ru"; en is the default folder)
set -euo pipefail

deb=$1 languages=$2
for tool in man lexgrog dpkg-deb; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (./setup test installs man-db)"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
man_dir=$scratch/root/usr/share/man

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for language in $languages; do
    folder=$man_dir
    [ "$language" = en ] || folder=$man_dir/$language
    [ -f "$folder/man6/quorvane.6.gz" ] || fail "no manual page in section 6 for '$language' ($folder/man6/quorvane.6.gz)"
done

pages=$(find "$man_dir" -type f | sort)
[ -n "$pages" ] || fail "the package installs no manual page"
for page in $pages; do
    echo "== ${page#"$scratch/root"}"
    lexgrog "$page" || fail "man-db cannot read the NAME line of $page"
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$scratch/page.txt" 2>"$scratch/warnings"; then
        fail "man could not render $page"
    fi
    if [ -s "$scratch/warnings" ]; then
        cat "$scratch/warnings"
        fail "groff warns about $page"
    fi
    head -n 3 "$scratch/page.txt"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Every manual page renders without warnings"

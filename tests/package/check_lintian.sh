#!/usr/bin/env bash
# Runs lintian on the .changes of a package build (the source package and
# every binary package) as Debian runs it on its own, with the pedantic,
# informational and experimental tags shown too. Fails on any error or
# warning; a lower tag is to be fixed or, where it must stay, explained.
# usage: check_lintian.sh CHANGES
set -euo pipefail

changes=$1
if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIPPED: lintian is not installed (./setup test installs it)"
    exit 77
fi
lintian --version
lintian --pedantic --display-info --display-experimental --show-overrides \
    --fail-on error,warning "$changes" && rc=0 || rc=$?
if [ "$rc" -ne 0 ]; then
    echo "FAIL: lintian reports errors or warnings (exit status $rc)"
    exit 1
fi
echo "lintian reports no error and no warning on $(basename "$changes")"

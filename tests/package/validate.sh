#!/bin/sh
# Runs a validator on a file and passes only when it reports neither errors
# nor warnings; hints and pedantic notes are shown but allowed.
# usage: validate.sh TOOL [ARGS...] FILE
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (./setup test installs it)"
    exit 77
fi
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne 0 ]; then
    echo "FAIL: $tool exited with $rc"
    exit 1
fi
if printf '%s\n' "$out" | grep -Eq '^[EW]: |: (error|warning): '; then
    echo "FAIL: $tool reports problems"
    exit 1
fi

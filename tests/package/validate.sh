#!/bin/sh
# Runs a validator on a file and passes only when it reports neither errors
# nor warnings; hints and pedantic notes are shown but allowed, unless
# --no-hints is given, when a hint fails too.
# usage: validate.sh [--no-hints] TOOL [ARGS...] FILE
no_hints=false
if [ "$1" = --no-hints ]; then
    no_hints=true
    shift
fi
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
if $no_hints && printf '%s\n' "$out" | grep -Eq ': hint: '; then
    echo "FAIL: $tool gives hints"
    exit 1
fi

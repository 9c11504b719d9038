#!/usr/bin/env bash
# Builds the Debian package from the build tree into OUT_DIR, for the checks
# that look at the package as it is shipped (lintian, hardening, manuals).
# usage: build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=$1 out=$2
if ! command -v cpack >/dev/null 2>&1; then
    echo "SKIPPED: cpack is not installed (./setup test installs it)"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb

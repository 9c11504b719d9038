#!/bin/sh
# Renders the PNG sizes of the icon from its SVG. Run after changing the
# drawing and commit the results; the build itself needs no renderer.
set -eu
cd "$(dirname "$0")"
id=io.github.quorvane.Quorvane
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$id.svg" -o "${size}x${size}/apps/$id.png"
done

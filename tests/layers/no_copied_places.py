#!/usr/bin/python3
"""No script that drives the game from outside holds a place of its own: the
scripts in tests/ and tools/ and the benchmark's sources take every place
and size of a control from the build's click places, which the build writes
from the design tables. A copied place drifts from the design unnoticed
(window_managers.py once clicked "Выход" 7 twips from where the other
scripts did).

A measure of the designs is a window's size, or a control's left, top,
width or height, within its parent or within the window. Fails for every
line of those files that holds a window's size, or two measures or more of
which one has four digits or five: a place is written so, as a sum or a
pair. One number alone of three or four digits (a timeout, a count) is too
common to tell apart.

Usage: no_copied_places.py SOURCE-DIR CLICK-PLACES-JSON
"""
import json
import os
import re
import sys

# The scripts and sources that drive the built game; the C++ tests of the
# designs themselves check them against numbers of their own on purpose.
SCRIPT_SUFFIXES = (".py", ".sh")
BENCH_SUFFIXES = (".py", ".cpp", ".h")
NUMBER = re.compile(r"(?<![\w.])(\d{3,5})(?![\w.])")


def design_measures(windows):
    """The window sizes, and every measure of three digits or more."""
    sizes = set()
    measures = set()
    for window in windows.values():
        sizes.update(window["size"])
        controls = window["controls"]
        for control in controls.values():
            left, top, width, height = control["box"]
            measures.update((left, top, width, height))
            parent = controls.get(control["parent"])
            if parent:
                measures.update((left - parent["box"][0], top - parent["box"][1]))
    return sizes, {int(m) for m in measures | sizes if m == int(m) and m >= 100}


def copied(line, sizes, measures):
    """The design's measures a line holds, if it holds a place or a size."""
    found = [int(n) for n in NUMBER.findall(line) if int(n) in measures]
    if any(n in sizes for n in found) or (len(found) >= 2 and max(found) >= 1000):
        return found
    return []


def is_script(path):
    if path.endswith(SCRIPT_SUFFIXES):
        return True
    if "." in os.path.basename(path) or not os.access(path, os.X_OK):
        return False
    with open(path, "rb") as file:
        return file.read(2) == b"#!"


def checked_files(source):
    for folder, suffixes in (("tests", None), ("tools", None), ("bench", BENCH_SUFFIXES)):
        for root, dirs, files in os.walk(os.path.join(source, folder)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                if (path.endswith(suffixes) if suffixes else is_script(path)):
                    yield path


def main():
    source, places = sys.argv[1:3]
    with open(places, encoding="utf-8") as file:
        sizes, measures = design_measures(json.load(file))
    this = os.path.abspath(__file__)
    found = []
    for path in checked_files(source):
        if os.path.abspath(path) == this:
            continue
        with open(path, encoding="utf-8", errors="replace") as file:
            for number, line in enumerate(file, 1):
                numbers = copied(line, sizes, measures)
                if numbers:
                    found.append("%s:%d: %s: %s" % (os.path.relpath(path, source), number,
                                                    ", ".join(map(str, numbers)), line.strip()))
    if found:
        print("Places or sizes copied from the designs; take them from click_places "
              "(tests/support/click_places.py, tools/click_places/click_places.h):")
        print("\n".join(found))
        return 1
    print("no copied places")
    return 0


if __name__ == "__main__":
    sys.exit(main())

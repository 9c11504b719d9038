#!/usr/bin/python3
"""Writes a zip of the files under a folder, the same bytes for the same
files wherever and whenever it runs: the files sorted, each 644 with the
given time (in UTC, as a zip keeps no zone), and no extra fields that
would carry the file system's own times.

Usage: make_zip.py OUTPUT.zip FOLDER EPOCH
"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    output, folder, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's times begin in 1980
    names = []
    for parent, _, files in os.walk(folder):
        for name in files:
            names.append(os.path.relpath(os.path.join(parent, name), folder))
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(n.replace(os.sep, "/") for n in names):
            entry = zipfile.ZipInfo(name, stamp)
            entry.external_attr = 0o100644 << 16
            entry.create_system = 3  # Unix, whose modes the entry carries
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Writes the source archive that goes beside the downloads: the game's
source at the commit it is built from, and the Debian source package of the
Qt it is built with. The same commit and package give the same bytes: the
entries sorted, owned by root, every time the commit's.

Usage: source_archive.py OUTPUT.tar.gz SOURCE_DIR QT_SOURCE_FOLDER VERSION
"""
import gzip
import io
import os
import subprocess
import sys
import tarfile


def git(source, *args):
    return subprocess.run(["git", "-C", source, *args], stdout=subprocess.PIPE, check=True).stdout


def entry(name, size, mtime, mode=0o644):
    info = tarfile.TarInfo(name)
    info.size, info.mtime, info.mode = size, mtime, mode
    info.uid = info.gid = 0
    info.uname = info.gname = "root"
    return info


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    output, source, qt_source, version = sys.argv[1:]
    if subprocess.run(["git", "-C", source, "rev-parse", "HEAD"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit("source_archive: %s is not a git clone, so there is no commit to pack" % source)
    commit = git(source, "rev-parse", "HEAD").decode().strip()
    mtime = int(git(source, "log", "-1", "--format=%ct").decode())
    top = "quorvane-%s-source" % version
    game = tarfile.open(fileobj=io.BytesIO(git(source, "archive", "--format=tar", commit)))
    files = []
    for member in game.getmembers():
        if member.isfile():
            data = game.extractfile(member).read()
            files.append(("%s/quorvane-%s/%s" % (top, version, member.name), data,
                          0o755 if member.mode & 0o111 else 0o644))
        elif member.issym():
            files.append(("%s/quorvane-%s/%s" % (top, version, member.name), member.linkname,
                          None))
    # Outside a git clone the notices read the commit from here.
    files.append(("%s/quorvane-%s/COMMIT" % (top, version), (commit + "\n").encode(), 0o644))
    for name in sorted(os.listdir(qt_source)):
        with open(os.path.join(qt_source, name), "rb") as f:
            files.append(("%s/qt-source/%s" % (top, name), f.read(), 0o644))
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.GNU_FORMAT) as tar:
        for name, data, mode in sorted(files, key=lambda f: f[0]):
            if mode is None:
                info = entry(name, 0, mtime, 0o777)
                info.type, info.linkname = tarfile.SYMTYPE, data
                tar.addfile(info)
            else:
                tar.addfile(entry(name, len(data), mtime, mode), io.BytesIO(data))
    with open(output, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=f, mtime=0) as gz:
            gz.write(buffer.getvalue())


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""What the downloads carry for their licences.

  windows BUILD   The Windows zip (listed) holds the notices and the licences'
                  texts, and the notices name every third-party part in it:
                  each DLL that is not the game's, and each library Qt's DLLs
                  carry, as the DLLs show it (the texts those libraries build
                  in) and as the Qt they come from lists its bundled
                  libraries (lib/libQt6Bundled*.a, the libraries Qt linked in).
  web BUILD       The web zip (listed) holds the notices and the licence, the
                  page links both and shows the version, and the notices name
                  every third-party part that the link of quorvane.js put in:
                  Qt and its bundled libraries (from the link line), the
                  emscripten run-time, and the faces the program builds in.
  source BUILD... The source archive lies beside each build's downloads, two
                  makings of it are the same bytes, it unpacks into the game's
                  tree, which configures and builds, and into the Qt source
                  package, which dpkg-source unpacks after checking it.

Usage: check_downloads.py windows|web BUILD | source BUILD...
Exit status 0 passed, 1 failed, 77 skipped (no such build).
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

SKIP = 77
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from missing_build import missing_build  # noqa: E402
# Texts a library builds into the code that carries it, and the name the
# notices give it.
SIGNATURES = {b"Mark Adler": "zlib", b"PCRE2": "PCRE2", b"libpng version": "libpng",
              b"FreeType": "FreeType", b"harfbuzz": "HarfBuzz"}


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(Quorvane VERSION ([0-9.]+)", f.read()).group(1)


def listed(archive):
    with zipfile.ZipFile(archive) as z:
        names = sorted(n for n in z.namelist() if not n.endswith("/"))
    print("%s holds:" % os.path.basename(archive))
    for name in names:
        print("   ", name)
    return names


def read_member(archive, name):
    with zipfile.ZipFile(archive) as z:
        return z.read(name)


def names_all(notices, parts, where):
    """Every part (name: why it is shipped) is named in the notices."""
    text = notices.lower()
    missing = ["%s (%s)" % (name, why) for name, why in sorted(parts.items())
               if name.lower() not in text]
    check(not missing, "THIRD-PARTY-NOTICES.txt names no " + ", ".join(missing))
    print("the notices name every third-party part %s: %s" % (where, ", ".join(sorted(parts))))


def qt_prefix_of(build):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        found = re.search(r"^Qt6_DIR:\w+=(.*)/lib/cmake/Qt6$", f.read(), re.M)
    check(found, "no Qt6_DIR in %s/CMakeCache.txt" % build)
    return found.group(1)


def bundled_by_link(prefix):
    """The libraries Qt built from its own copies and linked in."""
    return {re.match(r"libQt6Bundled(\w+)\.a", os.path.basename(path)).group(1)
            for path in glob.glob(os.path.join(prefix, "lib", "libQt6Bundled*.a"))}


def windows(build):
    archive = os.path.join(build, "quorvane-%s-windows-x64.zip" % version())
    if not os.path.exists(archive):
        missing_build("no Windows zip in %s (./setup windows --build-only makes it)" % build)
    names = listed(archive)
    for text in ("THIRD-PARTY-NOTICES.txt", "LICENSE.txt", "LICENSE-Qt-LGPL-3.txt"):
        check("Quorvane/" + text in names, "the zip has no " + text)
    notices = read_member(archive, "Quorvane/THIRD-PARTY-NOTICES.txt").decode("utf-8")
    parts = {}
    for name in names:
        if not name.lower().endswith(".dll"):
            continue
        dll = os.path.basename(name)
        parts[dll] = "shipped"
        data = read_member(archive, name)
        for signature, library in SIGNATURES.items():
            if signature in data:
                parts[library] = "in " + dll
    for library in bundled_by_link(qt_prefix_of(build)):
        parts.setdefault(library, "linked into Qt")
    check(any(why.startswith("in ") for why in parts.values()),
          "no library found in Qt's DLLs, which carry zlib at least")
    names_all(notices, parts, "in the zip")
    check("The FreeType Project" in notices or "FreeType" not in parts,
          "the notices give no credit to the FreeType Project")
    check("quorvane-%s-source.tar.gz" % version() in notices,
          "the notices do not say where the source is")


def web(build):
    archive = os.path.join(build, "quorvane-web-%s.zip" % version())
    if not os.path.exists(archive):
        missing_build("no web zip in %s (cmake --build build-web --target package makes it)" % build)
    names = listed(archive)
    top = "quorvane-web-%s/" % version()
    for text in ("THIRD-PARTY-NOTICES.txt", "LICENSE.txt", "index.html"):
        check(top + text in names, "the zip has no " + text)
    notices = read_member(archive, top + "THIRD-PARTY-NOTICES.txt").decode("utf-8")
    page = read_member(archive, top + "index.html").decode("utf-8")
    link = re.search(r'<a href="THIRD-PARTY-NOTICES.txt">([^<]*)</a>', page)
    check(link and link.group(1) == "О программе и лицензии",
          "the page does not link the notices as «О программе и лицензии»")
    check('href="LICENSE.txt"' in page and "Quorvane %s" % version() in page,
          "the page does not show the version and link the licence")
    print("the page links the notices and the licence and shows Quorvane", version())
    # The program under the names with its hash, the ones the page loads.
    program = sorted(n[len(top):] for n in names if re.fullmatch(
        re.escape(top) + r"quorvane\.[0-9a-f]{12}\.(js|wasm)", n))
    check(len(program) == 2 and program[0][:-3] == program[1][:-5]
          and all('"%s"' % name in page for name in program)
          and not {top + "quorvane.js", top + "quorvane.wasm"} & set(names),
          "the zip's program is not one quorvane.<hash>.js and .wasm that the page names: %s"
          % sorted(names))
    print("the zip holds", " and ".join(program))

    with open(os.path.join(build, "build.ninja")) as f:
        line = next((l for l in f if l.startswith("build app/quorvane.js:")), "")
    check(line, "no link of quorvane.js in %s/build.ninja" % build)
    parts = {"emscripten": "the compiler's run-time, linked in"}
    for library in re.findall(r"libQt6Bundled(\w+)\.a", line):
        parts[library] = "linked in"
    if "libQt6Core.a" in line:
        parts["Qt"] = "linked in"
    qrcs = [os.path.join(parent, name) for parent, _, files in os.walk(os.path.join(build, "app"))
            for name in files if name.endswith(".qrc")]
    for qrc in qrcs:
        with open(qrc) as f:
            for face in re.findall(r">([^<]+\.ttf)<", f.read()):
                parts[os.path.basename(face)] = "built in"
                parts["Open Font License"] = "the faces' licence"
    check(len(parts) > 3, "the link shows no Qt library: %s" % sorted(parts))
    names_all(notices, parts, "in quorvane.wasm")


def source(builds):
    archives = [os.path.join(b, "quorvane-%s-source.tar.gz" % version()) for b in builds]
    with_downloads = [(build, archive) for build, archive in zip(builds, archives)
                      if glob.glob(os.path.join(build, "quorvane-*-windows-x64.zip")) +
                      glob.glob(os.path.join(build, "quorvane-web-*.zip"))]
    if not with_downloads:
        missing_build("no downloads in %s" % ", ".join(builds))
    for build, archive in with_downloads:
        check(os.path.exists(archive), "no source archive beside the downloads in " + build)
    present = [archive for _, archive in with_downloads]
    for tool in ("cmake", "dpkg-source", "git"):
        if shutil.which(tool) is None:
            raise Skip("%s is missing (./setup test installs it)" % tool)
    with tempfile.TemporaryDirectory(prefix="source-archive-", dir=os.getcwd()) as scratch:
        for archive in present:
            again = os.path.join(scratch, "again.tar.gz")
            qt = os.path.join(scratch, "kept")
            with tarfile.open(archive) as tar:
                members = tar.getnames()
                top = members[0].split("/")[0]
                tar.extractall(scratch)
            tree = os.path.join(scratch, top)
            made = subprocess.run([sys.executable, os.path.join(SOURCE, "packaging",
                                                                "source_archive.py"),
                                   again, SOURCE, os.path.join(tree, "qt-source"), version()])
            check(made.returncode == 0, "the source archive could not be made again")
            with open(archive, "rb") as a, open(again, "rb") as b:
                check(a.read() == b.read(), "%s and a second making of it differ "
                      "(a commit since the build is a reason)" % archive)
            print("%s: %d files, the same bytes when made again" % (archive, len(members)))
            dscs = glob.glob(os.path.join(tree, "qt-source", "qt6-base_*.dsc"))
            check(len(dscs) == 1, "the archive holds no single Qt source package")
            unpacked = subprocess.run(["dpkg-source", "--no-check", "--require-strong-checksums",
                                       "-x", dscs[0], qt], stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True)
            check(unpacked.returncode == 0 and os.path.isdir(os.path.join(qt, "src", "3rdparty")),
                  "the Qt source package does not unpack:\n" + unpacked.stdout[-2000:])
            print("its Qt source package %s unpacks" % os.path.basename(dscs[0]))
            shutil.rmtree(qt)
            game = os.path.join(tree, "quorvane-%s" % version())
            with open(os.path.join(game, "COMMIT")) as f:
                print("the game's tree is the commit", f.read().strip())
        build = os.path.join(scratch, "build")
        configured = subprocess.run(["cmake", "-S", game, "-B", build,
                                     "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        check(configured.returncode == 0, "the game's tree does not configure:\n"
              + configured.stdout[-3000:])
        built = subprocess.run(["cmake", "--build", build, "--parallel",
                                str(min(6, os.cpu_count() or 1)), "--target", "quorvane"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        check(built.returncode == 0 and glob.glob(os.path.join(build, "app", "quorvane")),
              "the game's tree does not build:\n" + built.stdout[-3000:])
        print("the game's tree from the archive configures and builds")


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("windows", "web", "source"):
        sys.exit(__doc__)
    builds = [os.path.abspath(b) for b in sys.argv[2:]]
    try:
        if sys.argv[1] == "source":
            source(builds)
        else:
            {"windows": windows, "web": web}[sys.argv[1]](builds[0])
    except Skip as skip:
        print("SKIP:", skip)
        sys.exit(SKIP)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("PASS:", sys.argv[1])


if __name__ == "__main__":
    main()

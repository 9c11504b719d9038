#!/usr/bin/python3
"""Writes THIRD-PARTY-NOTICES.txt for a download of the game, from what the
download is made of:

  - Qt: its version and Debian source package from the Qt that the game was
    built with (the package is kept with that Qt, tools/qt-source-package),
    and the attributions Qt keeps in its source (qt_attribution.json) for
    the code it carries in Core, Gui, Widgets and the platform plugin, less
    the libraries that Qt's recorded configuration left out;
  - every other file that goes into the download or into the program from
    the system (the compiler's run-time libraries, emscripten's, the
    faces): the copyright file of the Debian package that holds it.

Usage: third_party_notices.py OUTPUT --platform windows|web --version V
           --source-dir DIR --qt PREFIX --qt-source FOLDER [--cache FILE]
           [--shipped [LABEL=]FILE]...

Each shipped file is named by LABEL, or else by its own name.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tarfile

# The platform plugin each download carries.
PLUGINS = {"windows": "windows", "web": "wasm"}

# Qt's folders whose code is in Core, Gui, Widgets or a platform plugin; the
# others (networking, D-Bus, tests, build scripts, other platforms) are not
# built or not shipped.
SHIPPED_FOLDERS = ("src/corelib/", "src/gui/", "src/widgets/", "src/3rdparty/")


def bundled(feature, system_feature=None):
    """A library Qt carries, used when its feature is on and the system's
    copy is not."""
    def used(features, platform):
        on = feature is None or feature in features
        return on and (system_feature is None or system_feature not in features)
    return used


# When the code of a folder is in the build, by Qt's features.
CONDITIONS = {
    "src/3rdparty/freetype": bundled("freetype", "system-freetype"),
    "src/3rdparty/harfbuzz-ng": bundled("harfbuzz", "system-harfbuzz"),
    "src/3rdparty/libpng": bundled("png", "system-png"),
    "src/3rdparty/libjpeg": bundled("jpeg", "system-jpeg"),
    "src/3rdparty/pcre2": bundled("regularexpression", "system-pcre2"),
    "src/3rdparty/zlib": bundled(None, "system-zlib"),
    "src/3rdparty/double-conversion": bundled("doubleconversion", "system-doubleconversion"),
    "src/3rdparty/blake2": bundled(None, "system-libb2"),
    "src/3rdparty/md4c": lambda f, p: "textmarkdownreader" in f or "textmarkdownwriter" in f,
    "src/3rdparty/libpsl": lambda f, p: False,        # networking
    "src/3rdparty/VulkanMemoryAllocator": lambda f, p: "vulkan" in f,
    "src/gui/vulkan": lambda f, p: "vulkan" in f,
    "src/gui/opengl": lambda f, p: "opengl" in f,
    # Unix's process spawning, X11, Android and its build, ARM's drawing.
    "src/3rdparty/forkfd": lambda f, p: False,
    "src/3rdparty/xcb": lambda f, p: False,
    "src/3rdparty/android": lambda f, p: False,
    "src/3rdparty/gradle": lambda f, p: False,
    "src/3rdparty/pixman": lambda f, p: False,
    # macOS's event dispatcher.
    "src/corelib/kernel": lambda f, p: False,
    # The wasm plugin's own faces, which tools/web/build-qt-wasm leaves out.
    "src/3rdparty/wasm": lambda f, p: False,
}


# Licence texts a folder's attribution names only by reference.
ALSO_LICENCES = {"src/3rdparty/freetype": ["docs/FTL.TXT"]}
# The credit FreeType's licence asks for in the documentation.
FREETYPE_CREDIT = ("Portions of this software are copyright (C) The FreeType Project "
                   "(www.freetype.org). All rights reserved.")


def qt_features(prefix):
    """The features Qt's configuration recorded as on."""
    features = set()
    for pri in glob.glob(os.path.join(prefix, "mkspecs", "modules", "qt_lib_*.pri")):
        with open(pri) as f:
            for line in f:
                found = re.match(r"\s*QT\.\w+\.enabled_features\s*=(.*)", line)
                if found:
                    features.update(found.group(1).split())
    if not features:
        sys.exit("third_party_notices: no features recorded in %s" % prefix)
    return features


def qt_version(prefix):
    path = os.path.join(prefix, "lib", "cmake", "Qt6Core", "Qt6CoreConfigVersionImpl.cmake")
    if not os.path.exists(path):
        path = os.path.join(prefix, "lib", "cmake", "Qt6Core", "Qt6CoreConfigVersion.cmake")
    with open(path) as f:
        return re.search(r'^set\(PACKAGE_VERSION "([^"]+)"\)', f.read(), re.M).group(1)


def source_package(folder):
    """The .dsc's name, version and files."""
    dscs = glob.glob(os.path.join(folder, "qt6-base_*.dsc"))
    if len(dscs) != 1:
        sys.exit("third_party_notices: no single qt6-base .dsc in %s" % folder)
    with open(dscs[0]) as f:
        text = f.read()
    version = re.search(r"^Version: (\S+)", text, re.M).group(1)
    files = re.findall(r"^ [0-9a-f]{32} \d+ (\S+)$", text, re.M)
    return os.path.basename(dscs[0]), version, files


def attributions(folder, files, platform, features):
    """Qt's attributions for what the build holds, from the orig tarball:
    (folder, entry, {licence file: text}) in the tarball's order."""
    origs = [name for name in files if ".orig.tar." in name]
    if not origs:
        sys.exit("third_party_notices: the source package has no orig tarball")
    plugin = "src/plugins/platforms/%s/" % PLUGINS[platform]
    found = []
    with tarfile.open(os.path.join(folder, origs[0])) as tar:
        members = {m.name.split("/", 1)[1]: m for m in tar.getmembers()
                   if "/" in m.name and m.isfile()}
        for path in sorted(members):
            if not path.endswith("/qt_attribution.json"):
                continue
            where = os.path.dirname(path)
            if not (path.startswith(SHIPPED_FOLDERS) or path.startswith(plugin)):
                continue
            if "/tests/" in path or not CONDITIONS.get(where, lambda f, p: True)(features,
                                                                              platform):
                continue
            data = tar.extractfile(members[path]).read().decode("utf-8")
            entries = json.loads(data, strict=False)
            for entry in entries if isinstance(entries, list) else [entries]:
                texts = {}
                names = entry.get("LicenseFile") or entry.get("LicenseFiles") or []
                names = [names] if isinstance(names, str) else list(names)
                for name in names + ALSO_LICENCES.get(where, []):
                    member = members.get(os.path.normpath(os.path.join(where, name)))
                    if member is not None:
                        texts[name] = tar.extractfile(member).read().decode("utf-8", "replace")
                found.append((where, entry, texts))
    return found


def cached_attributions(args, dsc, files, features):
    """attributions(), kept in --cache for the same package and features:
    reading the whole orig tarball takes a while."""
    key = [dsc, args.platform, sorted(features)]
    if args.cache and os.path.exists(args.cache):
        with open(args.cache) as f:
            cached = json.load(f)
        if cached["key"] == key:
            return [tuple(item) for item in cached["found"]]
    found = attributions(args.qt_source, files, args.platform, features)
    if args.cache:
        with open(args.cache, "w") as f:
            json.dump({"key": key, "found": found}, f)
    return found


def owning_package(path):
    """The Debian package that installed the file, and its version."""
    real = os.path.realpath(path)
    out = subprocess.run(["dpkg", "-S", real], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    if out.returncode != 0:
        sys.exit("third_party_notices: no Debian package holds %s" % real)
    package = out.stdout.split(":")[0]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                             stdout=subprocess.PIPE, text=True, check=True).stdout
    return package, version


def copyright_file(package):
    """The package's copyright file, or that of the package it depends on
    for its documentation (mingw-w64-x86-64-dev keeps it in
    mingw-w64-common)."""
    path = "/usr/share/doc/%s/copyright" % package
    if os.path.exists(path):
        return path
    depends = subprocess.run(["dpkg-query", "-W", "-f=${Depends}", package],
                             stdout=subprocess.PIPE, text=True, check=True).stdout
    for dependency in re.findall(r"([a-z0-9][a-z0-9.+-]+)", depends):
        path = "/usr/share/doc/%s/copyright" % dependency
        if os.path.exists(path):
            return path
    sys.exit("third_party_notices: no copyright file for %s" % package)


def rule(title):
    return "\n%s\n%s\n" % (title, "=" * len(title))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--platform", choices=sorted(PLUGINS), required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--cache")
    parser.add_argument("--qt", required=True)
    parser.add_argument("--qt-source", required=True)
    parser.add_argument("--shipped", action="append", default=[])
    args = parser.parse_args()

    # The commit the game is built from; outside a git clone, the archive's
    # own name for it (source_archive.py writes it into the tree it packs).
    commit = subprocess.run(["git", "-C", args.source_dir, "rev-parse", "HEAD"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    if not commit.strip():
        with open(os.path.join(args.source_dir, "COMMIT")) as f:
            commit = f.read()
    args.commit = commit.strip()
    version = qt_version(args.qt)
    dsc, debian_version, files = source_package(args.qt_source)
    features = qt_features(args.qt)
    found = cached_attributions(args, dsc, files, features)
    source = "quorvane-%s-source.tar.gz" % args.version
    if args.platform == "windows":
        what = "Quorvane %s for Windows (quorvane.exe and the files beside it)" % args.version
        qt_parts = "Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and platforms/qwindows.dll"
        qt_licence = ("Qt is used under the GNU Lesser General Public License, version 3 "
                      "(LICENSE-Qt-LGPL-3.txt, which builds on the GNU GPL in LICENSE.txt). "
                      "Its libraries are separate files: they may be replaced by others "
                      "built from the same or a changed source.")
    else:
        what = "Quorvane %s for the web (quorvane.js and quorvane.wasm)" % args.version
        qt_parts = "Qt Core, Gui, Widgets and the WebAssembly platform, linked into quorvane.wasm"
        qt_licence = ("Qt is linked into the program and used under the GNU General Public "
                      "License, version 3 (LICENSE.txt), one of the licences it is offered "
                      "under, like the whole program.")

    out = []
    out.append("Third-party notices: %s\n" % what)
    out.append("Quorvane %s, built from the commit %s of its source. Quorvane is free "
               "software under the GNU General Public License, version 3 or later "
               "(LICENSE.txt). It contains, or is linked with, the parts below; each is "
               "named with its licence, and the licences' texts follow.\n" % (args.version,
                                                                              args.commit))
    out.append(rule("Where the source is"))
    out.append(
        "The complete corresponding source of this download is the archive %s, which is "
        "handed out beside it, from the same place. It holds:\n"
        "  - quorvane-%s/: the game's source at the commit %s, with the scripts that build "
        "Qt and the game (tools/qt-for-windows, tools/web/build-qt-wasm, "
        "tools/web/fetch-qt-source, tools/build-windows), which make the changes to Qt's "
        "source named there;\n"
        "  - qt-source/: Debian's source package of Qt that was built, %s with the files it "
        "names (Qt %s and Debian's patches, which dpkg-source -x applies).\n"
        "Whoever hands out this download hands out that archive with it. The project has "
        "no home of its own to fetch it from.\n" % (source, args.version, args.commit, dsc,
                                                    version))

    out.append(rule("Qt %s" % version))
    out.append("%s. Copyright (C) The Qt Company Ltd and other contributors. Built from "
               "Debian's qt6-base %s (%s). %s\n" % (qt_parts, debian_version, dsc, qt_licence))
    out.append("The code Qt carries from others, as Qt's own attribution data "
               "(qt_attribution.json) lists it for the parts of Qt in this download:\n")
    texts = {}
    for where, entry, licences in found:
        name = entry.get("Name", entry.get("Id", where))
        line = "  - %s" % name
        if entry.get("Version"):
            line += " %s" % entry["Version"]
        line += " (%s): %s" % (where, entry.get("License", "see its licence"))
        out.append(line + "\n")
        if where == "src/3rdparty/freetype" and entry.get("Id") == "freetype":
            out.append("      %s\n" % FREETYPE_CREDIT)
        # One text in Qt 6.4's attribution data, a text or a list of lines in 6.8's.
        copyright = entry.get("Copyright") or ""
        lines = copyright if isinstance(copyright, list) else copyright.strip().splitlines()
        for copyright_line in lines:
            if copyright_line.strip():
                out.append("      %s\n" % copyright_line.strip())
        for licence_name, text in licences.items():
            texts.setdefault((where, licence_name), text)

    packages = {}
    for shipped in args.shipped:
        label, _, path = shipped.rpartition("=")
        package, package_version = owning_package(path)
        packages.setdefault((package, package_version), []).append(label or
                                                                   os.path.basename(path))
    for (package, package_version), names in sorted(packages.items()):
        out.append(rule("%s, from Debian's %s %s" % (", ".join(sorted(set(names))), package,
                                                      package_version)))
        out.append("Their copyright and licences as Debian's package states them "
                   "(%s):\n\n" % copyright_file(package))
        with open(copyright_file(package), encoding="utf-8", errors="replace") as f:
            out.append(f.read())

    out.append(rule("The licences of the code Qt carries"))
    for (where, licence_name), text in texts.items():
        out.append("\n--- %s/%s ---\n\n" % (where, licence_name))
        out.append(text if text.endswith("\n") else text + "\n")

    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""What a Windows user gets: the folder, the zip and the installer.

  folder     Every DLL that quorvane.exe and the Qt plugins load, and the
             ones those load in turn, is in the folder or is part of Windows
             (as Wine has it); Qt finds its plugin and Russian texts there
             (qt.conf); the program carries its icon in every size the
             desktop icon is rendered in for Windows, and version
             information with the project's version. Qt's libraries and
             plugin are those of the Qt that built it last.
  installer  The zip holds the folder and nothing else, under Quorvane/.
             The installer asks for no administrator rights; run silently
             under Wine in a fresh prefix it installs the folder into the
             user's programs folder, a Start menu entry and an uninstall
             entry, and its uninstaller removes all three.

Usage: windows_package.py folder|installer BUILD   (BUILD: build-windows)
Exit status 0 passed, 1 failed, 77 skipped (no Windows build, or a tool missing).
"""
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

tests = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(tests, "support"))
from x_display import Failure, check  # noqa: E402
from missing_build import missing_build  # noqa: E402

SKIP = 77
SOURCE = os.path.dirname(tests)
OBJDUMP = "x86_64-w64-mingw32-objdump"
WINDRES = "x86_64-w64-mingw32-windres"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


class Skip(Exception):
    pass


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise Skip("%s is missing (./setup test installs it)" % tool)


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(Quorvane VERSION ([0-9.]+)", f.read()).group(1)


def imports(path):
    out = subprocess.run([OBJDUMP, "-p", path], stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    return re.findall(r"DLL Name: (\S+)", out)


def windows_dlls():
    """The DLLs Windows itself provides, as Wine's 64-bit ones. The API sets
    (api-ms-win-*) are names Windows resolves to its own DLLs."""
    for folder in glob.glob("/usr/lib/*/wine/x86_64-windows") + ["/usr/lib/wine/x86_64-windows"]:
        if os.path.isdir(folder):
            return {name.lower() for name in os.listdir(folder)}
    raise Skip("Wine's 64-bit DLLs are not installed (./setup test installs wine64)")


def resource_text(exe):
    """The program's resources as windres writes them out, as rc text."""
    result = subprocess.run([WINDRES, "-i", exe, "-O", "rc"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    check(result.returncode == 0, "windres cannot read the resources of %s: %s"
          % (exe, result.stderr.decode(errors="replace")))
    return result.stdout.decode("utf-8", errors="replace")


def icon_sizes(exe, scratch):
    """The sizes of the images in the program's icon (its RT_ICON entries)."""
    res = os.path.join(scratch, "resources.res")
    subprocess.run([WINDRES, "-i", exe, "-O", "res", "-o", res], check=True)
    with open(res, "rb") as f:
        data = f.read()
    sizes, at = [], 0
    # A .res file is a run of entries: data size, header size, type, name...
    while at + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, at)
        kind = struct.unpack_from("<HH", data, at + 8)
        body = data[at + header_size:at + header_size + data_size]
        if kind == (0xFFFF, 3) and body[:8] == b"\x89PNG\r\n\x1a\n":
            sizes.append(struct.unpack(">I", body[16:20])[0])
        at += (header_size + data_size + 3) & ~3
    return sorted(sizes)


def check_qt_is_current(build, root):
    """The folder carries the Qt that tools/build-windows named last (its
    toolchain file), not one that an earlier configuration found."""
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        toolchain = re.search(r"^CMAKE_TOOLCHAIN_FILE:\w+=(.*)$", f.read(), re.M).group(1)
    qt = toolchain.removesuffix("/lib/cmake/Qt6/qt.toolchain.cmake")
    stale = []
    for shipped, built in (("Qt6Core.dll", "bin/Qt6Core.dll"), ("Qt6Gui.dll", "bin/Qt6Gui.dll"),
                           ("Qt6Widgets.dll", "bin/Qt6Widgets.dll"),
                           ("platforms/qwindows.dll", "plugins/platforms/qwindows.dll")):
        with open(os.path.join(root, shipped), "rb") as a, \
                open(os.path.join(qt, built), "rb") as b:
            if a.read() != b.read():
                stale.append(shipped)
    check(not stale, "not the files of %s: %s" % (qt, ", ".join(stale)))
    print("Qt's libraries and plugin are those of", qt)


def folder(build, scratch):
    need(OBJDUMP, WINDRES)
    root = os.path.join(build, "Quorvane")
    exe = os.path.join(root, "quorvane.exe")
    if not os.path.exists(exe):
        missing_build("no Windows build in %s (./setup windows --build-only makes it)" % build)
    system = windows_dlls()
    shipped = {name.lower() for name in os.listdir(root) if name.lower().endswith(".dll")}
    plugins = glob.glob(os.path.join(root, "*", "*.dll"))
    check(os.path.join(root, "platforms", "qwindows.dll") in plugins,
          "the Windows platform plugin is not in platforms/")
    missing, seen = [], set()
    todo = [exe] + plugins
    while todo:
        path = todo.pop()
        for dll in imports(path):
            name = dll.lower()
            if name in seen:
                continue
            seen.add(name)
            if name in shipped:
                todo.append(os.path.join(root, next(n for n in os.listdir(root)
                                                    if n.lower() == name)))
            elif name not in system and not name.startswith(("api-ms-win-", "ext-ms-win-")):
                missing.append("%s (loaded by %s)" % (dll, os.path.basename(path)))
    check(not missing, "DLLs neither in the folder nor part of Windows: " + ", ".join(missing))
    unused = shipped - seen
    check(not unused, "DLLs in the folder that nothing loads: " + ", ".join(sorted(unused)))
    print("every DLL loaded is in the folder (%s) or part of Windows"
          % ", ".join(sorted(shipped)))

    check_qt_is_current(build, root)

    with open(os.path.join(root, "qt.conf")) as f:
        conf = f.read()
    check(re.search(r"^Plugins\s*=\s*\.$", conf, re.M) and
          re.search(r"^Translations\s*=\s*translations$", conf, re.M),
          "qt.conf does not point Qt at the folder:\n" + conf)
    check(os.path.exists(os.path.join(root, "translations", "qtbase_ru.qm")),
          "Qt's Russian texts are not in translations/")

    sizes = icon_sizes(exe, scratch)
    check(sizes == ICON_SIZES, "the program's icon has the sizes %s, not %s"
          % (sizes, ICON_SIZES))
    text = resource_text(exe)
    version = project_version()
    check(re.search(r'VALUE "ProductVersion", "%s"' % re.escape(version), text) and
          re.search(r'VALUE "FileVersion", "%s"' % re.escape(version), text),
          "the version information does not give %s:\n%s" % (version, text))
    check(re.search(r"FILEVERSION %s,\s*0\b" % r",\s*".join(version.split(".")), text),
          "the numeric file version is not %s" % version)
    print("icon sizes %s; version information %s" % (sizes, version))


def wine(env, *args, timeout=120):
    return subprocess.run(["wine", *args], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=timeout)


def registry_key(env, key):
    """Whether the key exists in the prefix's registry."""
    return wine(env, "reg", "query", key).returncode == 0


def installer(build, scratch):
    need("wine", "wineserver")
    version = project_version()
    base = os.path.join(build, "quorvane-%s-windows-x64" % version)
    root = os.path.join(build, "Quorvane")
    if not os.path.exists(base + ".zip") or not os.path.exists(base + ".exe"):
        missing_build("no zip and installer in %s (./setup windows --build-only makes them)" % build)
    expected = set()
    for parent, _, files in os.walk(root):
        for name in files:
            expected.add(os.path.relpath(os.path.join(parent, name), root).replace(os.sep, "/"))

    with zipfile.ZipFile(base + ".zip") as archive:
        listed = {name for name in archive.namelist() if not name.endswith("/")}
    check(listed == {"Quorvane/" + name for name in expected},
          "the zip differs from the folder: %s"
          % sorted(listed ^ {"Quorvane/" + name for name in expected}))
    print("the zip holds the folder under Quorvane/ (%d files)" % len(listed))

    with open(base + ".exe", "rb") as f:
        setup = f.read()
    check(b'level="asInvoker"' in setup and b'level="requireAdministrator"' not in setup,
          "the installer asks for administrator rights")

    prefix = os.path.join(scratch, "prefix")
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    made = subprocess.run([os.path.join(SOURCE, "tools", "wine-prefix"), prefix], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    check(made.returncode == 0, "the Wine prefix was not made: %s" % made.stdout)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d")
    user = os.environ.get("USER") or subprocess.run(["id", "-un"], stdout=subprocess.PIPE,
                                                    text=True).stdout.strip()
    profile = os.path.join(prefix, "drive_c", "users", user)
    installed = os.path.join(profile, "AppData", "Local", "Programs", "Quorvane")
    shortcut = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                            "Programs", "Quorvane.lnk")
    key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"

    ran = wine(env, base + ".exe", "/S")
    subprocess.run(["wineserver", "-w"], env=env, timeout=120)
    check(ran.returncode == 0, "the installer ended with status %d" % ran.returncode)
    found = set()
    for parent, _, files in os.walk(installed):
        for name in files:
            found.add(os.path.relpath(os.path.join(parent, name), installed).replace(os.sep, "/"))
    check(found == expected | {"uninstall.exe"},
          "installed files differ from the folder: %s" % sorted(found ^ (expected | {"uninstall.exe"})))
    check(os.path.exists(shortcut), "no Start menu entry at " + shortcut)
    check(registry_key(env, key), "no uninstall entry " + key)
    print("installed for the user: %d files, the Start menu entry, the uninstall entry"
          % len(found))

    ran = wine(env, os.path.join(installed, "uninstall.exe"), "/S")
    subprocess.run(["wineserver", "-w"], env=env, timeout=120)
    check(ran.returncode == 0, "the uninstaller ended with status %d" % ran.returncode)
    check(not os.path.exists(installed), "the uninstaller left %s: %s"
          % (installed, os.listdir(installed) if os.path.isdir(installed) else ""))
    check(not os.path.exists(shortcut), "the uninstaller left the Start menu entry")
    check(not registry_key(env, key), "the uninstaller left the uninstall entry")
    subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    print("uninstalled: the folder, the Start menu entry and the uninstall entry are gone")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("folder", "installer"):
        sys.exit(__doc__)
    check_name, build = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="windows-%s-" % check_name,
                                     dir=os.getcwd()) as scratch:
        try:
            {"folder": folder, "installer": installer}[check_name](build, scratch)
        except Skip as skip:
            print("SKIP:", skip)
            sys.exit(SKIP)
        except Failure as failure:
            print("FAIL:", failure)
            sys.exit(1)
    print("PASS:", check_name)


if __name__ == "__main__":
    main()

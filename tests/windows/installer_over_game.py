#!/usr/bin/python3
"""The installer as a school's pupil meets it under Wine: an English
Windows (code page 1252) whose user is "Ученик 5А", on an Xvfb of its own
with openbox.

  1. A silent install ends with status 0, writes the uninstall entry with
     EstimatedSize (the installed folder's size in KiB), and its Start menu
     shortcut starts the game.
  2. With the game running, a silent install ends with a non-zero status,
     and a silent uninstall leaves the installed files and the uninstall
     entry as they were (Windows keeps a running program's files locked).
  3. With the game running, the installer's own window asks for the game to
     be closed, and that message stands where the pupil sees it: viewable,
     and below no window that overlaps it (the root's children in their
     stacking order; the game's windows among them). Once the pupil has
     brought the game to the front and closed it, Retry installs.

Usage: installer_over_game.py BUILD     (BUILD: build-windows)
Exit status 0 passed, 1 failed, 77 skipped (no Windows build, or a tool missing).
Set QUORVANE_E2E_SHOTS to a folder to keep the screenshots there.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

tests = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(tests, "support"))
sys.path.insert(0, os.path.join(tests, "desktops"))
sys.path.insert(0, os.path.join(tests, "robustness"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import end_to_end as e2e  # noqa: E402
import wine_game  # noqa: E402
from x_display import Failure, check, wait_for  # noqa: E402
from missing_build import missing_build, skip_unless_installed  # noqa: E402

SKIP = 77
SOURCE = os.path.dirname(tests)
PUPIL = "Ученик 5А"
# The installer's own window has a space after its name, its messages not.
WIZARD, MESSAGE = "Установка Quorvane ", "Установка Quorvane"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"


class PupilSession(wine_game.WineSession):
    """Wine with an English locale and the pupil's Cyrillic user name, which
    Wine takes from USER for the profile folder."""

    def __init__(self, scratch):
        super().__init__(scratch)
        for env in (self.env, self.wine_env):
            for name in [k for k in env if k.startswith("LC_") or k == "LANGUAGE"]:
                del env[name]
            env.update(LANG="C.UTF-8", USER=PUPIL)
        self.known |= {WIZARD, MESSAGE}
        profile = os.path.join(self.prefix, "drive_c", "users", PUPIL)
        self.installed = os.path.join(profile, "AppData", "Local", "Programs", "Quorvane")
        self.shortcut = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows",
                                     "Start Menu", "Programs", "Quorvane.lnk")

    def wine(self, *args, timeout=120):
        ran = subprocess.run(["wine", *args], env=self.wine_env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=timeout)
        return ran.returncode

    def registry_value(self, key, name):
        out = subprocess.run(["wine", "reg", "query", key, "/v", name], env=self.wine_env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, timeout=60).stdout
        for line in out.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[0] == name:
                return fields[2]
        return None


def installed_files(folder):
    """Every installed file with its bytes."""
    found = {}
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def processes(prefix, name):
    """Processes whose command line holds name and that run in the prefix."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read()
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if name in cmdline and b"WINEPREFIX=" + prefix.encode() in environ:
            found.append(pid)
    return found


def start_from_shortcut(session):
    """The game started as the Start menu starts it: the shell opens the
    shortcut. Returns the main window."""
    link = subprocess.run(["winepath", "-w", session.shortcut], env=session.wine_env,
                          stdout=subprocess.PIPE, text=True, timeout=60).stdout.strip()
    log = open(os.path.join(session.scratch, "shortcut.log"), "w")
    session.start(["wine", "start", link], env=session.wine_env, stdout=log, stderr=log)
    main = wait_for("the main window started from the shortcut",
                    lambda: session.window("Quorvane"), wine_game.WINE_START_SECONDS)
    check(main, "the Start menu shortcut did not start the game: %s"
          % open(os.path.join(session.scratch, "shortcut.log")).read().strip())
    return main


def silent_install(session, setup):
    status = session.wine(setup, "/S")
    subprocess.run(["wineserver", "-w"], env=session.wine_env, timeout=120)
    check(status == 0, "the silent install ended with status %d" % status)
    check(os.path.exists(session.shortcut), "no Start menu entry at " + session.shortcut)
    size = session.registry_value(UNINSTALL_KEY, "EstimatedSize")
    check(size is not None, "the uninstall entry has no EstimatedSize")
    total = sum(len(data) for data in installed_files(session.installed).values())
    kib = int(size, 16)
    check(abs(kib - total // 1024) <= len(installed_files(session.installed)) * 4,
          "EstimatedSize is %d KiB, the installed folder %d KiB" % (kib, total // 1024))
    print("silent install for %s: status 0, EstimatedSize %d KiB" % (PUPIL, kib))


def silent_over_running_game(session, setup):
    before = installed_files(session.installed)
    status = session.wine(setup, "/S")
    check(status != 0, "a silent install over the running game ended with status 0")
    print("a silent install over the running game ended with status", status)
    # The uninstaller copies itself into a temporary folder, runs from there
    # and ends at once: the copy's end is waited for.
    session.wine(os.path.join(session.installed, "uninstall.exe"), "/S")
    check(wait_for("the uninstaller to end", lambda: not processes(session.prefix, b"~nsu"), 60),
          "the uninstaller did not end")
    check(session.registry_value(UNINSTALL_KEY, "DisplayName") is not None,
          "the uninstaller of the running game removed its uninstall entry")
    after = installed_files(session.installed)
    changed = sorted(name for name in set(before) | set(after)
                     if before.get(name) != after.get(name))
    check(not changed, "the installed files changed: %s" % changed)
    print("over the running game: the silent install and uninstall fail, the files stay")


def titled(session, title):
    """The shown windows with exactly this title."""
    ids = session.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title).stdout
    return ids.split()


def top_level(session, window):
    """The root's child that holds the window: its frame, if a window manager
    framed it, else the window itself."""
    while True:
        out = session.run("xwininfo", "-children", "-id", window).stdout
        root = re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1)
        if parent == root:
            return int(window, 16)
        window = parent


def stacked_above(session, window):
    """The viewable windows stacked above the window's top level that overlap
    it, each as its top level's id and the names of what it holds."""
    out = session.run("xwininfo", "-root", "-children").stdout
    # xwininfo lists the root's children from the topmost down.
    order = [int(line.split()[0], 16) for line in out.splitlines()
             if line.strip().startswith("0x")]
    mine = top_level(session, window)
    check(mine in order, "the window %s is not on the screen" % window)

    def area(top):
        info = session.run("xwininfo", "-id", str(top)).stdout
        if "Map State: IsViewable" not in info:
            return None
        return tuple(int(re.search(key + r":\s+(-?\d+)", info).group(1)) for key in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    x, y, w, h = area(mine)
    covering = []
    for top in order[:order.index(mine)]:
        other = area(top)
        if other and other[0] < x + w and x < other[0] + other[2] and \
                other[1] < y + h and y < other[1] + other[3]:
            tree = session.run("xwininfo", "-tree", "-id", str(top)).stdout
            covering.append("%#x %s" % (top, sorted(set(re.findall(r'"([^"]+)"', tree)))))
    return covering


def check_message_shows(session, box):
    """The message is viewable and no window overlapping it stands above it."""
    check("Map State: IsViewable" in session.run("xwininfo", "-id", box).stdout,
          "the message is not viewable")
    # The window manager may stack a window it has just framed a moment later.
    covering = stacked_above(session, box)
    deadline = time.monotonic() + 10
    while covering and time.monotonic() < deadline:
        time.sleep(0.1)
        covering = stacked_above(session, box)
    check(not covering, "the message stands behind %s" % "; ".join(covering))
    print("the message is viewable and stands above every window it overlaps")


def gui_over_running_game(session, setup, main):
    log = open(os.path.join(session.scratch, "gui.log"), "w")
    gui = session.start(["wine", setup], env=session.wine_env, stdout=log, stderr=log)
    # The licence page's "Принимаю", then the folder page's "Установить",
    # each to the installer's window as it is then.
    for page in ("the licence page", "the folder page"):
        wizard = session.wait("the installer's window", lambda: titled(session, WIZARD))[0]
        session.xdotool("key", "--window", wizard, "Return")
        print("pressed Return on", page)
    box = session.wait("the message that the game runs", lambda: titled(session, MESSAGE))[0]
    title = session.run("xdotool", "getwindowname", box).stdout.strip()
    print("the installer asks for the game to be closed in a window of its own:", title)
    session.screenshot("message.png")
    check_message_shows(session, box)
    # The installer's window stands over the game's exit control: the pupil
    # first brings the game to the front with a click on its top left corner,
    # which nothing covers.
    session.click(main, (150, 150))
    session.click(main, e2e.EXIT_CONTROL)
    session.wait("the game to end", lambda: not wine_game.game_processes(session.prefix), 30)
    uninstaller = os.path.join(session.installed, "uninstall.exe")
    before = os.stat(uninstaller).st_mtime_ns
    # Retry, the message's default button, from the keyboard once the message
    # has the focus: X refuses keys sent to the message's window itself
    # (BadWindow) once the game's windows have gone.
    def retry():
        ids = titled(session, MESSAGE)
        if not ids:
            return False
        activated = session.run("xdotool", "windowactivate", "--sync", ids[0])
        return activated.returncode == 0 and \
            session.run("xdotool", "key", "Return").returncode == 0
    check(wait_for("Retry to be pressed", retry, 30), "the message went away before Retry")
    # The installer writes the uninstaller once every file is in place.
    done = session.wait("the installation to end",
                        lambda: os.stat(uninstaller).st_mtime_ns != before, 60)
    check(done and not titled(session, MESSAGE),
          "the installer did not go on after the game was closed")
    session.screenshot("installed.png")
    gui.terminate()
    print("the game closed and Retry pressed: the installation went on to its end")


def play(build, session):
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        version = next(line.split("VERSION")[1].split()[0] for line in f
                       if line.startswith("project(Quorvane"))
    setup = os.path.join(build, "quorvane-%s-windows-x64.exe" % version)
    if not os.path.exists(setup):
        missing_build("no installer in %s (./setup windows --build-only makes it)" % build)
    made = subprocess.run([os.path.join(SOURCE, "tools", "wine-prefix"), session.prefix],
                          env=session.wine_env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=300)
    check(made.returncode == 0, "the Wine prefix was not made:\n" + made.stdout)
    wine_game.start_openbox(session)
    silent_install(session, setup)
    main = start_from_shortcut(session)
    print("the Start menu shortcut started the game")
    silent_over_running_game(session, setup)
    gui_over_running_game(session, setup, main)


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    skip_unless_installed(["wine", "wineserver", "winepath", "Xvfb", "openbox", "xdotool",
                           "xprop", "xwininfo", "import", e2e.CONVERT])
    with tempfile.TemporaryDirectory(prefix="installer-over-game-", dir=os.getcwd()) as scratch:
        shots = os.environ.get("QUORVANE_E2E_SHOTS") or scratch
        os.makedirs(shots, exist_ok=True)
        session = PupilSession(scratch)
        try:
            play(build, session)
        except wine_game.sessions.Skip as skip:
            print("SKIP:", skip)
            sys.exit(SKIP)
        except Failure as failure:
            print("FAIL:", failure)
            session.screenshot("failure.png")
            sys.exit(1)
        finally:
            session.close()
            if shots != scratch:
                for name in os.listdir(scratch):
                    if name.endswith(".png"):
                        shutil.copy(os.path.join(scratch, name), shots)
    print("PASS: the installer over a running game, for", PUPIL)


if __name__ == "__main__":
    main()

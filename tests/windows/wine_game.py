#!/usr/bin/python3
"""The Windows build played under Wine, on an Xvfb of its own with the
openbox window manager, in a Wine prefix made fresh in the test's folder
(tools/wine-prefix: set as a fresh Windows is, ClearType and a Times New
Roman).

A round refused and a round admitted, each with Cyrillic replies pasted
through the clipboard (xdotool cannot type Cyrillic); then the board, a
page, a right answer with its OK button, the winnings and the exit control,
after which wine must end with status 0 and no process of the game be left.
On the way, through X: the main window at its designed place, it and the
page the window manager's (not override-redirect, which X would keep above
every framed window) and out of the taskbar and the window lists, each prompt a dialog with a
close button only, centred over the main window and in the taskbar. The
text on screen must be smoothed as Windows smooths it. A window the game
does not open (a message box of Qt or Wine) fails the test at once.

Usage: wine_game.py FOLDER     (FOLDER: the Windows build, build-windows/Quorvane)
Exit status 0 passed, 1 failed, 77 skipped (no Windows build, or no Wine).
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
import desktop_sessions as sessions  # noqa: E402
import end_to_end as e2e  # noqa: E402
from x_display import Failure, check, px, wait_for  # noqa: E402
from missing_build import missing_build, skip_unless_installed  # noqa: E402

SKIP = 77
SOURCE = os.path.dirname(tests)
WINE_START_SECONDS = 90
PROMPTS = ["Познакомимся?"] + [str(k) for k in range(1, 21)]
# Four right Cyrillic replies and wrong Cyrillic ones: fewer than five, refused.
REFUSED_REPLIES = ["Пётр Иванов", "разность", "нет", "нет", "нет", "нет", "биссектриса",
                   "нет", "нет", "нет", "нет", "сторона", "нет", "нет", "тупоугольный",
                   "нет", "нет", "нет", "нет", "нет", "нет"]
FAREWELL = e2e.PLACES.box("Form1", "Label51")          # "До свидания!"
WINNINGS_CAPTION = e2e.PLACES.box("Form1", "Label46")  # "Ваш выигрыш - "
BACKGROUND = (0xFF, 0xC0, 0x80)


def inset(box, across, down):
    left, top, width, height = box
    return (left + across, top + down, width - 2 * across, height - 2 * down)


# Inside Command1's border: its caption on the button's face.
START_BUTTON_TEXT = inset(e2e.PLACES.box("Form1", "Command1"), 180, 420)


class WineSession(sessions.Session):
    """The Xvfb, openbox and Wine with a prefix of its own."""

    def __init__(self, scratch):
        super().__init__(scratch)
        self.prefix = os.path.join(scratch, "prefix")
        self.wine_env = dict(self.env, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                             WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d")
        self.known = set(PROMPTS) | {"Quorvane"} | {"Form%d" % k for k in range(2, 16)}

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.wine_env, stderr=subprocess.DEVNULL)
        super().close()

    def stray_window(self):
        """The title of a visible window the game does not open, or None."""
        ids = self.run("xdotool", "search", "--onlyvisible", "--name", ".").stdout.split()
        for window in ids:
            title = self.run("xdotool", "getwindowname", window).stdout.strip()
            if title and title not in self.known and not title.startswith("Openbox"):
                return title
        return None

    def wait(self, what, probe, timeout=30.0, interval=0.1):
        """wait_for, failing at once when a stray window (a message box) shows."""
        def watched():
            value = probe()
            if not value:
                stray = self.stray_window()
                check(stray is None, "a window the game does not open came up while "
                      "waiting for %s: \"%s\"" % (what, stray))
            return value
        return wait_for(what, watched, timeout, interval)

    def paste(self, text):
        """Puts text on the clipboard and pastes it into the focused field.
        xclip serves one request and ends: once it has, Wine has the text."""
        copy = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-loops", "1"],
                                stdin=subprocess.PIPE, text=True, env=self.env)
        copy.communicate(text)
        self.xdotool("key", "ctrl+v")
        try:
            copy.wait(timeout=10)
        except subprocess.TimeoutExpired:
            copy.kill()
            raise Failure("the game did not read the clipboard")

    def shot(self, name):
        return e2e.Screenshot(self.screenshot(name))


def check_out_of_lists(session, window, name):
    """The window is the window manager's, stacked among the other windows:
    an override-redirect window, as Wine maps a caption-less window that
    Windows shows without activating it, X keeps above every window the
    window manager frames. What a taskbar or pager lists is the window
    manager's client list less the windows marked to skip it."""
    out = session.run("xprop", "-root", "_NET_CLIENT_LIST").stdout
    listed = {int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out)}
    override = "Override Redirect State: yes" in session.run("xwininfo", "-id", window).stdout
    check(int(window) in listed, "%s is not the window manager's%s" %
          (name, " (override-redirect: above every framed window)" if override else ""))
    states = session.atoms(window, "_NET_WM_STATE")
    check({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= states,
          "%s is listed in the taskbar and the pager: %s" % (name, sorted(states)))
    print("%s: %s" % (name, ", ".join(sorted(states))))


def start_openbox(session):
    log_path = os.path.join(session.scratch, "openbox.log")
    wm = session.start(["openbox"], stdout=subprocess.DEVNULL, stderr=open(log_path, "w"))
    wait_for("openbox", lambda: wm.poll() is not None or
             session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.count("#"), 10)
    check(wm.poll() is None, "openbox did not start (exit status %s): %s"
          % (wm.poll(), open(log_path).read().strip()))


def region(shot, origin, place):
    return shot.region(origin[0] + px(place[0]), origin[1] + px(place[1]),
                       px(place[2]), px(place[3]))


def pixels(rgb):
    return [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]


def check_smoothing(shot, origin):
    """Text is drawn as Windows draws it, smoothed at every size (ClearType
    smooths small text too). Black text on a plain background then has edge
    pixels between the two; text drawn unsmoothed, as Wine's own font engine
    draws small sizes, has hardly any."""
    for name, place in (("the caption \"Ваш выигрыш - \"", WINNINGS_CAPTION),
                        ("the start button's text", START_BUTTON_TEXT)):
        colours = pixels(region(shot, origin, place))
        background = max(set(colours), key=colours.count)
        ink = [c for c in colours if c != background]
        check(len(ink) > 100, "%s is not drawn" % name)
        edges = [c for c in ink if max(c) > 0x20]
        check(len(edges) > len(ink) // 4,
              "%s is drawn unsmoothed: %d of its %d ink pixels are edges"
              % (name, len(edges), len(ink)))
        print("%s smoothed: %d of %d ink pixels are edges" % (name, len(edges), len(ink)))


def sit_round(session, main, main_frame, replies):
    session.click(main, sessions.START_BUTTON)
    widths = set()
    for title, reply in zip(PROMPTS, replies):
        prompt = session.wait("the prompt " + title, lambda: session.window(title))
        widths.add(sessions.check_prompt(session, prompt, title, main_frame))
        session.xdotool("windowactivate", "--sync", prompt)
        if reply is None:
            session.xdotool("key", "Escape")
        else:
            session.paste(reply)
            session.xdotool("key", "Return")
        session.wait("the prompt %s to close" % title, lambda: not session.window(title), 10)
    check(len(widths) == 1, "the prompts' widths differ: %s" % sorted(widths))


def game_processes(prefix):
    """Processes of quorvane.exe that run in the given prefix."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read()
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if b"quorvane.exe" in cmdline and b"WINEPREFIX=" + prefix.encode() in environ:
            found.append(pid)
    return found


def play(folder, session, shots):
    prepared = subprocess.run([os.path.join(SOURCE, "tools", "wine-prefix"), session.prefix],
                              env=session.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=300)
    check(prepared.returncode == 0, "the Wine prefix was not made:\n" + prepared.stdout)
    start_openbox(session)
    log = open(os.path.join(session.scratch, "wine.log"), "w")
    started = time.monotonic()
    game = session.start(["wine", os.path.join(folder, "quorvane.exe")], env=session.wine_env,
                         stdout=log, stderr=log)
    main = session.wait("the main window", lambda: session.window("Quorvane"),
                        WINE_START_SECONDS)
    print("main window mapped %.1f s after wine started" % (time.monotonic() - started))
    check_out_of_lists(session, main, "Form1")
    geometry = session.geometry(main)
    check(geometry == sessions.MAIN_PLACE,
          "Form1 at %s, not at %s" % (geometry, sessions.MAIN_PLACE))
    main_frame = session.frame(main)
    origin = geometry[:2]

    def painted():
        shot = session.shot("start.png")
        return shot if shot.colour(*e2e.screen_place(origin, e2e.BOARD_PLACE)) == "#FFC080" \
            else None
    start = session.wait("the main window's first paint", painted, 20, 0.3)
    check_smoothing(start, origin)
    figure_before = region(start, origin, e2e.WINNINGS_BOX)

    sit_round(session, main, main_frame, REFUSED_REPLIES)

    def farewell():
        shot = session.shot("refused.png")
        ink = [c for c in pixels(region(shot, origin, FAREWELL)) if c != BACKGROUND]
        return shot if len(ink) > 100 else None
    refused = session.wait("the farewell after a refused round", farewell, 10, 0.3)
    check(refused.colour(*e2e.screen_place(origin, e2e.BOARD_PLACE)) != "#000000",
          "the board shows after a refused round")
    print("refused with four right Cyrillic replies: the farewell shows, the board does not")

    sit_round(session, main, main_frame, e2e.REPLIES)

    def board():
        shot = session.shot("admitted.png")
        return shot if shot.colour(*e2e.screen_place(origin, e2e.BOARD_PLACE)) == "#000000" \
            else None
    admitted = session.wait("the board after an admitted round", board, 10, 0.3)
    cell = e2e.screen_place(origin, (e2e.CELL_42[0] + 90, e2e.CELL_42[1] + 90))
    check(admitted.colour(*cell) == "#C00000", "cell 42 is not on the board")
    print("admitted with the Cyrillic replies: the board shows")

    session.click(main, e2e.PLACES.cell(42))
    page = session.wait("Form15", lambda: session.window("Form15"))
    check_out_of_lists(session, page, "Form15")
    time.sleep(0.5)
    session.click(page, e2e.OPTION_42_RIGHT)
    time.sleep(0.3)
    session.click(page, e2e.OK_42)
    session.wait("Form15 to hide", lambda: not session.window("Form15"), 10)

    def answered():
        shot = session.shot("answered.png")
        return shot if region(shot, origin, e2e.WINNINGS_BOX) != figure_before else None
    after = session.wait("the winnings figure to change", answered, 10, 0.3)
    check(after.colour(*cell) == "#000000", "cell 42 still shows after its click")
    white_before = e2e.white_pixels(figure_before)
    white_after = e2e.white_pixels(region(after, origin, e2e.WINNINGS_BOX))
    check(white_before and len(white_after) > 2 * len(white_before),
          "the winnings figure is not longer than \"0\" after the prize")
    print("question 42 answered right on Form15: the winnings figure grew")
    if shots != session.scratch:
        shutil.copy(after.path, os.path.join(shots, "wine-answered.png"))

    session.click(main, e2e.EXIT_CONTROL)
    try:
        status = game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end on the exit control")
    check(status == 0, "wine ended with status %d" % status)
    left = wait_for("the game's processes to end", lambda: not game_processes(session.prefix),
                    10)
    check(left, "quorvane.exe is still running")
    print("exit control: status 0, no process of the game left")


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(folder, "quorvane.exe")):
        missing_build("no Windows build in %s (./setup windows --build-only makes it)" % folder)
    skip_unless_installed(["wine", "wineserver", "Xvfb", "openbox", "xdotool", "xclip",
                           "xprop", "xwininfo", "import", e2e.CONVERT])
    with tempfile.TemporaryDirectory(prefix="wine-game-", dir=os.getcwd()) as scratch:
        shots = os.environ.get("QUORVANE_E2E_SHOTS") or scratch
        os.makedirs(shots, exist_ok=True)
        session = WineSession(scratch)
        try:
            play(folder, session, shots)
        except Failure as failure:
            print("FAIL:", failure)
            session.screenshot("failure.png")
            if shots != scratch:
                for name in os.listdir(scratch):
                    if name.endswith(".png"):
                        shutil.copy(os.path.join(scratch, name), shots)
                print("screenshots:", shots)
            sys.exit(1)
        finally:
            session.close()
    print("PASS: the Windows build played under Wine")


if __name__ == "__main__":
    main()

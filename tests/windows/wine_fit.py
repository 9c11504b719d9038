#!/usr/bin/python3
"""The Windows build under Wine at 144 dpi (Windows' 150 %) on a 1024 x 600
screen, with openbox, in a fresh Wine prefix (tools/wine-prefix) set to that
DPI: the main window is scaled down to fit and stands whole on the screen,
placed by the placing rule, in the proportions of its design; each prompt of
a round cancelled from the keyboard stands whole on the screen; the exit
control ends the game with status 0.

Usage: wine_fit.py FOLDER     (FOLDER: the Windows build, build-windows/Quorvane)
Exit status 0 passed, 1 failed, 77 skipped (no Windows build, or no Wine).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

tests = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(tests, "support"))
sys.path.insert(0, os.path.join(tests, "desktops"))
sys.path.insert(0, os.path.join(tests, "robustness"))
sys.path.insert(0, os.path.join(tests, "windows"))
import desktop_sessions as sessions  # noqa: E402
from x_display import Failure, check  # noqa: E402
from missing_build import missing_build, skip_unless_installed  # noqa: E402
import wine_game  # noqa: E402

SKIP = 77
SCREEN = (1024, 600)
DPI = 144
MAIN_SIZE = sessions.PLACES.size("Form1")
EXIT_CONTROL = sessions.PLACES.click("Form1", "Label49")
PROMPTS = wine_game.PROMPTS


class FitSession(wine_game.WineSession):
    def __init__(self, scratch):
        sessions.SCREEN = SCREEN
        super().__init__(scratch)

    def click_scaled(self, window, twips, twips_per_pixel):
        x, y, _, _ = self.geometry(window)
        self.xdotool("mousemove", "--sync", str(x + round(twips[0] / twips_per_pixel)),
                     str(y + round(twips[1] / twips_per_pixel)))
        self.xdotool("click", "1")


def set_dpi(session):
    """Windows' display scale, as Wine keeps it."""
    for key in (r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts"):
        done = subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                               "/d", str(DPI), "/f"], env=session.wine_env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=120)
        check(done.returncode == 0, "the DPI was not set: " + done.stdout)
    subprocess.run(["wineserver", "-w"], env=session.wine_env, timeout=120)


def whole_on_screen(geometry, what):
    x, y, w, h = geometry
    check(x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1],
          "%s at %s is not whole on the %dx%d screen" % (what, geometry, *SCREEN))


def play(folder, session):
    prepared = subprocess.run([os.path.join(wine_game.SOURCE, "tools", "wine-prefix"),
                               session.prefix], env=session.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=300)
    check(prepared.returncode == 0, "the Wine prefix was not made:\n" + prepared.stdout)
    set_dpi(session)
    wine_game.start_openbox(session)
    log = open(os.path.join(session.scratch, "wine.log"), "w")
    game = session.start(["wine", os.path.join(folder, "quorvane.exe")], env=session.wine_env,
                         stdout=log, stderr=log)
    main = session.wait("the main window", lambda: session.window("Quorvane"),
                        wine_game.WINE_START_SECONDS)
    x, y, w, h = geometry = session.geometry(main)
    print("Form1 at %s on %dx%d at %d dpi" % (geometry, SCREEN[0], SCREEN[1], DPI))
    whole_on_screen(geometry, "Form1")
    check(abs(w * MAIN_SIZE[1] / MAIN_SIZE[0] - h) <= 2, "Form1 %dx%d is out of proportion"
          % (w, h))
    check(w > 745, "Form1 is no larger than at 96 dpi: %dx%d" % (w, h))
    check(abs(x - (SCREEN[0] - x - w)) <= 2, "Form1 is not centred across: %s" % (geometry,))
    check(abs(y - (SCREEN[1] - h) / 5) <= 2,
          "Form1 is not a fifth of the free height down: %s" % (geometry,))
    twips_per_pixel = MAIN_SIZE[0] / w
    session.screenshot("main.png")

    session.click_scaled(main, sessions.START_BUTTON, twips_per_pixel)
    for title in PROMPTS:
        prompt = session.wait("the prompt " + title, lambda: session.window(title))
        whole_on_screen(session.frame(prompt), "the prompt " + title)
        if title == PROMPTS[0]:
            session.screenshot("prompt.png")
        session.xdotool("windowactivate", "--sync", prompt)
        session.xdotool("key", "Escape")
        session.wait("the prompt %s to close" % title, lambda: not session.window(title), 10)
    print("21 prompts whole on the screen, each cancelled by Escape")

    session.click_scaled(main, EXIT_CONTROL, twips_per_pixel)
    try:
        status = game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end on the exit control")
    check(status == 0, "wine ended with status %d" % status)
    print("exit control: status 0")


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(folder, "quorvane.exe")):
        missing_build("no Windows build in %s (./setup windows --build-only makes it)" % folder)
    skip_unless_installed(["wine", "wineserver", "Xvfb", "openbox", "xdotool", "xprop",
                           "xwininfo", "import"])
    with tempfile.TemporaryDirectory(prefix="wine-fit-", dir=os.getcwd()) as scratch:
        shots = os.environ.get("QUORVANE_E2E_SHOTS")
        session = FitSession(scratch)
        try:
            play(folder, session)
        except Failure as failure:
            print("FAIL:", failure)
            session.screenshot("failure.png")
            if shots:
                os.makedirs(shots, exist_ok=True)
                for name in os.listdir(scratch):
                    if name.endswith(".png"):
                        shutil.copy(os.path.join(scratch, name), shots)
            sys.exit(1)
        finally:
            if shots:
                os.makedirs(shots, exist_ok=True)
                for name in os.listdir(scratch):
                    if name.endswith(".png"):
                        shutil.copy(os.path.join(scratch, name), shots)
            session.close()
    print("PASS: the Windows build fits a 1024x600 screen at 144 dpi under Wine")


if __name__ == "__main__":
    main()

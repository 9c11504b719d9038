#!/usr/bin/python3
"""The built game end to end under a real X server.

Starts the program in an Xvfb of its own and plays a short game through the
window system with xdotool: the start button, the name and the twenty
replies pasted into the prompts (the Cyrillic ones right, enough for
admission, the others wrong or cancelled), one board cell, an option and the
OK button of its page, and finally the exit control. Screenshots taken with
ImageMagick check the board, the removed cell and the winnings figure at
their places in the window; the program must end on the exit control with
status 0.

Usage: end_to_end.py PATH-TO-QUORVANE
Set QUORVANE_E2E_SHOTS to a folder to keep the screenshots there.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))
import click_places  # noqa: E402
from x_display import Failure, XDisplay, check, px, wait_for  # noqa: E402

CONVERT = "/usr/bin/convert"

# Replies in prompt order: the name, then rows 1 to 20. The Cyrillic
# replies are right; every other row is answered wrong or cancelled (None),
# so admission needs every Cyrillic reply to arrive whole.
REPLIES = [
    "Иван Петров",
    "разность", "1", None, "61", "1/7", "биссектриса", "3", "100", "1000", "2",
    "сторона", None, "10", "тупоугольный", "9", "2", "шар", "12", "не обязательно", "6",
]

# Places on the main window, in twips from its top left corner.
PLACES = click_places.load()
BOARD_PLACE = (4200, 1800)          # black board between the band captions
CELL_42 = PLACES.box("Form1", "Label42")  # the last cell of the board
START_BUTTON = PLACES.click("Form1", "Command1")
EXIT_CONTROL = PLACES.click("Form1", "Label49")
WINNINGS_BOX = PLACES.box("Form1", "Lbl1")
# On Form15: question 42 in the bottom frame; its right option is the third.
OPTION_42_RIGHT = PLACES.option(15, 2, 3)
OK_42 = PLACES.ok(15, 2)


class Display(XDisplay):
    """An Xvfb of its own, on which Qt uses the X11 platform."""

    def __init__(self):
        super().__init__(env=dict(os.environ, QT_QPA_PLATFORM="xcb"))

    def origin(self, window):
        out = self.xdotool("getwindowgeometry", window)
        found = re.search(r"Position: (-?\d+),(-?\d+)", out)
        check(found, "no geometry for window " + window)
        return int(found.group(1)), int(found.group(2))

    def click(self, window, place):
        x, y = self.origin(window)
        self.xdotool("mousemove", "--sync", str(x + px(place[0])), str(y + px(place[1])))
        self.xdotool("click", "1")

    def screenshot(self, path):
        result = self.run("import", "-window", "root", path)
        check(result.returncode == 0, "screenshot failed: " + result.stderr)
        return Screenshot(path)


class Screenshot:
    def __init__(self, path):
        self.path = path

    def region(self, x, y, w, h):
        """Raw RGB bytes of a region of the screen."""
        out = subprocess.run([CONVERT, self.path, "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                              "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True).stdout
        check(len(out) == 3 * w * h, "short crop of " + self.path)
        return out

    def colour(self, x, y):
        return "#%02X%02X%02X" % tuple(self.region(x, y, 1, 1))


def screen_place(origin, place):
    return origin[0] + px(place[0]), origin[1] + px(place[1])


def white_pixels(rgb):
    return [i for i in range(0, len(rgb), 3) if rgb[i:i + 3] == b"\xff\xff\xff"]


def sit_qualifying_round(display, main):
    display.click(main, START_BUTTON)
    titles = ["Познакомимся?"] + [str(k) for k in range(1, 21)]
    for title, reply in zip(titles, REPLIES):
        prompt = wait_for("the prompt " + title, lambda: display.window(title))
        display.xdotool("windowfocus", "--sync", prompt)
        if reply is None:
            display.xdotool("key", "Escape")
        else:
            display.paste(reply)
            display.xdotool("key", "Return")
        wait_for("the prompt %s to close" % title, lambda: not display.window(title), 10)


class Game:
    """The program started on the display, its output going to a file: a
    pipe read only at the end fills up and stops the program."""

    def __init__(self, game_path, display, folder):
        self.output_path = os.path.join(folder, "game-output.txt")
        with open(self.output_path, "w") as output:
            self.process = subprocess.Popen([game_path], env=display.env, stdout=output,
                                            stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    def output(self):
        with open(self.output_path, errors="replace") as output:
            return output.read()

    def stop(self):
        """Ends the program if it still runs and prints what it wrote."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
            print(self.output())


def end_on_exit_control(display, main, game):
    """Clicks the exit control; the program must end with status 0."""
    display.click(main, EXIT_CONTROL)
    try:
        status = game.process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end on the exit control")
    check(status == 0, "the program ended with status %d:\n%s" % (status, game.output()))


def admitted_board(display, origin, shots):
    """The screenshot showing the board once the round has admitted the player."""
    def board_shown():
        shot = display.screenshot(os.path.join(shots, "round.png"))
        return shot if shot.colour(*screen_place(origin, BOARD_PLACE)) == "#000000" else None
    try:
        return wait_for("the board after admission", board_shown, 10, 0.3)
    except Failure:
        raise Failure("not admitted: a pasted reply went astray")


def play(game_path, shots):
    display = Display()
    game = None
    try:
        game = Game(game_path, display, shots)
        main = wait_for("the main window", lambda: display.window("Quorvane"))
        origin = display.origin(main)
        # The upper part shows the window's background, not the board, once
        # the first paint has reached the screen.
        def first_paint():
            shot = display.screenshot(os.path.join(shots, "start.png"))
            return shot if shot.colour(*screen_place(origin, BOARD_PLACE)) == "#FFC080" else None
        before = wait_for("the main window's first paint without the board", first_paint, 20, 0.3)
        figure_before = before.region(*screen_place(origin, WINNINGS_BOX[:2]),
                                      px(WINNINGS_BOX[2]), px(WINNINGS_BOX[3]))

        sit_qualifying_round(display, main)
        admitted = admitted_board(display, origin, shots)
        cell = screen_place(origin, (CELL_42[0] + 90, CELL_42[1] + 90))
        check(admitted.colour(*cell) == "#C00000", "cell 42 is not on the board")

        display.click(main, PLACES.cell(42))
        page = wait_for("Form15", lambda: display.window("Form15"))
        time.sleep(0.5)
        display.click(page, OPTION_42_RIGHT)
        time.sleep(0.3)
        display.click(page, OK_42)
        wait_for("Form15 to hide", lambda: not display.window("Form15"), 10)

        def figure(shot):
            return shot.region(*screen_place(origin, WINNINGS_BOX[:2]),
                               px(WINNINGS_BOX[2]), px(WINNINGS_BOX[3]))

        def answered():
            shot = display.screenshot(os.path.join(shots, "answered.png"))
            return shot if figure(shot) != figure_before else None
        try:
            after = wait_for("the winnings figure to change", answered, 10, 0.3)
        except Failure:
            raise Failure("the winnings figure did not change after a right answer")
        check(after.colour(*cell) == "#000000", "cell 42 still shows after its click")
        figure_after = figure(after)
        check(white_pixels(figure_before), "no winnings figure at the start")
        check(white_pixels(figure_after) != white_pixels(figure_before),
              "the winnings figure did not change after a right answer")
        check(len(white_pixels(figure_after)) > 2 * len(white_pixels(figure_before)),
              "the winnings figure is not longer than \"0\" after the prize")

        end_on_exit_control(display, main, game)
        game = None
        display.close()
        check(not display.left_behind(), "Xvfb left its socket %s behind" % display.left_behind())
    finally:
        if game is not None:
            game.stop()
        display.close()


def run_with_shots(play, usage, prefix, passed):
    """Runs play(game, shots) on the program named on the command line,
    with a folder for the screenshots, and reports the outcome."""
    # A stop from outside (a ctest timeout) still runs the clean-up in play.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 2:
        sys.exit(usage)
    for tool in ["Xvfb", "xdotool", "xclip", "import", CONVERT]:
        if not any(os.access(os.path.join(d, tool), os.X_OK)
                   for d in ["/"] + os.environ.get("PATH", "").split(os.pathsep)):
            sys.exit("missing tool %s: ./setup test installs it" % tool)
    with tempfile.TemporaryDirectory(prefix=prefix) as scratch:
        shots = os.environ.get("QUORVANE_E2E_SHOTS") or scratch
        os.makedirs(shots, exist_ok=True)
        try:
            play(sys.argv[1], shots)
        except Failure as failure:
            print("FAIL:", failure)
            print("screenshots:", shots)
            sys.exit(1)
    print("PASS:", passed)


def main():
    run_with_shots(play, __doc__, "quorvane-e2e-",
                   "the game played through the window system and ended on its exit control")


if __name__ == "__main__":
    main()

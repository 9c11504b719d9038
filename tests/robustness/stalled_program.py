#!/usr/bin/python3
"""The built game on a busy machine, under a real X server.

The program is stopped (SIGSTOP) while the player goes on clicking, as when
the machine is busy; the X server queues the clicks for the windows that
were under the pointer. After SIGCONT the program handles the whole burst
at once. Checked by screenshots and window lists:
- three cells clicked in a row show one page, and the other two cells stay;
- the three OK buttons of a page clicked in a row confirm one question;
- under a window manager (openbox), activating the covered main window
  while a page is shown (as Alt+Tab does) gives the activation back to the
  page, and Space then starts no qualifying round.
What must not happen is judged once a later click on an option, the probe,
shows on the screen: the program has handled everything before it.

Usage: stalled_program.py PATH-TO-QUORVANE
Set QUORVANE_E2E_SHOTS to a folder to keep the screenshots there.
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import end_to_end as e2e  # noqa: E402
from end_to_end import Failure, check, px, screen_place, wait_for  # noqa: E402

# Places in twips from a window's top left corner.
cell_centre = e2e.PLACES.cell
# Form2's OK buttons, of its Top, Middle and Bottom questions.
FORM2_OK = [e2e.PLACES.ok(2, slot) for slot in range(3)]
# The options of Form2's top and middle questions, on their circles.
FORM2_OPTIONS = {name: [e2e.PLACES.option(2, slot, position) for position in range(1, 5)]
                 for name, slot in (("top", 0), ("middle", 1))}
SETTLE = 1.5


def page_windows(display):
    """Titles of the visible page windows."""
    out = display.run("xdotool", "search", "--onlyvisible", "--name", "^Form[0-9]+$").stdout
    titles = []
    for window in out.split():
        name = display.run("xdotool", "getwindowname", window).stdout.strip()
        titles.append(name)
    return sorted(titles)


def dark_pixels(rgb):
    return sum(1 for i in range(0, len(rgb), 3) if max(rgb[i:i + 3]) < 0x50)


def enabled_oks(shot, origin):
    """How many of Form2's OK buttons are drawn enabled: black caption."""
    count = 0
    for x, y in FORM2_OK:
        region = shot.region(*screen_place(origin, (x - 300, y - 120)), px(600), px(240))
        count += 1 if dark_pixels(region) > 20 else 0
    return count


class Stalled:
    """The program stopped for the length of a with-block."""

    def __init__(self, game):
        self.game = game

    def __enter__(self):
        os.kill(self.game.pid, signal.SIGSTOP)

    def __exit__(self, *exc):
        os.kill(self.game.pid, signal.SIGCONT)


def probe(display, page_origin, slot, option, shots):
    """Clicks an option of a question of Form2 and waits until it is drawn
    chosen. The program handles its input in order, so everything sent
    before the probe has then been handled and drawn: what has not happened
    by then will not."""
    x, y = screen_place(page_origin, FORM2_OPTIONS[slot][option - 1])
    box = (x - 6, y - 6, 13, 13)
    before = display.screenshot(os.path.join(shots, "probe-before.png")).region(*box)
    click_at(display, (x, y))
    wait_for("the probe's option drawn chosen",
             lambda: display.screenshot(os.path.join(shots, "probe.png")).region(*box) != before,
             10, 0.2)


def click_at(display, point):
    display.xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
    display.xdotool("click", "1")


def start_window_manager(display):
    wm = subprocess.Popen(["openbox"], env=display.env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    wait_for("openbox", lambda: "Openbox" in display.run("wmctrl", "-m").stdout, 10)
    return wm


def play(game_path, shots):
    display = e2e.Display()
    wm = None
    game = None
    try:
        wm = start_window_manager(display)
        game = e2e.Game(game_path, display, shots)
        main = wait_for("the main window", lambda: display.window("Quorvane"))
        origin = display.origin(main)
        time.sleep(SETTLE)
        e2e.sit_qualifying_round(display, main)
        e2e.admitted_board(display, origin, shots)

        # Three cells while the program is stopped: one page, two cells left.
        with Stalled(game):
            for n in (1, 4, 7):
                click_at(display, screen_place(origin, cell_centre(n)))
        wait_for("a page", lambda: page_windows(display))
        page = display.window("Form2")
        check(page is not None, "the page shown is not Form2: %s" % page_windows(display))
        page_origin = display.origin(page)
        probe(display, page_origin, "top", 2, shots)
        shown = page_windows(display)
        check(shown == ["Form2"], "after three cells in a burst the pages shown are %s" % shown)
        first = display.screenshot(os.path.join(shots, "cells-burst.png"))
        check(enabled_oks(first, page_origin) == 3, "Form2 came up with a question closed")

        # The covered main window activated, as Alt+Tab does, then Space.
        display.run("xdotool", "key", "alt+Tab")
        time.sleep(0.5)
        display.run("xdotool", "windowactivate", main)
        try:
            wait_for("the activation back on the page",
                     lambda: display.run("xdotool", "getactivewindow").stdout.strip() == page, 10)
        except Failure:
            raise Failure("the covered main window kept the activation")
        display.xdotool("key", "space")
        probe(display, page_origin, "top", 3, shots)
        check(display.window("Познакомимся?") is None, "Space started a round behind the page")
        check(page_windows(display) == ["Form2"], "the page left the screen on a key")

        # The three OK buttons while the program is stopped: one confirmation.
        with Stalled(game):
            for place in FORM2_OK:
                click_at(display, screen_place(page_origin, place))
        wait_for("Form2 to hide", lambda: not page_windows(display), 10)
        board = display.screenshot(os.path.join(shots, "oks-burst.png"))
        for n, colour in ((1, "#000000"), (4, "#C00000"), (7, "#C00000")):
            x, y = cell_centre(n)
            seen = board.colour(*screen_place(origin, (x - 200, y - 200)))
            check(seen == colour, "cell %d shows %s, not %s" % (n, seen, colour))

        # Cell 2 shows the page again: two questions open, one closed.
        click_at(display, screen_place(origin, cell_centre(2)))
        wait_for("Form2 again", lambda: page_windows(display) == ["Form2"], 10)
        # The top question is closed now; the middle one takes the probe.
        probe(display, page_origin, "middle", 4, shots)
        again = display.screenshot(os.path.join(shots, "page-again.png"))
        check(enabled_oks(again, page_origin) == 2,
              "after a burst of three OK clicks Form2 has %d open questions"
              % enabled_oks(again, page_origin))

        # Leave: an OK hides the page, the exit control ends the program.
        click_at(display, screen_place(page_origin, FORM2_OK[1]))
        wait_for("Form2 to hide", lambda: not page_windows(display), 10)
        e2e.end_on_exit_control(display, main, game)
        game = None
    finally:
        if game is not None and game.process.poll() is None:
            os.kill(game.pid, signal.SIGCONT)
            game.stop()
        if wm is not None:
            wm.terminate()
            wm.wait()
        display.close()


def main():
    e2e.run_with_shots(play, __doc__, "quorvane-stalled-",
                       "bursts of input to a stopped program acted once, on what the player saw")


if __name__ == "__main__":
    main()

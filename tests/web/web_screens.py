#!/usr/bin/python3
"""The web build on the browser windows pupils have, in Chromium: a small
viewport (a 1366 x 768 laptop at 150 % zoom leaves 911 x 454), and a window
resized while the game runs, from 1280 x 900 to 1024 x 600 and then to
800 x 500.

On each size the main window stands whole in the page, placed by the placing
rule (centred across, a fifth of the free height above), at its own size
where it fits and scaled down in proportion where not; a page opened or open
when the size changes lies exactly over it; "Выход" ends the game.

Usage: web_screens.py SITE-FOLDER
Set QUORVANE_WEB_SHOTS to a folder to keep screenshots there.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import BrowserError, Chromium  # noqa: E402
from missing_build import missing_build  # noqa: E402
import web_play  # noqa: E402
from web_play import (ADMITTED, BOARD_PLACE, DESKTOP, EXIT_CONTROL, FORM1_SIZE,  # noqa: E402
                      MAIN_BACKGROUND, PAGE_BACKGROUND, PAGE_SIZE, Failure, Game, Server,
                      cell_centre, check, top_slot)


def window_box(image):
    """The box of everything the game draws on its grey screen."""
    width, height = image.size
    xs, ys = [], []
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if image.getpixel((x, y)) != DESKTOP:
                xs.append(x)
                ys.append(y)
    check(xs, "nothing of the game is on the screen")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


class Screen:
    """Where the rule puts a window of a size in twips on a page of a size
    in pixels, and the scale it has there."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        # The largest window, a page, must fit.
        self.twips_per_pixel = max(15, PAGE_SIZE[0] / width, PAGE_SIZE[1] / height)

    def size(self, twips):
        return twips[0] / self.twips_per_pixel, twips[1] / self.twips_per_pixel

    def corner(self, size):
        w, h = self.size(size)
        return (self.width - w) / 2, (self.height - h) / 5

    def at(self, size, twips):
        left, top = self.corner(size)
        return (round(left + twips[0] / self.twips_per_pixel),
                round(top + twips[1] / self.twips_per_pixel))


def box_fault(image, screen, size, what):
    """What is wrong with the game's drawing as a window of the size given,
    placed by the rule, whole on the page, within 2 px; None if nothing."""
    box = window_box(image)
    left, top = screen.corner(size)
    w, h = screen.size(size)
    expected = (left, top, left + w, top + h)
    if not all(abs(a - b) <= 2 for a, b in zip(box, expected)):
        return "%s at %s, not at %s on a %dx%d page" % (
            what, box, tuple(round(v) for v in expected), screen.width, screen.height)
    return None


def placed(game, screen, size, what, timeout=10):
    """Waits until the drawing is the window placed so; fails saying where
    it is instead. Returns the screenshot."""
    try:
        return game.until(what + " placed", lambda image: box_fault(image, screen, size, what)
                          is None, timeout)
    except Failure:
        raise Failure(box_fault(game.shot(), screen, size, what))


def resize(browser, screen):
    browser.send("Emulation.setDeviceMetricsOverride", width=screen.width, height=screen.height,
                 deviceScaleFactor=1, mobile=False)


def board_at(image, screen):
    return image.getpixel(screen.at(FORM1_SIZE, BOARD_PLACE)) == (0, 0, 0)


def page_at(image, screen):
    return image.getpixel(screen.at(PAGE_SIZE, BOARD_PLACE)) == PAGE_BACKGROUND


def end_on_exit(browser, screen):
    browser.click(*screen.at(FORM1_SIZE, EXIT_CONTROL))
    browser.wait_for("!document.getElementById('ended').hidden", 20)


def small_viewport(site, shots):
    """911 x 454: the game scaled down, whole, and "Выход" ends it."""
    server = Server(site)
    screen = Screen(911, 454)
    browser = Chromium(screen.width, screen.height)
    try:
        browser.open(server.url)
        browser.wait_for("window.quorvaneShownAt !== undefined", 60)
        game = Game(browser, shots)
        game.until("the main window", lambda image: MAIN_BACKGROUND in image.getdata())
        placed(game, screen, FORM1_SIZE, "the main window")
        game.shot("911x454")
        end_on_exit(browser, screen)
    finally:
        browser.close()
        server.close()


def resized_mid_game(site, shots):
    """1280 x 900, then 1024 x 600 with a page open, then 800 x 500."""
    server = Server(site)
    first = Screen(web_play.WIDTH, web_play.HEIGHT)
    browser = Chromium(first.width, first.height)
    try:
        browser.open(server.url)
        browser.wait_for("window.quorvaneShownAt !== undefined", 60)
        game = Game(browser, shots)
        game.until("the main window", lambda image: image.getpixel(
            first.at(FORM1_SIZE, BOARD_PLACE)) == MAIN_BACKGROUND)
        game.sit_round(ADMITTED)
        game.until("the board", lambda image: board_at(image, first), 5)
        placed(game, first, FORM1_SIZE, "the main window")

        # Page 2 open while the window shrinks: it follows, and so does the
        # main window under it.
        browser.click(*first.at(FORM1_SIZE, cell_centre(1)))
        game.until("page 2", lambda image: page_at(image, first))
        second = Screen(1024, 600)
        resize(browser, second)
        placed(game, second, PAGE_SIZE, "page 2 at 1024x600")
        game.shot("1024x600-page")
        browser.click(*second.at(PAGE_SIZE, top_slot(2)["ok"]))
        game.until("the board at 1024x600", lambda image: board_at(image, second))
        placed(game, second, FORM1_SIZE, "the main window at 1024x600")
        game.shot("1024x600")
        # A page first opened after the change lies over the main window.
        browser.click(*second.at(FORM1_SIZE, cell_centre(4)))
        game.until("page 3 at 1024x600", lambda image: page_at(image, second))
        placed(game, second, PAGE_SIZE, "page 3 at 1024x600")
        browser.click(*second.at(PAGE_SIZE, top_slot(3)["ok"]))
        game.until("page 3 to hide", lambda image: board_at(image, second))

        third = Screen(800, 500)
        resize(browser, third)
        placed(game, third, FORM1_SIZE, "the main window at 800x500")
        game.shot("800x500")
        browser.click(*third.at(FORM1_SIZE, cell_centre(7)))
        game.until("page 4 at 800x500", lambda image: page_at(image, third))
        placed(game, third, PAGE_SIZE, "page 4 at 800x500")
        game.shot("800x500-page")
        browser.click(*third.at(PAGE_SIZE, top_slot(4)["ok"]))
        game.until("page 4 to hide", lambda image: board_at(image, third))
        end_on_exit(browser, third)
        errors = browser.console_errors()
        check(not errors, "the console has errors:\n" + "\n".join(errors))
    finally:
        browser.close()
        server.close()


def main():
    site = sys.argv[1]
    if not web_play.program(site):
        missing_build("no web build in %s (./setup web --build-only makes it)" % site)
    shots = os.environ.get("QUORVANE_WEB_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    try:
        small_viewport(site, shots)
        resized_mid_game(site, shots)
    except (Failure, BrowserError) as error:
        print("FAIL (chromium): %s" % error)
        return 1
    print("PASS (chromium): the game fits the page at each size")
    return 0


if __name__ == "__main__":
    sys.exit(main())

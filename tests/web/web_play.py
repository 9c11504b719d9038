#!/usr/bin/python3
"""The web build played in a real browser from a local static server.

Serves the site folder on 127.0.0.1 with Python's plain static server (no
special headers), opens it in the browser named, and plays through real
mouse and key events: a refused round, an admitted one with Cyrillic replies
typed key by key, every page once (each over the main window), a confirmed
question's look, the winnings, and "Выход", after which the page must show
its ending. The browser's console must see no error. In Chromium also: with
WebAssembly switched off the page says that the browser cannot run the game,
and where the game cannot start (its program missing, the canvas refused)
the page says so instead of staying blank.

The variants: chromium and firefox as they are; chromium-no-webgl, Chromium
with WebGL turned off, as on a school PC whose graphics are blocklisted;
tablet, Chromium as a tablet: taps only, the name and the replies committed
by Input.insertText as an on-screen keyboard commits them, wrong replies in
place of the cancelled ones (such a keyboard has no Escape).

Usage: web_play.py chromium|chromium-no-webgl|tablet|firefox SITE-FOLDER
Set QUORVANE_WEB_SHOTS to a folder to keep screenshots there.
"""
import functools
import glob
import gzip
import http.server
import math
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))
from browsers import BrowserError, Chromium, Firefox  # noqa: E402
import click_places  # noqa: E402
from missing_build import missing_build  # noqa: E402

WIDTH, HEIGHT = 1280, 900
TWIPS_PER_PIXEL = 15
# Qt for WebAssembly draws a frame only round windows that ask for a title
# bar outright, as the prompts do; the game's windows stand bare on its
# grey desktop. The active window's frame: Qt 6.4 paints its title bar
# blue, Qt 6.8 frames it with page elements in CSS's lightgray.
DESKTOP = (0x33, 0x33, 0x33)
ACTIVE_TITLES = ((48, 140, 198), (211, 211, 211))

# Sizes and places in twips.
PLACES = click_places.load()
FORM1_SIZE = PLACES.size("Form1")
PAGE_SIZE = PLACES.size("Form2")
START_BUTTON = PLACES.click("Form1", "Command1")
EXIT_CONTROL = PLACES.click("Form1", "Label49")
WINNINGS_BOX = PLACES.box("Form1", "Lbl1")
BOARD_PLACE = (4200, 1800)
MAIN_BACKGROUND = (0xFF, 0xC0, 0x80)
PAGE_BACKGROUND = (0xFF, 0xE0, 0xC0)

# The round's prompts in order: the name, then rows 1 to 20. Admitted: the
# Cyrillic replies are right, the others wrong or cancelled (None). Refused:
# only two right.
ADMITTED = [
    "Иван Петров",
    "разность", "1", None, "61", "1/7", "биссектриса", "3", "100", "1000", "2",
    "сторона", None, "10", "тупоугольный", "9", "2", "шар", "12", "не обязательно", "6",
]
REFUSED = ["Пётр", "разность", "биссектриса"] + [None] * 18


# The right option (1 to 4) of each page's top question.
TOP_RIGHT_OPTION = {1: 3, 4: 3, 7: 4, 10: 4, 13: 4, 16: 2, 19: 4, 22: 1, 25: 3, 28: 3, 31: 4,
                    34: 3, 37: 4, 40: 1}


cell_centre = PLACES.cell


# The top question of page k (Form2 to Form15) is 3k - 5; its frame, option
# row and OK button, in twips on the page.
def top_slot(page):
    return {
        "frame": PLACES.frame(page, 0),
        "options": [PLACES.option(page, 0, position) for position in range(1, 5)],
        "ok": PLACES.ok(page, 0),
    }


class Failure(Exception):
    pass


def program(site):
    """The site's program, quorvane.<hash>.wasm, or None while it is not built."""
    found = glob.glob(os.path.join(site, "quorvane.*.wasm"))
    return os.path.basename(found[0]) if len(found) == 1 else None


def check(condition, message):
    if not condition:
        raise Failure(message)


class Server:
    """Python's static file server on a free port of 127.0.0.1; the paths in
    missing are answered with 404. With compress, .js and .wasm go out
    gzip-compressed to a browser that takes it, as web servers send them."""

    def __init__(self, folder, missing=frozenset(), compress=False):
        handler = functools.partial(Quiet, directory=folder, missing=missing, compress=compress)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietServer(http.server.ThreadingHTTPServer):
    # A browser closed while it still downloads resets its connection.
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, missing=frozenset(), compress=False, **kwargs):
        self.missing = missing
        self.compress = compress
        super().__init__(*args, **kwargs)

    def do_GET(self):
        if self.path in self.missing:
            self.send_error(404)
        elif (self.compress and self.path.endswith((".js", ".wasm"))
              and "gzip" in self.headers.get("Accept-Encoding", "")):
            with open(self.translate_path(self.path), "rb") as f:
                body = gzip.compress(f.read(), 6)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(self.path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            super().do_GET()

    def log_message(self, *args):
        pass


NO_WEBGL = ["--disable-webgl", "--disable-3d-apis"]
VARIANTS = {
    "chromium": lambda: Chromium(WIDTH, HEIGHT),
    "chromium-no-webgl": lambda: Chromium(WIDTH, HEIGHT, extra_flags=NO_WEBGL),
    "tablet": lambda: Chromium(WIDTH, HEIGHT, touch=True),
    "firefox": lambda: Firefox(WIDTH, HEIGHT),
}
# A tablet's keyboard has no Escape: a wrong reply in place of a cancel.
WRONG_REPLY = "нет"


# Whether a field of the game (the input element Qt types through) has the
# page's focus.
FIELD_FOCUSED = ("(() => { const root = document.getElementById('qt-shadow-container');"
                 " const focused = root && root.shadowRoot && root.shadowRoot.activeElement;"
                 " return !!focused && focused.tagName === 'INPUT'; })()")


class Game:
    def __init__(self, browser, shots):
        self.browser = browser
        self.shots = shots
        self.count = 0
        self.touch = getattr(browser, "touch", False)

    def shot(self, name=None):
        image = self.browser.shot()
        if self.shots and name:
            self.count += 1
            image.save(os.path.join(self.shots, "%02d-%s.png" % (self.count, name)))
        return image

    def until(self, what, test, timeout=20):
        """Takes screenshots until test(shot) holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            image = self.shot()
            if test(image):
                return image
            time.sleep(0.05)
        self.shot("timeout")
        raise Failure("timed out waiting for " + what)

    # Places: every window is centred across with a fifth of the free height
    # above it, on the page's screen.
    @staticmethod
    def place(size, twips):
        # The window's corner is rounded to whole pixels, half away from 0.
        left = math.floor((WIDTH * TWIPS_PER_PIXEL - size[0]) / 2 / TWIPS_PER_PIXEL + 0.5)
        top = math.floor((HEIGHT * TWIPS_PER_PIXEL - size[1]) / 5 / TWIPS_PER_PIXEL + 0.5)
        return (int(left + twips[0] / TWIPS_PER_PIXEL), int(top + twips[1] / TWIPS_PER_PIXEL))

    def main_place(self, twips):
        return self.place(FORM1_SIZE, twips)

    def page_place(self, twips):
        return self.place(PAGE_SIZE, twips)

    def box(self, place, twips_box):
        x, y = place(twips_box[:2])
        return (x, y, x + round(twips_box[2] / TWIPS_PER_PIXEL),
                y + round(twips_box[3] / TWIPS_PER_PIXEL))

    def prompt_title(self, image):
        """The height of the open prompt's title bar, or None. The prompt is
        centred over the main window and has the only title bar on screen,
        in the active window's colour."""
        x, centre = self.main_place((FORM1_SIZE[0] / 2, FORM1_SIZE[1] / 2))
        for y in range(centre - 200, centre + 1):
            if image.getpixel((x, y)) in ACTIVE_TITLES:
                return y
        return None

    def prompt_open(self, image):
        return self.prompt_title(image) is not None

    def sit_round(self, replies, on_prompt=None):
        """Sits a round; on_prompt(number), when given, is called as each
        prompt is up (0 for the name)."""
        self.browser.click(*self.main_place(START_BUTTON))
        previous = None
        for number, reply in enumerate(replies):
            # The next prompt is up when the prompt area shows and differs
            # from the last prompt's (each has its own title and text).
            def up(image, previous=previous):
                return self.prompt_open(image) and (
                    previous is None or prompt_area(self, image) != previous)
            image = self.until("prompt %d" % number, up)
            previous = prompt_area(self, image)
            if on_prompt is not None:
                on_prompt(number)
            if reply is None and self.touch:
                reply = WRONG_REPLY
            if reply is None:
                self.browser.key("Escape")
            else:
                if self.touch:
                    # An on-screen keyboard comes up, and types, once a
                    # field has the page's focus: the prompt has it first
                    # for a moment, while a screen reader reads it.
                    self.browser.wait_for(FIELD_FOCUSED, 10)
                self.browser.type_text(reply)
                self.browser.key("Enter")
        return self.until("the last prompt to close", lambda image: not self.prompt_open(image))

    def main_window_shown(self, image):
        # The main window's own colour where the board shows later.
        return image.getpixel(self.main_place(BOARD_PLACE)) == MAIN_BACKGROUND

    def board_shown(self, image):
        return image.getpixel(self.main_place(BOARD_PLACE)) == (0, 0, 0)

    def page_shown(self, image):
        # The page covers the main window: its background where the board was.
        return image.getpixel(self.main_place(BOARD_PLACE)) == PAGE_BACKGROUND

    def winnings(self, image):
        return image.crop(self.box(self.main_place, WINNINGS_BOX)).tobytes()


def prompt_area(game, image):
    """The open prompt's title and text, to tell one prompt from the next."""
    x, _ = game.main_place((FORM1_SIZE[0] / 2, FORM1_SIZE[1] / 2))
    y = game.prompt_title(image)
    return image.crop((x - 240, y, x + 240, y + 60)).tobytes()


def play(variant, site, shots):
    server = Server(site)
    browser = VARIANTS[variant]()
    try:
        if variant == "chromium-no-webgl":
            check(browser.evaluate("!document.createElement('canvas').getContext('webgl')"
                                   " && !document.createElement('canvas').getContext('webgl2')"),
                  "Chromium still has WebGL")
        browser.open(server.url)
        browser.wait_for("window.quorvaneShownAt !== undefined", 60)
        game = Game(browser, shots)
        start = game.until("the main window", game.main_window_shown)
        game.shot("main-window")
        left, top = game.main_place((0, 0))
        check(start.getpixel((left, top)) != DESKTOP and start.getpixel((left - 1, top)) == DESKTOP
              and start.getpixel((left, top - 1)) == DESKTOP,
              "the main window's corner is not at (%d, %d)" % (left, top))
        figure_zero = game.winnings(start)

        after = game.sit_round(REFUSED)
        check(not game.board_shown(after), "a round with two right replies was admitted")
        game.shot("refused")

        after = game.sit_round(ADMITTED)
        after = game.until("the board after admission", game.board_shown, 5)
        game.shot("admitted")
        if game.touch:
            # The name went in too: the main window shows it (its label reads it).
            check(any(node["name"] == ADMITTED[0] for node in browser.accessibility_tree()),
                  "the main window does not show the name %r" % ADMITTED[0])

        # Every page once through its top question: pages 2 and 3 answered
        # right (100 and then 500 more), the others wrong.
        figure = figure_zero
        for page in range(2, 16):
            question = 3 * page - 5
            slot = top_slot(page)
            browser.click(*game.main_place(cell_centre(question)))
            shown = game.until("page %d" % page, game.page_shown)
            right = page in (2, 3)
            right_option = TOP_RIGHT_OPTION[question]
            choice = right_option if right else right_option % 4 + 1
            browser.click(*game.page_place(slot["options"][choice - 1]))
            if page == 2:
                # The look of question 1 answered, before it is confirmed.
                frame = game.box(game.page_place, slot["frame"])
                unchosen = shown.crop(frame).tobytes()
                chosen = game.until("the option chosen", lambda image: image.crop(
                    frame).tobytes() != unchosen, 5)
                game.shot("page-2")
                frame_before = chosen.crop(frame).tobytes()
            browser.click(*game.page_place(slot["ok"]))
            hidden = game.until("page %d to hide" % page, game.board_shown)
            check(hidden.getpixel(game.main_place(cell_centre(question))) == (0, 0, 0),
                  "cell %d still shows after its page" % question)
            if right:
                changed = game.until("the winnings after question %d" % question,
                                     lambda image: game.winnings(image) != figure, 5)
                figure = game.winnings(changed)
            else:
                check(game.winnings(hidden) == figure,
                      "a wrong answer to question %d changed the winnings" % question)
        check(figure != figure_zero, "the winnings never changed")
        game.shot("pages-done")

        # Question 1, confirmed, looks disabled when its page comes back.
        browser.click(*game.main_place(cell_centre(2)))
        again = game.until("page 2 again", game.page_shown)
        game.shot("page-2-again")
        frame_after = again.crop(game.box(game.page_place, top_slot(2)["frame"])).tobytes()
        check(frame_after != frame_before, "question 1 looks the same after it was confirmed")
        browser.click(*game.page_place(PLACES.ok(2, 1)))
        game.until("page 2 to hide", game.board_shown)

        browser.click(*game.main_place(EXIT_CONTROL))
        browser.wait_for("!document.getElementById('ended').hidden", 20)
        # The screen goes a frame after the notice has the focus.
        browser.wait_for("document.getElementById('screen').hidden", 10)
        game.shot("ended")
        errors = browser.console_errors()
        check(not errors, "the console has errors:\n" + "\n".join(errors))
    finally:
        browser.close()
        server.close()


def without_webassembly(site):
    """A browser without WebAssembly (Chromium with it taken away before the
    page's scripts run) gets the page's own message."""
    server = Server(site)
    browser = Chromium(WIDTH, HEIGHT)
    try:
        browser.send("Page.addScriptToEvaluateOnNewDocument",
                     source="delete globalThis.WebAssembly;")
        browser.open(server.url)
        browser.wait_for("document.readyState === 'complete'")
        check(browser.evaluate("!document.getElementById('unsupported').hidden"
                               " && document.getElementById('loading').hidden"),
              "a browser without WebAssembly is not told so")
    finally:
        browser.close()
        server.close()


def cannot_start(site):
    """Where the game cannot start, the page says so in Russian and never
    stays blank: its program missing from the server, and a browser that
    refuses the canvas the game draws on."""
    # Each case: what fails, the paths answered with 404, a script run before
    # the page's, and what the game still does after that (then the notice
    # must still be there).
    cases = [
        ("the program missing", {"/" + program(site)}, None, None),
        ("the canvas refused", set(),
         "HTMLCanvasElement.prototype.getContext = function () { return null; };",
         "window.quorvaneShownAt !== undefined"),
    ]
    for what, missing, script, after in cases:
        server = Server(site, missing)
        browser = Chromium(WIDTH, HEIGHT)
        try:
            if script:
                browser.send("Page.addScriptToEvaluateOnNewDocument", source=script)
            browser.open(server.url)
            browser.wait_for("document.readyState === 'complete'")
            try:
                browser.wait_for("!document.getElementById('failed').hidden", 30)
            except BrowserError:
                raise Failure("with %s the page does not say that the game cannot start" % what)
            if after:
                browser.wait_for(after, 30)
            check(not browser.evaluate("document.getElementById('failed').hidden"),
                  "with %s the page said the game cannot start, and then hid it" % what)
            said = browser.evaluate("document.getElementById('failed').innerText")
            check("Игру не удалось запустить" in said and
                  browser.evaluate("document.getElementById('loading').hidden"
                                   " && document.getElementById('screen').hidden"),
                  "with %s the page shows %r" % (what, said))
        finally:
            browser.close()
            server.close()


def main():
    browser_name, site = sys.argv[1], sys.argv[2]
    if browser_name not in VARIANTS:
        print("usage: web_play.py %s SITE-FOLDER" % "|".join(VARIANTS))
        return 2
    if not program(site):
        missing_build("no web build in %s (./setup web --build-only makes it)" % site)
    shots = os.environ.get("QUORVANE_WEB_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    try:
        play(browser_name, site, shots)
        if browser_name == "chromium":
            without_webassembly(site)
            cannot_start(site)
    except (Failure, BrowserError) as error:
        print("FAIL (%s): %s" % (browser_name, error))
        return 1
    print("PASS (%s): played through the web build" % browser_name)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The web build played by keyboard with Orca and firefox-esr, and checked
by what Orca says, as the desktop game is (tests/accessibility/orca_game.py).

Orca runs with speech-dispatcher's dummy output, in a home of its own, on an
Xvfb with openbox and a session bus of its own; every utterance is read from
Orca's debug log. Firefox starts with the game's page, as a page opened from
the address bar, with nothing set for accessibility: it turns its own on
because a screen reader runs, and the page's is on from the start. The test

  - hears the start button as Tab reaches it, with nothing to switch on;
  - sits a refused round from the keyboard, hearing each prompt come up
    with its title, once, and then its field named by its question, Tabs
    from the third prompt's field to its OK button without hearing the
    title again, and hears the verdict with the farewell once;
  - sits an admitted round and hears its verdict once;
  - presses a cell found in browse mode (Return once the page's focus is
    on the cell Orca said last, as a player presses it after hearing it),
    hears the page named
    "Вопросы a, b и c", its first question and its options by name, moves
    to the next option without hearing the question again, confirms it on
    its OK button and hears the new winnings; browse mode (Orca+A) finds
    the cell, focus mode (Orca+A again) moves among the options;
  - ends the game on "Выход", found in browse mode, and hears the page
    say goodbye.

Before each key it waits, as a player who hears Orca out, until Orca has
handled every event the page sent it, and after Orca changes modes until a
Shift shows its new key grabs made (see Orca.wait_idle and wait_grabs).

Usage: web_orca.py SITE-FOLDER
It reads the logs and wording of Debian 12's Orca 43 and Debian 13's Orca 48.
Exit status 0 passed, 1 failed, 77 skipped (no web build, Orca or Firefox
not installed, or an Orca of this user already runs).
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
for folder in ("support", "desktops", "accessibility"):
    sys.path.insert(0, os.path.join(TESTS, folder))
sys.path.insert(0, HERE)
from x_display import Failure, check, wait_for  # noqa: E402
from window_managers import RIGHT_REPLIES, Desktop  # noqa: E402
from orca_game import Orca  # noqa: E402
from browsers import BrowserError, Firefox  # noqa: E402
from web_play import FIELD_FOCUSED, Server, program  # noqa: E402
from missing_build import missing_build  # noqa: E402

SKIP = 77
NAME = "Test"
# Orca 43 says "push button", Orca 48 "button".
BUTTON = r"(push )?button\b"


def title_of(row):
    return "Познакомимся?" if row == 0 else str(row)


def sit_round(desktop, orca, browser, replies, looks=False):
    """From the focused start button: Space, the name, then each prompt
    answered or cancelled, each heard as it opens with its title, once, and
    then its field named by its question. With looks, the third prompt's
    Tab to its buttons is heard too.
    Returns the mark after the last reply."""
    mark = orca.mark()
    desktop.key("space")
    questions = []
    for row in range(0, 21):
        title = title_of(row)
        # Orca says the prompt's group by its name (the title) as the focus
        # enters it, and then the field, named by the question.
        log_from = os.path.getsize(orca.log)
        heading = r"^%s (panel|панель)\.?$" % re.escape(title)
        heard = orca.wait_said("the prompt %s" % title, heading, 15, mark)
        after = orca.utterances().index(heard, mark) + 1
        field = orca.wait_said("the question of prompt %s" % title,
                               r"\S (entry|поле ввода)\.?$", 15, after)
        question = re.sub(r" (entry|поле ввода)\.?$", "", field)
        questions.append(question)
        if row == 0 and looks:
            # Orca has been in browse mode since the page loaded: the field
            # turns focus mode on.
            orca.wait_said("focus mode", r"^Focus mode$", 10, mark)
        check(sum(1 for text in orca.since(mark) if re.match(heading, text)) == 1,
              "the title of prompt %s was said more than once: %s" % (title, orca.since(mark)))
        # A player hears the prompt out before the next key.
        orca.wait_idle("prompt %s" % title)
        if looks and row == 2:
            tab_to_the_buttons(desktop, orca, title)
        mark = orca.mark()
        reply = NAME if row == 0 else replies.get(row)
        if reply is None:
            desktop.key("Escape")
        else:
            # The test asks the page where the focus is, and Orca's log
            # whether Orca has followed it, before it types, as a player who
            # heard the question types after it.
            browser.wait_for(FIELD_FOCUSED, 10)
            wait_for("Orca to follow the focus into the field of prompt %s" % title,
                     lambda: orca_in_field(orca, log_from, question), 10)
            # Orca turns focus mode on as the focus enters the first field.
            orca.wait_grabs(desktop, "the focus entered the field")
            since = len(orca.keys_done())
            desktop.type(reply)
            orca.wait_keys("the reply " + reply, reply, since)
            orca.wait_idle("the reply " + reply)
            desktop.key("Return")
    check(len(set(questions)) == 21 and all(questions),
          "the prompts were not heard with 21 questions: %s" % questions)
    return mark


def tab_to_the_buttons(desktop, orca, title):
    """Tab from a prompt's field: the next control alone, not the prompt's
    title again."""
    mark = orca.mark()
    desktop.key("Tab")
    orca.wait_said("the prompt's next control", BUTTON, 10, mark)
    check(not any(text.startswith(title + " ") for text in orca.since(mark)),
          "Tab from the field repeats the prompt's title: %s" % orca.since(mark))
    print("Tab from the field of prompt %s: %s" % (title, orca.since(mark)))


FOCUSED_BUTTON = ("(() => { const root = document.getElementById('qt-shadow-container');"
                  " const focused = root && root.shadowRoot && root.shadowRoot.activeElement;"
                  " return focused && focused.tagName === 'BUTTON'"
                  " ? focused.getAttribute('aria-label') : null; })()")


def browse_to_button(desktop, orca, browser, pattern, what, most, said=None):
    """In browse mode, the next button (B) until Orca says one whose text
    matches pattern (its name in the first group); then, as a player presses
    Return on the button last heard, until the page's focus is on the button
    Orca said last. Orca says a button as it moves to it and asks the browser
    to focus it, which lands later (much later on a busy machine), and may
    say it late, after the focus has gone on: Return pressed at once went to
    the button before. said matches every way Orca says such a button, its
    name in the first group (pattern by default)."""
    start = orca.mark()
    for _ in range(most):
        orca.wait_idle("the button before")
        mark = orca.mark()
        desktop.key("b")
        heard = wait_for("Orca to read the next button",
                         lambda: [t for t in orca.since(mark) if t.strip() != "b"], 10)
        if any(re.match(pattern, text) for text in heard):
            break
    else:
        raise Failure("browse mode found no %s among the buttons" % what)

    def last_said():
        names = [re.match(said or pattern, text) for text in orca.since(start)]
        names = [match.group(1) for match in names if match]
        return names[-1] if names else None

    try:
        wait_for("the page's focus on the button Orca said last",
                 lambda: browser.evaluate(FOCUSED_BUTTON) == last_said(), 10)
    except Failure:
        raise Failure("the page's focus is on %r, Orca said last %r"
                      % (browser.evaluate(FOCUSED_BUTTON), last_said()))
    orca.wait_idle("the button")


def heard_once(orca, mark, what, pattern):
    said = orca.wait_said(what, pattern, 15, mark)
    # The rest of a round's news comes with it; a repeat would come soon after.
    count = sum(1 for text in orca.since(mark) if re.search(pattern, text))
    check(count == 1, "%s was said %d times: %s" % (what, count, orca.since(mark)))
    return said


def orca_in_field(orca, since, name):
    """Whether Orca's log shows the focus moved to the field named so, after
    the byte offset since."""
    with open(orca.log, "rb") as log:
        log.seek(since)
        text = log.read().decode("utf-8", errors="replace")
    # Orca 43 logs "locusOfFocus from … to [entry | name", Orca 48 "locus of
    # focus from … to [entry: 'name".
    return re.search(r"(locusOfFocus|locus of focus) from .* to \[entry(: '| \| )%s"
                     % re.escape(name[:20]), text)


def heard_option(orca, mark):
    """The name of the option Orca presents after mark: Orca says the name,
    then its state and role, together or apart."""
    radio = orca.wait_said("an option", r"radio button|переключатель", 10, mark)
    said = orca.since(mark)
    name = re.sub(r"\s*(not )?(selected )?radio button\.?|\s*переключатель.*", "",
                  radio).strip()
    if not name:
        before = said[:said.index(radio)]
        name = before[-1].rstrip(".") if before else ""
    check(name and not name.startswith("Вопрос"), "the option has no name: %s" % said)
    return name


def play(site, scratch):
    desktop = Desktop("openbox", scratch)
    server = Server(site)
    browser = None
    try:
        desktop.start_session("openbox")
        orca = Orca(desktop)
        browser = Firefox(900, 640, env=desktop.env, url=server.url)
        browser.wait_for("window.quorvaneShownAt !== undefined", 90)
        orca.wait_said("the page", r"Quorvane", 30)
        mark = orca.mark()
        desktop.key("Tab")
        orca.wait_said("the start button", r"^Начать отборочный тур ", 10, mark)
        check(not any("Screen Reader" in text for text in orca.since(0)),
              "Orca met Qt's switch: %s" % orca.since(0))
        print("heard the start button on the first Tab")

        mark = sit_round(desktop, orca, browser, {}, looks=True)
        farewell = heard_once(orca, mark, "the refusal", r"%s.*До свидания!" % NAME)
        print("heard the refusal: %r" % farewell)

        mark = sit_round(desktop, orca, browser, RIGHT_REPLIES)
        verdict = heard_once(orca, mark, "the admitted verdict", r"%s.*участник" % NAME)
        print("heard the verdict: %r" % verdict)

        # The board from browse mode (Orca+A): the next button (B) until a
        # cell, which Return presses.
        orca.wait_idle("the news before")
        mark = orca.mark()
        desktop.key("KP_Insert+a")
        orca.wait_said("browse mode", r"^Browse mode$", 10, mark)
        orca.wait_grabs(desktop, "browse mode")
        # Orca 48 says a cell by its name or, while it catches up, by its
        # description first.
        browse_to_button(desktop, orca, browser, r"^(\d+) " + BUTTON, "cell", 50,
                         said=r"^(?:Вопрос )?(\d+)[ ,]")
        mark = orca.mark()
        desktop.key("Return")
        page = orca.wait_said("the page's name", r"Вопросы \d+, \d+ и \d+", 15, mark)
        question = orca.wait_said("the first question", r"Вопрос \d+\. \S", 15, mark)
        number = int(re.search(r"Вопрос (\d+)\.", question).group(1))
        option = heard_option(orca, mark)
        print("pressed a cell from browse mode; heard %r, %r and %r" % (page, question, option))
        # Back to focus mode (Orca+A), where the arrows go to the page.
        orca.wait_idle("the page")
        mark = orca.mark()
        desktop.key("KP_Insert+a")
        orca.wait_said("focus mode", r"^Focus mode$", 10, mark)
        orca.wait_grabs(desktop, "focus mode")
        mark = orca.mark()
        desktop.key("Right")
        second = heard_option(orca, mark)
        check(not any("Вопрос %d" % number in text for text in orca.since(mark)),
              "moving to the next option repeats the question: %s" % orca.since(mark))
        print("heard the next option alone: %r" % second)

        ok = "ОК: подтвердить ответ на вопрос %d" % number
        for _ in range(12):
            orca.wait_idle("the control before")
            mark = orca.mark()
            desktop.key("Tab")
            heard = wait_for("Orca to follow the focus",
                             lambda: [t for t in orca.since(mark) if t.strip() != "tab"], 10)
            if any(text.startswith(ok) for text in heard):
                break
        else:
            raise Failure("Tab never reached question %d's OK button" % number)
        orca.wait_idle("the OK button")
        mark = orca.mark()
        desktop.key("space")
        winnings = heard_once(orca, mark, "the winnings", r"Ваш выигрыш - \d+ руб\.")
        print("heard after the OK: %r" % winnings)

        # "Выход", a control the mouse clicks, from browse mode as a cell.
        orca.wait_idle("the news before")
        mark = orca.mark()
        desktop.key("KP_Insert+a")
        orca.wait_said("browse mode", r"^Browse mode$", 10, mark)
        orca.wait_grabs(desktop, "browse mode")
        browse_to_button(desktop, orca, browser, "^(Выход) " + BUTTON, "Выход", 60)
        mark = orca.mark()
        desktop.key("Return")
        heard_once(orca, mark, "the page's goodbye", r"Игра окончена\. Спасибо за игру")
        check(browser.evaluate("!document.getElementById('ended').hidden"),
              "the page does not say the game has ended")
        print("Выход ends the game, and the page says so: %r" % orca.since(mark))
    finally:
        if browser is not None:
            browser.close()
        server.close()
        desktop.close()


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    if program(site) is None:
        missing_build("no web build in %s (./setup web --build-only makes it)" % site)
    for tool in ("orca", "firefox-esr"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed (./setup test installs it)" % tool)
            return SKIP
    # Orca refuses to start beside another Orca of the same user.
    if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                      stdout=subprocess.DEVNULL).returncode == 0:
        print("SKIP: an Orca of this user is running; the test needs one of its own")
        return SKIP
    scratch = tempfile.mkdtemp(prefix="quorvane-web-orca-")
    try:
        play(site, scratch)
    except (Failure, BrowserError) as failure:
        print("FAIL:", failure)
        print("kept for a look:", scratch)
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    print("PASS: a whole web game with Orca and Firefox")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A game played by keyboard with Orca, the screen reader Debian ships, and
checked by what Orca says.

Orca runs with speech-dispatcher's dummy output, in a home of its own, on an
Xvfb with openbox and a session bus of its own; every utterance is read from
Orca's debug log ("SPEECH OUTPUT: ..."). The game is started as a player
starts it, with nothing set for accessibility: Qt turns its bridge on because
a screen reader runs. The test

  - hears the main window and the start button, and reads the board once
    with flat review before any round, so that Orca has met it hidden;
  - sits an admitted round from the keyboard, hearing each prompt come up
    with its title and question, and hears the verdict, then
    finds the board in flat review, now shown;
  - clicks a cell from flat review (keypad slash), hears the page's first
    question's text once, moves among its options
    without hearing "Вопрос N" again, confirms by keyboard and hears the new
    winnings;
  - sits a refused round from the keyboard and hears the verdict with the
    farewell; the exit control then ends the game with status 0.

Usage: orca_game.py PATH-TO-QUORVANE
Exit status 0 passed, 1 failed, 77 skipped (Orca is not installed, or an
Orca of this user already runs: Orca allows one a user).
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "desktops"))
from x_display import Failure, check, wait_for  # noqa: E402
from window_managers import RIGHT_REPLIES, Desktop, end_on_exit_control, window_id  # noqa: E402

SKIP = 77
SPEECHD_CONF = 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
# Orca writes its debug log through a buffer; line by line, the test reads
# what it said as it says it.
CUSTOMIZATIONS = ("import orca.debug as _debug\n"
                  "_debug.debugFile = open(_debug.debugFile.name, 'a', buffering=1)\n")


class Orca:
    """Orca on a desktop, and what it has said."""

    def __init__(self, desktop):
        home = desktop.env["HOME"]
        os.makedirs(os.path.join(home, ".config", "speech-dispatcher"))
        with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        os.makedirs(os.path.join(home, ".local", "share", "orca"))
        with open(os.path.join(home, ".local", "share", "orca", "orca-customizations.py"),
                  "w") as f:
            f.write(CUSTOMIZATIONS)
        self.log = os.path.join(desktop.scratch, "orca-debug.log")
        desktop.start(["orca", "--debug-file", self.log],
                      stdout=open(os.path.join(desktop.scratch, "orca.log"), "w"),
                      stderr=subprocess.STDOUT)
        self.read = 0
        self.said = []
        self.consumed = []
        self.processed = []
        # Object events Orca has queued, taken from its queue, and is handling.
        self.queued = self.dequeued = self.handling = 0
        # Where flat review read the screen: [start, end) in what was said.
        self.reviewed = []
        self.wait_said("Orca to start", r"^Screen reader on\.$", 60)

    def utterances(self):
        """Everything said so far, one string an utterance."""
        if os.path.exists(self.log):
            # In bytes: Orca cuts long texts in its log inside a character.
            with open(self.log, "rb") as log:
                log.seek(self.read)
                data = log.read()
            # Only whole lines: the rest is read next time.
            end = data.rfind(b"\n") + 1
            self.read += end
            for line in data[:end].decode("utf-8", errors="replace").splitlines():
                found = re.search(r"SPEECH OUTPUT: '(.*)'\s*[\[{]", line)
                if found:
                    self.said.append(found.group(1))
                # A key is done where its processing or consuming ends.
                done = re.match(r"\^+ (CONSUME|PROCESS) ATSPI_KEY_PRESSED_EVENT: '(\w+)'", line)
                if done:
                    (self.consumed if done.group(1) == "CONSUME" else self.processed).append(
                        done.group(2))
                # Orca 43 logs "PROCESS OBJECT EVENT", Orca 48 "START" and
                # "FINISHED PRIORITY-n OBJECT EVENT".
                if "EVENT MANAGER: Queueing " in line:
                    self.queued += 1
                elif "EVENT MANAGER: Dequeued " in line:
                    self.dequeued += 1
                elif re.match(r"v+ (PROCESS|START PRIORITY-\d) OBJECT EVENT", line):
                    self.handling += 1
                elif re.match(r"\^+ (PROCESS|FINISHED PRIORITY-\d) OBJECT EVENT", line):
                    self.handling -= 1
        return self.said

    def keys_done(self, bound=False):
        """The keys Orca has handled, in order. Orca acts on its own keys
        (bound) when it consumes them, after it has processed them (Orca 48
        consumes them from its main loop a moment later); other keys it
        presents as it processes them."""
        self.utterances()
        return self.consumed if bound else self.processed

    def wait_keys(self, what, keys, since, bound=False):
        """Waits until Orca has handled keys, after the first since keys."""
        def handled():
            done = self.keys_done(bound)[since:]
            rest = list(keys)
            for key in done:
                if rest and key == rest[0]:
                    rest.pop(0)
            return not rest
        wait_for("Orca to handle " + what, handled, 20)

    def wait_idle(self, what):
        """Waits until Orca has handled every event it was sent, as a player
        hears Orca out before the next key. Orca 48 handles a focus event
        before the events queued ahead of it: a prompt closed before Orca had
        handled its field's caret events, and Orca took them, late, for the
        focus going back to the field gone."""
        def idle():
            self.utterances()
            return self.queued == self.dequeued and self.handling == 0
        wait_for("Orca to handle the events of " + what, idle, 20)

    def wait_grabs(self, desktop, what):
        """After Orca has said it changed modes: it then changes its key
        grabs, and X may send a key pressed at once to the old grab, where
        Orca drops it (Orca 48 lost the first letter of a name so). A Shift,
        grabbed in no mode, that Orca has handled since shows the new grabs
        made."""
        since = len(self.keys_done())
        desktop.key("Shift_L")
        self.wait_keys("a Shift after " + what, ["Shift_L"], since)

    def mark(self):
        """A place in what was said, for since()."""
        return len(self.utterances())

    def since(self, mark):
        return self.utterances()[mark:]

    def wait_said(self, what, pattern, timeout=20, mark=0):
        """Waits until an utterance after mark matches pattern; returns it."""
        def heard():
            for text in self.since(mark):
                if re.search(pattern, text):
                    return text
            return None
        try:
            return wait_for(what, heard, timeout)
        except Failure:
            raise Failure("Orca did not say %s (/%s/); it said since: %s"
                          % (what, pattern, self.since(mark)[-12:]))


def key_and_hear(desktop, orca, key, what, pattern, timeout=10):
    mark = orca.mark()
    desktop.key(key)
    return orca.wait_said(what, pattern, timeout, mark)


def sit_round(desktop, orca, replies):
    """From the focused start button: Space, the name, then each prompt
    answered or cancelled, each heard as it opens."""
    mark = orca.mark()
    desktop.key("space")
    for row in range(0, 21):
        title = "Познакомимся?" if row == 0 else str(row)
        # The prompt comes up read with its title and its question.
        orca.wait_said("the prompt %s with its question" % title,
                       r"^%s (dialog|диалог)\.? \S" % re.escape(title), 15, mark)
        mark = orca.mark()
        reply = "Test" if row == 0 else replies.get(row)
        if reply is None:
            desktop.key("Escape")
        else:
            # A player who cannot see the field hears each letter echoed
            # before confirming; a newer Orca may lag behind the keys.
            since = len(orca.keys_done())
            desktop.type(reply)
            orca.wait_keys("the reply " + reply, reply, since)
            desktop.key("Return")
    return mark


def flat_review_lines(desktop, orca, lines):
    """Moves flat review up line by line from where it stands (each press
    reads the line it reaches) and returns what Orca said on the way."""
    mark = orca.mark()
    pressed = len(orca.keys_done(bound=True))
    for _ in range(lines):
        desktop.key("KP_Home")
    # Orca has said all it will of a key once its log shows the key handled.
    orca.wait_keys("flat review's keys", ["KP_Home"] * lines, pressed, bound=True)
    orca.reviewed.append((mark, orca.mark()))
    return orca.since(mark)


def play(game, scratch):
    desktop = Desktop("openbox", scratch)
    try:
        desktop.start_session("openbox")
        orca = Orca(desktop)
        output = open(os.path.join(scratch, "quorvane.log"), "w")
        process = desktop.start([game], stdout=output, stderr=output)
        orca.wait_said("the main window", r"^Quorvane ", 30)
        orca.wait_said("the start button", r"^Начать отборочный тур ", 10)
        main = window_id(wait_for("the main window", lambda: desktop.window("Quorvane")))
        print("heard the main window and its start button")

        # Orca reads the window while the board is hidden.
        before = flat_review_lines(desktop, orca, 6)
        check(not any("64 000 - 100 000 руб." in text for text in before),
              "flat review reads the hidden board: %s" % before)

        mark = sit_round(desktop, orca, RIGHT_REPLIES)
        verdict = orca.wait_said("the admitted verdict", r"Test.*участник", 15, mark)
        verdict_mark = mark
        check(verdict.count("Test") == 1, "the verdict was said as %r" % verdict)
        print("heard the verdict: %r" % verdict)
        board = flat_review_lines(desktop, orca, 6)
        check(any("64 000 - 100 000 руб." in text for text in board),
              "flat review does not read the board shown after admission: %s" % board)
        print("flat review reads the board once it is shown")

        # Flat review on up to a line of cells; keypad slash clicks the cell
        # it stands on, the line's first.
        line = board[-1] if board else ""
        for _ in range(8):
            if re.match(r"^\d+( \d+)+$", line.strip()):
                break
            heard = flat_review_lines(desktop, orca, 1)
            line = heard[-1] if heard else ""
        else:
            raise Failure("flat review found no line of cells: %s" % board)
        cell = int(line.split()[0])
        mark = orca.mark()
        desktop.key("KP_Divide")
        question = orca.wait_said("the first question", r"Вопрос \d+\. \S", 15, mark)
        number = int(re.search(r"Вопрос (\d+)\.", question).group(1))
        # An absence is checked once a fence is heard: Orca speaks what the
        # game's events ask for in their order, from one queue, so once it
        # has spoken for a later event nothing of the earlier ones is still
        # to come. The page opening is the verdict's fence.
        # Flat review reading the screen does not count.
        said = orca.utterances()
        times = [i for i in range(verdict_mark, len(said)) if said[i] == verdict and
                 not any(start <= i < end for start, end in orca.reviewed)]
        check(len(times) == 1, "the verdict was said %d times: %s"
              % (len(times), said[verdict_mark:]))
        print("clicked cell %d from flat review; heard the page open: %s"
              % (cell, " | ".join(orca.since(mark))))
        option_mark = orca.mark()
        desktop.key("Right")
        second = orca.wait_said("the next option", r"радио|radio", 10, option_mark)

        # Tab on to that question's OK button and confirm with Space. What
        # the first Tab's focus brings is the fence for the next option: the
        # question is not said again before it.
        ok = "ОК: подтвердить ответ на вопрос %d " % number
        for tab in range(12):
            mark = orca.mark()
            desktop.key("Tab")
            # The key's own echo comes first; then what took the focus.
            heard = wait_for("Orca to follow the focus",
                             lambda: [t for t in orca.since(mark) if t.strip() != "tab"], 10)
            if tab == 0:
                moved = [t for t in orca.since(option_mark) if t.strip() != "tab"]
                check(not any("Вопрос %d" % number in text for text in moved),
                      "moving to the next option repeats the question: %s" % moved)
                check(question not in moved, "the question was said again: %s" % moved)
                print("heard the next option alone: %r" % second)
            if any(text.startswith(ok) for text in heard):
                break
        else:
            raise Failure("Tab never reached question %d's OK button" % number)
        mark = orca.mark()
        desktop.key("space")
        winnings = orca.wait_said("the winnings", r"Ваш выигрыш - \d+ руб\.", 15, mark)
        print("heard after the OK: %r" % winnings)

        mark = sit_round(desktop, orca, {})
        farewell = orca.wait_said("the refusal", r"Test.*До свидания!", 15, mark)
        print("heard the refusal: %r" % farewell)

        end_on_exit_control(desktop, main, process)
        print("the exit control ends the game with status 0")
    finally:
        desktop.close()


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if shutil.which("orca") is None:
        print("SKIP: orca is not installed (./setup test installs it)")
        sys.exit(SKIP)
    # Orca refuses to start beside another Orca of the same user.
    if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                      stdout=subprocess.DEVNULL).returncode == 0:
        print("SKIP: an Orca of this user is running; the test needs one of its own")
        sys.exit(SKIP)
    scratch = tempfile.mkdtemp(prefix="quorvane-orca-")
    try:
        play(sys.argv[1], scratch)
    except Failure as failure:
        print("FAIL:", failure)
        print("kept for a look:", scratch)
        sys.exit(1)
    shutil.rmtree(scratch, ignore_errors=True)
    print("PASS: a whole game with Orca")


if __name__ == "__main__":
    main()

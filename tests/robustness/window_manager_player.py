#!/usr/bin/python3
"""A random player of the built game under a real window manager, on an Xvfb
and a session bus of its own: real clicks and keys (xdotool) on the start
button, the prompts, the cells and the pages, mixed with what the window
manager lets a player do to any window: minimise it (as a taskbar asks),
restore it (by a taskbar click or Alt+Tab), move it (Alt and a drag), show
the desktop and back. Seeded and reproducible in what it does, though not in
the timing the window manager and the game meet it with.

After each action it checks that the player can still reach every window of
the game:
  - a window the manager keeps normal (WM_STATE Normal) is on the screen
    (mapped), except while the desktop is shown;
  - a minimised one is listed (not kept off the taskbar), so that the
    taskbar and Alt+Tab bring it back;
  - an open prompt lies above the main window;
  - the game is still running.
A state that breaks one of these may pass while the manager and the game
finish the action; it fails when it lasts 5 s.

Usage: window_manager_player.py openbox|xfwm4 PATH-TO-QUORVANE [ACTIONS] [SEED]
(QUORVANE_SEED and QUORVANE_ACTIONS are read too.) Exit status 0 passed,
1 failed.
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, os.path.join(HERE, "desktops"))
from x_display import Failure, check, wait_for  # noqa: E402
from window_managers import Desktop, MAIN_SIZE, PLACES, RIGHT_REPLIES, SCREEN, SKIP_STATES  # noqa: E402

MANAGERS = ("openbox", "xfwm4")
SHOW_DESKTOP = {"openbox": "super+d", "xfwm4": "ctrl+alt+d"}
LASTING = 5.0
CELLS = 42
PAGE_KEYS = ("Tab", "shift+Tab", "Up", "Down", "Left", "Right", "space", "Return")
PROMPT_REPLIES = ("Маша", "0", "99", "60", "1", "125", "x", "")
WEIGHTS = {
    "space": 6, "prompt": 30, "cell": 10, "page click": 12, "page key": 8,
    "minimise": 6, "restore": 6, "move": 6, "show desktop": 3, "main click": 4,
}


def on_screen(place):
    return 0 <= place[0] < SCREEN[0] and 0 <= place[1] < SCREEN[1]


class Player:
    def __init__(self, desktop, manager, process, seed):
        self.desktop = desktop
        self.manager = manager
        self.process = process
        self.random = random.Random(seed)
        self.pid = str(process.pid)
        self.desktop_shown = False
        self.counts = {}
        self.titles = set()
        self.history = []

    # ---- what the window manager says of the game's windows --------------

    def windows(self):
        """The game's top-level windows the manager manages, by id: title,
        WM_STATE, _NET_WM_STATE and whether mapped."""
        found = {}
        ids = re.findall(r"0x[0-9a-f]+", self.desktop.prop("-root", "_NET_CLIENT_LIST"))
        for text in ids:
            window = int(text, 16)
            if self.desktop.prop(window, "_NET_WM_PID").strip() != self.pid:
                continue
            name = re.match(r'"(.*)"', self.desktop.prop(window, "_NET_WM_NAME"))
            state = self.desktop.prop(window, "WM_STATE")
            found[window] = {
                "title": name.group(1) if name else "",
                "iconic": "Iconic" in state,
                "normal": "Normal" in state,
                "states": self.desktop.atoms(window, "_NET_WM_STATE"),
                "mapped": self.desktop.mapped(window),
            }
        return found

    def main_window(self, windows):
        for window, info in windows.items():
            if info["title"] == "Quorvane":
                return window
        return None

    @staticmethod
    def is_prompt(info):
        return info["title"] == "Познакомимся?" or info["title"].isdigit()

    @staticmethod
    def is_page(info):
        return re.fullmatch(r"Form\d+", info["title"]) is not None

    def faults(self):
        if self.process.poll() is not None:
            return ["the game ended with status %d" % self.process.returncode]
        windows = self.windows()
        faults = []
        showing = "= 1" in self.desktop.run("xprop", "-root", "_NET_SHOWING_DESKTOP").stdout
        stacking = self.desktop.stacking()
        main = self.main_window(windows)
        if main is None:
            faults.append("the main window is gone")
        for window, info in windows.items():
            what = "%s (0x%x)" % (info["title"] or "untitled", window)
            if info["normal"] and not info["mapped"] and not showing:
                faults.append(what + " is normal to the window manager but not on the screen")
            if info["iconic"] and info["states"] & SKIP_STATES:
                faults.append(what + " is minimised and kept off the taskbar")
            if (self.is_prompt(info) and info["mapped"] and main in stacking and
                    window in stacking and stacking.index(window) < stacking.index(main)):
                faults.append(what + " is open under the main window (the active window 0x%x)"
                              % self.desktop.active())
        return faults

    def check_reachable(self, action):
        deadline = time.monotonic() + LASTING
        while True:
            faults = self.faults()
            if not faults:
                return
            if time.monotonic() > deadline:
                raise Failure("after %s: %s" % (action, "; ".join(faults)))
            time.sleep(0.1)

    # ---- the player's actions --------------------------------------------

    def click_at(self, window, twips):
        """Clicks a place of a window, unless a move has taken it off the
        screen, where no player can click it: then returns " (off the
        screen)" for the action's account, else ""."""
        x, y, w, _ = self.desktop.geometry(window)
        scale = w / MAIN_SIZE[0]
        place = (x + round(twips[0] * scale), y + round(twips[1] * scale))
        if not on_screen(place):
            return " (off the screen)"
        self.desktop.xdotool("mousemove", "--sync", str(place[0]), str(place[1]))
        self.desktop.xdotool("click", "1")
        return ""

    def visible(self, windows, kind):
        return [w for w, info in windows.items() if info["mapped"] and kind(info)]

    def act(self):
        names = list(WEIGHTS)
        action = self.random.choices(names, [WEIGHTS[n] for n in names])[0]
        windows = self.windows()
        self.titles.update(info["title"] for info in windows.values())
        main = self.main_window(windows)
        prompts = self.visible(windows, self.is_prompt)
        pages = self.visible(windows, self.is_page)
        if action == "space":
            self.desktop.key("space")
        elif action == "prompt":
            if not prompts:
                return action + " (none open)"
            # Mostly right where a reply in digits is right, so that the
            # player is admitted now and then and the pages come into play.
            title = windows[prompts[0]]["title"]
            right = RIGHT_REPLIES.get(int(title)) if title.isdigit() else None
            if right is not None and self.random.random() < 0.95:
                reply = right
            else:
                reply = self.random.choice(PROMPT_REPLIES)
            if reply and reply.isascii():
                self.desktop.type(reply)
            elif reply:
                self.desktop.paste(reply)
            self.desktop.key("Return" if reply == right else
                             self.random.choice(("Return", "Return", "Escape")))
            action += " " + repr(reply)
        elif action == "cell" and main is not None and windows[main]["mapped"]:
            cell = self.random.randint(1, CELLS)
            action += " %d" % cell + self.click_at(main, PLACES.cell(cell))
        elif action == "main click" and main is not None and windows[main]["mapped"]:
            action += self.click_at(main, (self.random.randint(0, MAIN_SIZE[0] - 1),
                                           self.random.randint(0, MAIN_SIZE[1] - 1)))
        elif action == "page click" and pages:
            page = self.random.choice(pages)
            number = int(windows[page]["title"][len("Form"):])
            slot = self.random.randrange(3)
            if self.random.random() < 0.5:
                place = PLACES.option(number, slot, self.random.randint(1, 4))
            else:
                place = PLACES.ok(number, slot)
            action += " %s at %s" % (windows[page]["title"], place) + self.click_at(page, place)
        elif action == "page key" and pages:
            key = self.random.choice(PAGE_KEYS)
            self.desktop.key(key)
            action += " " + key
        elif action == "minimise":
            shown = [w for w, info in windows.items() if info["mapped"]]
            if not shown:
                return action + " (nothing shown)"
            window = self.random.choice(shown)
            self.desktop.run("xdotool", "windowminimize", str(window))
            action += " " + windows[window]["title"]
        elif action == "restore":
            hidden = [w for w, info in windows.items() if info["iconic"]]
            if not hidden:
                return action + " (nothing minimised)"
            if self.random.random() < 0.5:
                window = self.random.choice(hidden)
                # A taskbar click: the manager is asked to activate it.
                self.desktop.run("xdotool", "windowactivate", str(window))
                action += " " + windows[window]["title"]
            else:
                self.desktop.xdotool("keydown", "alt", "sleep", "0.2", "key", "Tab", "keyup",
                                     "alt")
                action += " by Alt+Tab"
        elif action == "move":
            shown = [w for w, info in windows.items() if info["mapped"]]
            if not shown:
                return action + " (nothing shown)"
            window = self.random.choice(shown)
            x, y, w, h = self.desktop.geometry(window)
            dx, dy = self.random.randint(-120, 120), self.random.randint(-120, 120)
            start = (x + w // 2, y + min(h // 2, 20))
            if not on_screen(start):
                return action + " %s (off the screen)" % windows[window]["title"]
            self.desktop.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
            self.desktop.xdotool("keydown", "alt", "mousedown", "1", "mousemove_relative",
                                 "--sync", "--", str(dx), str(dy), "mouseup", "1", "keyup", "alt")
            action += " %s by %+d,%+d" % (windows[window]["title"], dx, dy)
        elif action == "show desktop":
            self.desktop.key(SHOW_DESKTOP[self.manager])
            self.desktop_shown = not self.desktop_shown
        else:
            return action + " (nothing to do it on)"
        return action

    def play(self, actions):
        for number in range(1, actions + 1):
            action = self.act()
            if "(" not in action:
                kind = next(name for name in WEIGHTS if action.startswith(name))
                self.counts[kind] = self.counts.get(kind, 0) + 1
            self.history.append("%d %s" % (number, action))
            try:
                self.check_reachable(action)
            except Failure as failure:
                raise Failure("action %d, %s\n  the actions before: %s"
                              % (number, failure, "; ".join(self.history[-12:-1])))


def run(manager, game, actions, seed, scratch):
    desktop = Desktop(manager, scratch)
    try:
        desktop.start_session(manager)
        output = open(os.path.join(scratch, "quorvane.log"), "w")
        process = desktop.start([game], stdout=output, stderr=output)
        wait_for("the main window", lambda: desktop.window("Quorvane"))
        player = Player(desktop, manager, process, seed)
        player.play(actions)
        print("%s, seed %d: %d actions, each window reachable after each: %s; %d windows seen"
              % (manager, seed, actions,
                 ", ".join("%s %d" % item for item in sorted(player.counts.items())),
                 len(player.titles)))
    except Failure:
        desktop.run("import", "-window", "root", os.path.join(scratch, "failure.png"))
        raise
    finally:
        desktop.close()


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) not in (3, 4, 5) or sys.argv[1] not in MANAGERS:
        sys.exit(__doc__)
    manager, game = sys.argv[1], sys.argv[2]
    actions = int(sys.argv[3] if len(sys.argv) > 3 else os.environ.get("QUORVANE_ACTIONS", 200))
    seed = int(sys.argv[4] if len(sys.argv) > 4 else os.environ.get("QUORVANE_SEED", 1))
    scratch = tempfile.mkdtemp(prefix="quorvane-player-%s-" % manager)
    try:
        run(manager, game, actions, seed, scratch)
    except Failure as failure:
        print("FAIL (%s, seed %d):" % (manager, seed), failure)
        print("kept for a look:", scratch)
        sys.exit(1)
    shutil.rmtree(scratch, ignore_errors=True)
    print("PASS:", manager)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The keyboard player's way through the game under a window manager that
schools run, on an Xvfb and a session bus of its own.

Nothing here activates or focuses a window: keys go to whatever holds the
focus, as they do for a player who uses the keyboard alone (the pointer
only opens a page, confirms on it and ends the game). It checks that

  - the new main window is active, and Space starts the qualifying round;
  - every prompt is active, modal, stacked above the main window, keeps its
    taskbar and window-switcher entry, and has its whole frame, title bar
    included, centred over the main window within 2 px;
  - once the round ends, admitted or refused, the main window is active
    again and Space starts a new round;
  - a page opened by a click is active and lies exactly over the main
    window; once its OK hides it, the main window is active again;
  - the main window and the pages stay out of the taskbar and the pager;
  - the exit control ends the game with status 0.

With --screen WxH and --scale F (QT_SCALE_FACTOR) or --dpi N (Xft.dpi with
Qt's own scaling off) it plays the same way on that screen at that scale,
and checks that the main window stands whole in the work area, placed by the
placing rule, as large as the scale makes it or scaled down, in proportion,
to fit; the pages cover it. Under openbox and xfwm4 it also minimises and
restores: the main window and (under openbox) a page, minimised as a
taskbar asks, are listed while minimised and come back by Alt+Tab with the focus; under
openbox "show desktop" (Super+D) twice leaves Space working.

Usage: window_managers.py openbox|xfwm4|metacity|icewm|fluxbox PATH-TO-QUORVANE
           [--screen WxH] [--scale F | --dpi N]
Exit status 0 passed, 1 failed.
"""
import argparse
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))
import click_places  # noqa: E402
from x_display import Failure, XDisplay, check, stop, wait_for  # noqa: E402

SCREEN = (1024, 768)
# Sizes and places in twips.
PLACES = click_places.load()
MAIN_SIZE = PLACES.size("Form1")
PAGE_HEIGHT = PLACES.size("Form2")[1]
NATURAL_TWIPS_PER_PIXEL = 15
CELL_1 = PLACES.cell(1)
FORM2_TOP_OK = PLACES.ok(2, 0)
EXIT_CONTROL = PLACES.click("Form1", "Label49")
# Rows answered right with digits, enough for admission; the others are
# cancelled with Escape.
RIGHT_REPLIES = {2: "0", 3: "99", 4: "60", 8: "1", 12: "125"}
CENTRE_TOLERANCE = 2
SKIP_STATES = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}

# Each manager as a school's desktop starts it, without a compositor, which
# an Xvfb without GL only slows down.
MANAGERS = {
    "openbox": ["openbox"],
    "xfwm4": ["xfwm4", "--compositor=off"],
    "metacity": ["metacity", "--compositor=none"],
    "icewm": ["icewm"],
    "fluxbox": ["fluxbox"],
}


# Where minimising and restoring are played too.
WAY_BACK = {"openbox", "xfwm4"}


class Desktop(XDisplay):
    """An Xvfb, a session bus and a window manager, in a home of their own."""

    def __init__(self, manager, scratch, screen=SCREEN):
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                            "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS",
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        super().__init__(screen=screen, env=env)
        self.screen = screen
        self.manager = manager
        self.scratch = scratch
        self.twips_per_pixel = NATURAL_TWIPS_PER_PIXEL
        self.processes = []
        if manager == "fluxbox":
            # Debian's default style has fluxbox set a wallpaper with a tool
            # whose failure on a bare X server opens a message that takes the
            # focus; a school's desktop has its wallpaper set.
            os.makedirs(os.path.join(home, ".fluxbox"))
            with open(os.path.join(home, ".fluxbox", "overlay"), "w") as overlay:
                overlay.write("background: none\n")

    def start_session(self, manager):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True,
                         stderr=open(os.path.join(self.scratch, "dbus.log"), "w"))
        address = bus.stdout.readline().strip()
        check(address, "the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        command = MANAGERS[manager]
        check(shutil.which(command[0]) is not None,
              "%s is not installed (./setup test installs it)" % command[0])
        log = open(os.path.join(self.scratch, manager + ".log"), "w")
        self.start(command, stdout=log, stderr=log)
        wait_for(manager + " to manage the screen", self.manager_running, 20)

    def start(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env or self.env, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        super().close()

    def manager_running(self):
        supporting = re.search(r"# (0x[0-9a-f]+)", self.prop("-root", "_NET_SUPPORTING_WM_CHECK"))
        return supporting and "_NET_ACTIVE_WINDOW" in self.prop("-root", "_NET_SUPPORTED")

    def prop(self, window, name):
        """The value text of a window property ("-root" for the root), or ""."""
        where = ["-root"] if window == "-root" else ["-id", str(window)]
        out = self.run("xprop", *where, name).stdout.strip()
        # "NAME(TYPE) = value", "NAME(WINDOW): window id # 0x...", or
        # "NAME:  not found." when the property is not set.
        found = re.match(r"[^:=(]*\([^)]*\)\s*[:=]\s*(.*)", out, re.S)
        return found.group(1) if found else ""

    def atoms(self, window, name):
        return {a.strip() for a in self.prop(window, name).split(",") if a.strip()}

    def active(self):
        found = re.search(r"# (0x[0-9a-f]+)", self.prop("-root", "_NET_ACTIVE_WINDOW"))
        return int(found.group(1), 16) if found else 0

    def stacking(self):
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+",
                                               self.prop("-root", "_NET_CLIENT_LIST_STACKING"))]

    def frame(self, window):
        """The window with its frame as the manager says it drew it, or None
        while the manager has not told its extents."""
        extents = [int(v) for v in self.prop(window, "_NET_FRAME_EXTENTS").split(",")
                   if v.strip()]
        if len(extents) != 4:
            return None
        left, right, top, bottom = extents
        x, y, w, h = self.geometry(window)
        return x - left, y - top, w + left + right, h + top + bottom

    def click(self, window, place):
        """A left click at place, in twips from the window's top left, at
        the scale the game has on this screen."""
        x, y, _, _ = self.geometry(window)
        self.xdotool("mousemove", "--sync", str(x + round(place[0] / self.twips_per_pixel)),
                     str(y + round(place[1] / self.twips_per_pixel)))
        self.xdotool("click", "1")

    def work_area(self):
        values = [int(v) for v in self.prop("-root", "_NET_WORKAREA").split(",") if v.strip()]
        return tuple(values[:4]) if len(values) >= 4 else (0, 0) + self.screen

    def mapped(self, window):
        return "IsViewable" in self.run("xwininfo", "-id", str(window)).stdout

    def key(self, *keys):
        """Keys as the keyboard sends them: to the window that has the focus."""
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)


def window_id(text):
    return int(text, 0)


def wait_active(desktop, window, what, timeout=10):
    """Waits until the manager names window as the active one."""
    try:
        wait_for(what + " active", lambda: desktop.active() == window, timeout)
    except Failure:
        raise Failure("%s is not active: the active window is 0x%x" % (what, desktop.active()))


def check_skips(desktop, window, what):
    states = desktop.atoms(window, "_NET_WM_STATE")
    check(SKIP_STATES <= states, "%s lacks the skip states: %s" % (what, sorted(states)))


def centre_offset(desktop, prompt, main_frame):
    frame = desktop.frame(prompt)
    if frame is None:
        return None
    x, y, w, h = frame
    mx, my, mw, mh = main_frame
    return (x + w / 2) - (mx + mw / 2), (y + h / 2) - (my + mh / 2)


def check_prompt(desktop, title, main, main_frame, tolerance=CENTRE_TOLERANCE):
    """The prompt titled so: found, active, modal above the main window,
    listed in the taskbar, its frame centred. Returns its id."""
    prompt = window_id(wait_for("the prompt " + title, lambda: desktop.window(title)))
    wait_active(desktop, prompt, "the prompt " + title)
    states = desktop.atoms(prompt, "_NET_WM_STATE")
    check("_NET_WM_STATE_MODAL" in states, "the prompt %s is not modal: %s" % (title, states))
    check(not states & SKIP_STATES,
          "the prompt %s is kept off the taskbar or pager: %s" % (title, sorted(states)))
    order = desktop.stacking()
    check(prompt in order and main in order and order.index(prompt) > order.index(main),
          "the prompt %s is not stacked above the main window" % title)

    # The manager may move the frame into place a moment after it framed it.
    def centred():
        offset = centre_offset(desktop, prompt, main_frame)
        return offset is not None and max(map(abs, offset)) <= tolerance
    try:
        wait_for("the prompt %s centred" % title, centred, 5)
    except Failure:
        offset = centre_offset(desktop, prompt, main_frame)
        raise Failure("the prompt %s's frame is off the main window's centre by %s"
                      % (title, "unknown (no frame extents)" if offset is None else
                         "%+.1f, %+.1f px" % offset))
    return prompt


def sit_round(desktop, main, main_frame, replies, tolerance=CENTRE_TOLERANCE):
    """Space on the start button, then every prompt answered from the
    keyboard: the name, then a reply or Escape."""
    desktop.key("space")
    for row in range(0, 21):
        title = "Познакомимся?" if row == 0 else str(row)
        prompt = check_prompt(desktop, title, main, main_frame, tolerance)
        reply = "Test" if row == 0 else replies.get(row)
        if reply is None:
            desktop.key("Escape")
        else:
            desktop.type(reply)
            desktop.key("Return")
        wait_for("the prompt %s to close" % title, lambda: not desktop.window(title), 10)
        # The next prompt may take the same id; wait until this one is gone.
        wait_for("the prompt %s to leave the window list" % title,
                 lambda: prompt not in desktop.stacking(), 10)


def lround(value):
    return math.floor(value + 0.5) if value >= 0 else -math.floor(-value + 0.5)


def check_main_place(desktop, main, magnification):
    """Form1 whole in the work area, placed by the placing rule, at the size
    the magnification gives it or scaled down in proportion to fit; sets
    the scale clicks are given at. A window manager publishes its work area
    when it is ready, perhaps after the game has placed its window, which
    the game then places again: the check is of the place it settles at."""
    deadline = time.monotonic() + 10
    while True:
        try:
            return check_main_place_now(desktop, main, magnification)
        except Failure:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def check_main_place_now(desktop, main, magnification):
    ax, ay, aw, ah = desktop.work_area()
    x, y, w, h = place = desktop.geometry(main)
    what = "Form1 at %s in the work area %s" % (place, (ax, ay, aw, ah))
    check(ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah,
          what + ": not whole in it")
    natural = [size / NATURAL_TWIPS_PER_PIXEL * magnification for size in MAIN_SIZE]
    page_height = PAGE_HEIGHT / NATURAL_TWIPS_PER_PIXEL * magnification
    if magnification == 1 and natural[0] <= aw and page_height <= ah:
        left = ax + (aw * NATURAL_TWIPS_PER_PIXEL - MAIN_SIZE[0]) / 2 / NATURAL_TWIPS_PER_PIXEL
        top = ay + (ah * NATURAL_TWIPS_PER_PIXEL - MAIN_SIZE[1]) / 5 / NATURAL_TWIPS_PER_PIXEL
        expected = (lround(left), lround(top), MAIN_SIZE[0] // 15, MAIN_SIZE[1] // 15)
        check(place == expected, "%s, not at %s" % (what, expected))
    elif natural[0] <= aw and page_height <= ah:
        check(abs(w - natural[0]) <= 1 and abs(h - natural[1]) <= 1,
              "%s: not %.1f x %.1f, the size at this scale" % (what, *natural))
    else:
        check(abs(w * MAIN_SIZE[1] / MAIN_SIZE[0] - h) <= 2, what + ": out of proportion")
        pages = h * PAGE_HEIGHT / MAIN_SIZE[1]
        check(aw - w <= 4 or ah - pages <= 4, what + ": smaller than it need be")
    check(abs((x - ax) - (ax + aw - x - w)) <= 2, what + ": not centred across")
    check(abs((y - ay) - (ah - h) / 5) <= 2, what + ": not a fifth of the free height down")
    desktop.twips_per_pixel = MAIN_SIZE[0] / w


def check_covers(desktop, page, main, what, slack=0):
    """The page's left and width those of the main window, its top and
    bottom no nearer the middle than slack pixels."""
    px, py, pw, ph = desktop.geometry(page)
    mx, my, mw, mh = desktop.geometry(main)
    check(px == mx and pw == mw and py <= my + slack and py + ph + slack >= my + mh,
          "%s at %s does not lie exactly over the main window at %s"
          % (what, (px, py, pw, ph), (mx, my, mw, mh)))


def minimise_and_return(desktop, window, what):
    """Minimises the window as a taskbar asks the manager to; it must be
    listed while minimised, and Alt+Tab must bring it back with the focus
    and off the lists again."""
    desktop.xdotool("windowminimize", str(window))
    wait_for(what + " minimised", lambda: not desktop.mapped(window), 10)
    try:
        wait_for(what + " listed", lambda: not desktop.atoms(window, "_NET_WM_STATE") & SKIP_STATES,
                 5)
    except Failure:
        raise Failure("%s is minimised but kept off the taskbar: %s"
                      % (what, sorted(desktop.atoms(window, "_NET_WM_STATE"))))
    # As a player presses it, Alt held a moment. openbox switches when Alt
    # is let go, and misses a release that comes before it has taken the
    # keyboard; xfwm4, with only the minimised window to switch to, switches
    # to none once its switcher has come up, so Alt goes with Tab there.
    if desktop.manager == "openbox":
        desktop.xdotool("keydown", "alt", "sleep", "0.2", "key", "Tab", "sleep", "0.2", "keyup",
                        "alt")
    else:
        desktop.xdotool("keydown", "alt", "sleep", "0.2", "key", "Tab", "keyup", "alt")
    try:
        wait_for(what + " shown again", lambda: desktop.mapped(window), 10)
    except Failure:
        raise Failure("Alt+Tab does not bring the minimised %s back" % what)
    wait_active(desktop, window, what + " shown again")
    wait_for(what + " off the lists again",
             lambda: SKIP_STATES <= desktop.atoms(window, "_NET_WM_STATE"), 5)


def show_desktop_twice(desktop, main):
    """openbox's "show desktop", Super+D, pressed twice: the main window must
    come back with the focus."""
    desktop.key("super+d")
    wait_for("the desktop shown", lambda: not desktop.mapped(main), 10)
    desktop.key("super+d")
    wait_for("the main window back", lambda: desktop.mapped(main), 10)
    wait_active(desktop, main, "the main window after Super+D twice")


def end_on_exit_control(desktop, main, process):
    """Clicks "Выход"; the game must end with status 0."""
    desktop.click(main, EXIT_CONTROL)
    try:
        status = process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end on its exit control")
    check(status == 0, "the game ended with status %d" % status)


def play(manager, game, scratch, screen=SCREEN, scale=None, dpi=None):
    desktop = Desktop(manager, scratch, screen)
    try:
        desktop.start_session(manager)
        output = open(os.path.join(scratch, "quorvane.log"), "w")
        env = dict(desktop.env)
        magnification = 1
        if scale is not None:
            env["QT_SCALE_FACTOR"] = str(scale)
            magnification = scale
        if dpi is not None:
            # As xrdb would set it, with the X tools the tests have.
            desktop.xprop_root = desktop.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s",
                                             "-set", "RESOURCE_MANAGER", "Xft.dpi:\t%d\n" % dpi)
            env["QT_ENABLE_HIGHDPI_SCALING"] = "0"
            magnification = dpi / 96
        # Qt places windows in its own pixels, the screen's being smaller
        # by the scale: a centre is as near as one of them; and at a
        # fractional scale it rounds a window's place and size to the
        # screen's pixels apart, so a page's edge may fall one short.
        tolerance = CENTRE_TOLERANCE * max(1, magnification)
        slack = 0 if magnification == int(magnification) else 1
        process = desktop.start([game], env=env, stdout=output, stderr=output)
        main = window_id(wait_for("the main window", lambda: desktop.window("Quorvane")))
        wait_active(desktop, main, "the new main window")
        check_skips(desktop, main, "Form1")
        check_main_place(desktop, main, magnification)
        main_frame = desktop.frame(main) or desktop.geometry(main)
        print("%s: the new main window is active at %s" % (manager, desktop.geometry(main)))
        desktop.run("import", "-window", "root", os.path.join(scratch, "main.png"))

        if manager in WAY_BACK:
            minimise_and_return(desktop, main, "the main window")
            if manager == "openbox":
                show_desktop_twice(desktop, main)
            print("%s: the main window comes back from minimised with the focus" % manager)

        sit_round(desktop, main, main_frame, RIGHT_REPLIES, tolerance)
        wait_active(desktop, main, "the main window after an admitted round")
        print("%s: 21 prompts active, modal, listed, centred; the main window active "
              "after admission" % manager)

        desktop.click(main, CELL_1)
        page = window_id(wait_for("Form2", lambda: desktop.window("Form2")))
        wait_active(desktop, page, "Form2")
        check_skips(desktop, page, "Form2")
        check_covers(desktop, page, main, "Form2", slack)
        order = desktop.stacking()
        check(order.index(page) > order.index(main), "Form2 is not above the main window")
        desktop.run("import", "-window", "root", os.path.join(scratch, "page.png"))
        # xfwm4 does not minimise a page (a window of the main window's group
        # kept off the taskbar); openbox does.
        if manager == "openbox":
            minimise_and_return(desktop, page, "Form2")
            check_covers(desktop, page, main, "Form2 back from minimised", slack)
        desktop.click(page, FORM2_TOP_OK)
        wait_for("Form2 to hide", lambda: not desktop.window("Form2"), 10)
        wait_active(desktop, main, "the main window after Form2's OK")
        check_skips(desktop, main, "Form1 after Form2")
        print("%s: Form2 active over the main window; the main window active after "
              "its OK" % manager)

        # Space reaches the start button again: a refused round.
        sit_round(desktop, main, main_frame, {}, tolerance)
        wait_active(desktop, main, "the main window after a refused round")
        print("%s: Space starts a round again; the main window active after refusal"
              % manager)

        end_on_exit_control(desktop, main, process)
        print("%s: the exit control ends the game with status 0" % manager)
    except Failure:
        desktop.run("import", "-window", "root", os.path.join(scratch, "failure.png"))
        raise
    finally:
        desktop.close()


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("manager", choices=sorted(MANAGERS))
    parser.add_argument("game")
    parser.add_argument("--screen", default="%dx%d" % SCREEN)
    scaling = parser.add_mutually_exclusive_group()
    scaling.add_argument("--scale", type=float)
    scaling.add_argument("--dpi", type=int)
    args = parser.parse_args()
    manager = args.manager
    screen = tuple(int(v) for v in args.screen.split("x"))
    scratch = tempfile.mkdtemp(prefix="quorvane-%s-" % manager)
    try:
        play(manager, args.game, scratch, screen, args.scale, args.dpi)
    except Failure as failure:
        print("FAIL (%s):" % manager, failure)
        for name in sorted(os.listdir(scratch)):
            if name.endswith(".log"):
                with open(os.path.join(scratch, name), errors="replace") as log:
                    tail = log.read().strip().splitlines()[-5:]
                if tail:
                    print("--- %s:\n%s" % (name, "\n".join(tail)))
        print("kept for a look:", scratch)
        sys.exit(1)
    shutil.rmtree(scratch, ignore_errors=True)
    print("PASS:", manager)


if __name__ == "__main__":
    main()

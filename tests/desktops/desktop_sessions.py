#!/usr/bin/python3
"""The built game in the sessions players start it from.

  no-display  Without a display, or with one that cannot be reached, the game
              writes one line and exits with status 1; a platform or a
              display the user names (Qt's -platform and -display, or
              QT_QPA_PLATFORM) is taken as Qt takes it.
  openbox     Under the openbox window manager on an Xvfb: the main window
              at its designed place and a page, each time it is shown, carry
              the skip-taskbar and skip-pager states; the prompts are ordinary
              dialogs of one width, centred over the main window, that cannot
              be maximised or resized and ask for no minimise button; started
              without any locale, the game writes nothing on stderr.
  wayland     In a Wayland session (weston, headless) with an Xvfb as the X
              server: the game's windows appear on the X server, placed as
              designed. Skips, saying so, when weston cannot start.

Usage: desktop_sessions.py no-display|openbox|wayland PATH-TO-QUORVANE
Exit status 0 passed, 1 failed, 77 skipped.
"""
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

SKIP = 77
SCREEN = (1024, 768)
MAIN_PLACE = (140, 48, 745, 528)   # Form1 on a 1024x768 screen
PLACES = click_places.load()
START_BUTTON = PLACES.click("Form1", "Command1")
CELL_1 = PLACES.cell(1)
CELL_2 = PLACES.cell(2)
FORM2_TOP_OK = PLACES.ok(2, 0)
# Rows answered right (digits xdotool types reliably), enough for admission;
# every other row is cancelled.
RIGHT_REPLIES = {2: "0", 3: "99", 4: "60", 8: "1", 12: "125"}
MWM_FUNC_MINIMIZE = 0x8
MWM_FUNC_MAXIMIZE = 0x10


class Skip(Exception):
    pass


def clean_env(**extra):
    """The environment without any display or platform, plus extra."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
    env.update(extra)
    return env


def without_locale(env):
    return {k: v for k, v in env.items()
            if k not in ("LANG", "LANGUAGE") and not k.startswith("LC_")}


class Session(XDisplay):
    """An Xvfb of its own and the processes started in it."""

    def __init__(self, scratch):
        super().__init__(screen=SCREEN, env=clean_env())
        self.scratch = scratch
        self.processes = []

    def start(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env or self.env, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        super().close()

    def prop(self, window, name):
        """The value text of a window property, or "" when it is not set."""
        out = self.run("xprop", "-id", window, name).stdout
        found = re.match(r"[^=]*= (.*)", out.strip(), re.S)
        return found.group(1) if found else ""

    def atoms(self, window, name):
        return {a.strip() for a in self.prop(window, name).split(",") if a.strip()}

    def frame(self, window):
        """The window with its frame: x, y, width, height."""
        x, y, w, h = self.geometry(window)
        extents = [int(v) for v in self.prop(window, "_NET_FRAME_EXTENTS").split(",")
                   if v.strip()] or [0, 0, 0, 0]
        left, right, top, bottom = extents
        return x - left, y - top, w + left + right, h + top + bottom

    def screenshot(self, name):
        path = os.path.join(self.scratch, name)
        self.run("import", "-window", "root", path)
        return path


def run_game(game, env, args=()):
    result = subprocess.run([game, *args], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=30)
    return result.returncode, result.stdout, result.stderr


def unused_display():
    for number in range(990, 1100):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and \
                not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    raise Failure("no unused display number")


def loaded(process, library):
    """Whether the running process has mapped a library whose file name
    starts so; None once the process has ended."""
    try:
        with open("/proc/%d/maps" % process.pid) as maps:
            return any(os.path.basename(line.split()[-1]).startswith(library)
                       for line in maps if "/" in line)
    except (FileNotFoundError, ProcessLookupError):
        return None


def runs_on(game, env, args, plugin, what):
    """Starts the game and waits until Qt has loaded the platform plugin,
    which comes after the game's own display check: a game the check
    refused ends before that."""
    process = subprocess.Popen([game, *args], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    try:
        wait_for(what + ": the platform plugin loaded or the game ended",
                 lambda: process.poll() is not None or loaded(process, plugin), 30)
        if process.poll() is not None:
            raise Failure("%s: the game ended: %s" % (what, process.communicate()[1]))
    finally:
        stop(process)
    print("%s: the game runs" % what)


def no_display(game, scratch):
    unused = unused_display()
    # Qt takes its own options before QT_QPA_PLATFORM and DISPLAY, and so
    # does the check.
    cases = [
        ("no DISPLAY", clean_env(), (), "no graphical display"),
        ("no DISPLAY, a WAYLAND_DISPLAY without XWayland",
         clean_env(WAYLAND_DISPLAY="wayland-quorvane-none", XDG_SESSION_TYPE="wayland"), (),
         "install XWayland"),
        ("an unreachable DISPLAY", clean_env(DISPLAY=unused), (), "cannot open the display"),
        ("-display naming an unreachable one", clean_env(), ("-display", unused),
         'cannot open the display "%s"' % unused),
        ("--display over a DISPLAY", clean_env(DISPLAY=":0"), ("--display", unused),
         'cannot open the display "%s"' % unused),
        ("-platform xcb over QT_QPA_PLATFORM=offscreen", clean_env(QT_QPA_PLATFORM="offscreen"),
         ("-platform", "xcb"), "no graphical display"),
    ]
    for name, env, args, words in cases:
        status, out, err = run_game(game, env, args)
        lines = err.splitlines()
        check(status == 1, "%s: status %d, stderr:\n%s" % (name, status, err))
        check(len(lines) == 1 and words in lines[0] and "DISPLAY" in lines[0],
              "%s: not one clear line on stderr:\n%s" % (name, err))
        check(out == "", "%s: output on stdout: %s" % (name, out))
        print("%s: status 1, %s" % (name, lines[0]))

    # A platform the user names is theirs: offscreen needs no display.
    runs_on(game, clean_env(QT_QPA_PLATFORM="offscreen"), (), "libqoffscreen",
            "QT_QPA_PLATFORM=offscreen without a display")
    runs_on(game, clean_env(), ("-platform", "offscreen"), "libqoffscreen",
            "-platform offscreen without a display")
    # -display names the X server as DISPLAY would.
    server = XDisplay(screen=SCREEN, env=clean_env())
    try:
        process = subprocess.Popen([game, "-display", ":" + server.number], env=clean_env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("the main window on -display's server", lambda: server.window("Quorvane"))
        finally:
            stop(process)
    finally:
        server.close()
    print("-display without DISPLAY: the main window on that server")


def check_skips(session, window, name):
    # The window manager has taken the window in once it lists its actions.
    wait_for(name + " managed by openbox",
             lambda: session.prop(window, "_NET_WM_ALLOWED_ACTIONS"), 10)
    states = session.atoms(window, "_NET_WM_STATE")
    check({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= states,
          "%s lacks the skip states: %s" % (name, sorted(states)))
    print("%s: %s" % (name, ", ".join(sorted(states))))


def check_prompt(session, prompt, title, main_frame):
    wait_for("the prompt %s managed" % title,
             lambda: session.prop(prompt, "_NET_WM_ALLOWED_ACTIONS"), 10)
    actions = session.atoms(prompt, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
        check("_NET_WM_ACTION_" + action not in actions,
              "the prompt %s allows %s: %s" % (title, action, sorted(actions)))
    check("_NET_WM_ACTION_CLOSE" in actions, "the prompt %s cannot be closed" % title)
    hints = [int(v, 16) for v in session.prop(prompt, "_MOTIF_WM_HINTS").split(",")]
    check(len(hints) >= 3 and hints[0] & 1 and not hints[1] & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE),
          "the prompt %s asks for minimise or maximise: %s" % (title, hints))
    states = session.atoms(prompt, "_NET_WM_STATE")
    check("_NET_WM_STATE_SKIP_TASKBAR" not in states,
          "the prompt %s is kept off the taskbar" % title)
    mx, my, mw, mh = main_frame

    # Openbox lists the actions while it takes the window in, and may move
    # its frame into place a moment later: the place is read until it holds.
    def offset():
        extents = [int(v) for v in session.prop(prompt, "_NET_FRAME_EXTENTS").split(",")
                   if v.strip()]
        x, y, w, h = session.frame(prompt)
        dx = (x + w / 2) - (mx + mw / 2)
        dy = (y + h / 2) - (my + mh / 2)
        if len(extents) != 4:
            return dx, dy, False  # not framed yet
        left, right, top, bottom = extents
        return dx, dy, abs(dx) <= left + right and abs(dy) <= top + bottom
    try:
        wait_for("the prompt %s centred" % title, lambda: offset()[2], 5)
    except Failure:
        dx, dy, _ = offset()
        raise Failure("the prompt %s is off the main window's centre by %+d, %+d"
                      % (title, dx, dy))
    return session.geometry(prompt)[2]


def sit_round(session, main_window, main_frame):
    session.click(main_window, START_BUTTON)
    widths = {}
    for row in range(0, 21):
        title = "Познакомимся?" if row == 0 else str(row)
        prompt = wait_for("the prompt " + title, lambda: session.window(title))
        widths[title] = check_prompt(session, prompt, title, main_frame)
        session.xdotool("windowfocus", "--sync", prompt)
        reply = "Test" if row == 0 else RIGHT_REPLIES.get(row)
        if reply is None:
            session.xdotool("key", "Escape")
        else:
            session.xdotool("type", "--delay", "40", reply)
            session.xdotool("key", "Return")
        wait_for("the prompt %s to close" % title, lambda: not session.window(title), 10)
    check(len(set(widths.values())) == 1, "the prompts' widths differ: %s" % widths)
    width = next(iter(widths.values()))
    check(width <= MAIN_PLACE[2], "the prompts are %d px wide, wider than the main window" % width)
    print("21 prompts, each %d px wide, centred over the main window, no maximise or resize, "
          "no minimise asked" % width)


def openbox(game, scratch):
    session = Session(scratch)
    try:
        log_path = os.path.join(scratch, "openbox.log")
        wm = session.start(["openbox"], stdout=subprocess.DEVNULL, stderr=open(log_path, "w"))
        wait_for("openbox", lambda: wm.poll() is not None or
                 session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.count("#"), 10)
        if wm.poll() is not None:
            with open(log_path) as text:
                raise Failure("openbox did not start (exit status %s): %s"
                              % (wm.poll(), text.read().strip()))
        # Started without any locale, as a bare session or a service may
        # start it: a working run still says nothing on stderr. The runtime
        # folder is there as in every login session.
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        game_err_path = os.path.join(scratch, "game.err")
        with open(game_err_path, "w") as game_err:
            session.start([game], env=dict(without_locale(session.env), XDG_RUNTIME_DIR=runtime),
                          stdout=subprocess.DEVNULL, stderr=game_err)
        main_window = wait_for("the main window", lambda: session.window("Quorvane"))
        check_skips(session, main_window, "Form1")
        geometry = session.geometry(main_window)
        check(geometry == MAIN_PLACE, "Form1 at %s, not at %s" % (geometry, MAIN_PLACE))
        main_frame = session.frame(main_window)

        sit_round(session, main_window, main_frame)
        # The board shows once admitted; cell 1 opens Form2, its OK hides it,
        # and cell 2 shows it again.
        time.sleep(0.5)
        session.click(main_window, CELL_1)
        page = wait_for("Form2", lambda: session.window("Form2"))
        check_skips(session, page, "Form2 shown first")
        time.sleep(0.3)
        session.click(page, FORM2_TOP_OK)
        wait_for("Form2 to hide", lambda: not session.window("Form2"), 10)
        time.sleep(0.5)
        session.click(main_window, CELL_2)
        page = wait_for("Form2 again", lambda: session.window("Form2"))
        check_skips(session, page, "Form2 shown again")
        with open(game_err_path) as game_err:
            said = game_err.read()
        check(said == "", "the game wrote on stderr, started without a locale:\n" + said)
        print("Started without LANG or LC_*: nothing on stderr")
    finally:
        session.close()


def wayland(game, scratch):
    if shutil.which("weston") is None:
        raise Skip("weston is not installed (./setup test installs it)")
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    socket = "quorvane-%d" % os.getpid()
    session = Session(scratch)
    try:
        log = open(os.path.join(scratch, "weston.log"), "w")
        compositor = session.start(
            ["weston", "--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0"],
            env=dict(session.env, XDG_RUNTIME_DIR=runtime), stdout=log, stderr=log)
        try:
            wait_for("weston's socket", lambda: compositor.poll() is not None or
                     os.path.exists(os.path.join(runtime, socket)), 15)
        except Failure:
            pass
        if compositor.poll() is not None or not os.path.exists(os.path.join(runtime, socket)):
            with open(os.path.join(scratch, "weston.log")) as text:
                tail = text.read().strip().splitlines()[-3:]
            raise Skip("weston cannot start here: " + " / ".join(tail))
        env = dict(session.env, WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland",
                   XDG_RUNTIME_DIR=runtime)

        # The user's own choice of Wayland is kept: the game then runs on the
        # compositor, through Qt's Wayland plugin alone, and so cannot show
        # anything on the X server. Qt loads the shell integration as the
        # first window goes to the compositor.
        on_wayland = session.start([game], env=dict(env, QT_QPA_PLATFORM="wayland"),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        wait_for("a window on weston with QT_QPA_PLATFORM=wayland, or the game to end",
                 lambda: on_wayland.poll() is not None or loaded(on_wayland, "libxdg-shell"))
        if on_wayland.poll() is not None:
            raise Failure("with QT_QPA_PLATFORM=wayland the game ended: " +
                          on_wayland.communicate()[1])
        check(not loaded(on_wayland, "libqxcb"),
              "with QT_QPA_PLATFORM=wayland the game loaded the X11 plugin too")
        check(session.window("Quorvane") is None,
              "with QT_QPA_PLATFORM=wayland the main window is on the X server")
        stop(on_wayland)
        print("QT_QPA_PLATFORM=wayland: the game runs on weston, nothing on the X server")

        session.start([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main_window = wait_for("the main window on the X server",
                               lambda: session.window("Quorvane"))
        geometry = wait_for("Form1 at its place", lambda: session.geometry(main_window)
                            if session.geometry(main_window) == MAIN_PLACE else None, 10)
        session.screenshot("wayland-session.png")
        session.click(main_window, START_BUTTON)
        wait_for("the prompt on the X server", lambda: session.window("Познакомимся?"))
        print("Wayland session: Form1 on the X server at %s, the prompt too" % (geometry,))
    finally:
        session.close()


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) != 3 or sys.argv[1] not in ("no-display", "openbox", "wayland"):
        sys.exit(__doc__)
    check_name, game = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="quorvane-desktop-") as scratch:
        try:
            {"no-display": no_display, "openbox": openbox, "wayland": wayland}[check_name](
                game, scratch)
        except Skip as skip:
            print("SKIP:", skip)
            sys.exit(SKIP)
        except Failure as failure:
            print("FAIL:", failure)
            sys.exit(1)
    print("PASS:", check_name)


if __name__ == "__main__":
    main()

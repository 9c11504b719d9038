#!/usr/bin/python3
"""A whole game played through AT-SPI alone, as a screen reader plays it.

Starts the built program in an Xvfb of its own, on a private session bus with
Qt's accessibility bridge switched on, and drives it only through the
accessibility tree: no screen coordinates, no keyboard, no mouse. It finds the
start button by role and name and presses it; sits a refused round twice and
then an admitted one, answering the 21 prompts through their editable text and
their OK (or Cancel) buttons' actions; presses the 42 cells by name, chooses
options and presses OK buttons through their actions, and reads the winnings
after each; and leaves through the exit control. On the way it checks the
roles, names, descriptions and states a screen reader meets, the events that
announce the verdict, the farewell and the winnings, and that actions on
controls the player cannot reach (behind a prompt or a page, in a closed
question) do nothing.

Usage: at_spi_game.py PATH-TO-QUORVANE
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))
from x_display import Failure, XDisplay, check  # noqa: E402

# The whole run, prompts and 42 questions included, ends well within this.
WHOLE_TEST_SECONDS = 240
STEP_SECONDS = 20

# The qualifying round: the name, then the expected replies of questions 1 to 20.
RIGHT_REPLIES = [
    "разность", "0", "99", "60", "1/6", "биссектриса", "0", "1", "1000000", "1/2",
    "сторона", "125", "100", "тупоугольный", "8", "1", "шар", "24", "не обязательно", "8",
]
# Right option (1 to 4, from the left) and prize of main-game questions 1 to 42.
RIGHT_OPTIONS = [3, 4, 2, 3, 1, 3, 4, 1, 3, 4, 3, 1, 4, 3, 4, 2, 4, 2, 4, 4, 3,
                 1, 2, 4, 3, 2, 1, 3, 4, 2, 4, 4, 2, 3, 1, 1, 4, 3, 2, 1, 2, 3]
PRIZE_TIERS = [(6, 100), (12, 500), (18, 1000), (23, 2000), (28, 16000), (32, 32000),
               (37, 64000), (42, 100000)]
# Options chosen, in order, where the game does not simply choose the right
# one: none at all, right then wrong (pays nothing), wrong then right (pays).
CHOICES = {1: [], 5: ["right", "wrong"], 7: ["wrong", "right"]}


def prize(question):
    return next(p for last, p in PRIZE_TIERS if question <= last)


# ---- Outside: a display and a session bus of the test's own ----------------

def run_outside(game_path):
    try:
        with XDisplay() as display:
            env = dict(display.env, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            inside = subprocess.Popen(
                ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__),
                 "--inside", game_path], env=env, start_new_session=True)
            try:
                status = inside.wait(timeout=WHOLE_TEST_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(inside.pid, signal.SIGKILL)
                inside.wait()
                status = "FAIL: the game did not play to its end within %d s" % WHOLE_TEST_SECONDS
    except Failure as failure:
        status = "FAIL: " + str(failure)
    sys.exit(status)


# ---- Inside: the game driven through the accessibility tree ----------------

def play_inside(game_path):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
    import pyatspi

    events = []

    def on_event(event):
        try:
            source = event.source
            events.append((event.type, event.detail1, event.any_data,
                           source.name, source.description))
        except GLib.GError:
            pass  # the source went away before it could be read

    def pump():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_for(what, probe, timeout=STEP_SECONDS):
        deadline = time.monotonic() + timeout
        while True:
            pump()
            try:
                value = probe()
            except GLib.GError:
                value = None  # an object went away while it was read; ask again
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out after %g s waiting for %s" % (timeout, what))
            time.sleep(0.02)

    def listeners_registered():
        # What a program starting now would be told, asked as it asks.
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                    None, None, Gio.DBusCallFlags.NONE, -1).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        try:
            listeners = bus.call_sync(
                "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, -1).unpack()[0]
        finally:
            bus.close_sync()
        names = {name.lower().replace("-", "") for _, name in listeners}
        return {"object:textchanged:insert", "object:statechanged:showing",
                "object:propertychange:accessiblename"} <= names

    def children(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                yield child

    def descendants(acc):
        for child in children(acc):
            yield child
            yield from descendants(child)

    def states(acc):
        return acc.getState()

    def showing(acc):
        return states(acc).contains(pyatspi.STATE_SHOWING)

    def enabled(acc):
        s = states(acc)
        return s.contains(pyatspi.STATE_ENABLED) and s.contains(pyatspi.STATE_SENSITIVE)

    def describe(acc):
        return "%s %r" % (acc.getRoleName(), acc.name)

    def find(root, role, name=None, description=None):
        found = [a for a in descendants(root) if a.getRole() == role
                 and (name is None or a.name == name)
                 and (description is None or a.description == description)]
        return found

    def the(root, role, name=None, description=None):
        found = find(root, role, name, description)
        check(len(found) == 1, "expected one %s named %r (described %r) in %s, found %d"
              % (role, name, description, describe(root), len(found)))
        return found[0]

    def question_group(page, q):
        """A question's section, named by its number and its text."""
        found = [a for a in descendants(page) if a.getRole() == pyatspi.ROLE_FORM
                 and a.name.startswith("Вопрос %d. " % q)]
        check(len(found) == 1, "expected one panel of question %d in %s, found %d"
              % (q, describe(page), len(found)))
        group = found[0]
        check(group.description and group.name == "Вопрос %d. %s" % (q, group.description),
              "question %d's panel is named %r, described %r" % (q, group.name,
                                                                  group.description))
        return group

    def actions(acc):
        try:
            action = acc.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def act(acc, name="Press"):
        action = acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check(name in names, "%s has no action %s (it has %s)" % (describe(acc), name, names))
        action.doAction(names.index(name))

    def text_of(acc):
        text = acc.queryText()
        return text.getText(0, -1)

    def window(name):
        """The shown top-level window of the game with this name, or None."""
        for top in children(app):
            if top.name == name and showing(top):
                return top
        return None

    def gone(acc):
        try:
            return not showing(acc)
        except GLib.GError:
            return True

    def announced(kind, text, source_description=None):
        return any(e[0].startswith(kind) and e[2] == text
                   and (source_description is None or e[4] == source_description)
                   for e in events)

    # The program's output goes to a file: a pipe read only at the end would
    # fill with Qt's warnings (Qt 6.8 warns of every call on a closed prompt)
    # and stop the program as it writes.
    output_file = tempfile.TemporaryFile(mode="w+")

    def output():
        output_file.seek(0)
        return output_file.read()
    # Listen before the game starts. Qt's bridge asks the registry once which
    # events are wanted, then follows the registrations it hears of: one made
    # in between is lost for the game's whole life (the showing events did
    # not come at all, about one run in fourteen under load). A screen reader
    # is there before the game, as here.
    pyatspi.Registry.registerEventListener(
        on_event, "object:text-changed:insert", "object:state-changed:showing",
        "object:property-change:accessible-name")
    wait_for("the registry to hold the test's listeners", listeners_registered)
    game = subprocess.Popen([game_path], stdout=output_file, stderr=subprocess.STDOUT, text=True)
    try:
        def the_game():
            desktop = pyatspi.Registry.getDesktop(0)
            for a in children(desktop):
                if a.get_process_id() == game.pid:
                    return a
            return None
        app = wait_for("the game on the accessibility bus", the_game)
        # Every read goes to the game itself: nothing stale from a cache.
        Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
        main = wait_for("the main window", lambda: window("Quorvane"))
        check(main.getRole() == pyatspi.ROLE_FRAME, "the main window is a %s" % main.getRoleName())

        # ---- The main window as it starts
        wait_for("the start button",
                 lambda: find(main, pyatspi.ROLE_PUSH_BUTTON, "Начать отборочный тур"))
        start = the(main, pyatspi.ROLE_PUSH_BUTTON, "Начать отборочный тур")
        check(showing(start) and enabled(start), "the start button is not shown and enabled")
        exit_control = the(main, pyatspi.ROLE_PUSH_BUTTON, "Выход", "Завершить игру")
        check(actions(exit_control) == ["Press"], "the exit control's actions: %s"
              % actions(exit_control))
        focusable = [describe(a) for a in descendants(main)
                     if states(a).contains(pyatspi.STATE_FOCUSABLE)]
        check(focusable == [describe(start)], "focusable on the main window: %s" % focusable)
        # The board's cells are built when the board first shows; until then
        # none may read as shown.
        def cells_shown():
            return [describe(a) for a in find(main, pyatspi.ROLE_PUSH_BUTTON)
                    if a.name.isdigit() and showing(a)]
        check(not cells_shown(), "cells show before admission: %s" % cells_shown())
        # A control the game shows again is a new object to a screen reader,
        # which then reads its state afresh: these two are looked up anew.
        def board():
            return the(main, pyatspi.ROLE_PANEL, "Табло")

        def farewell():
            return the(main, pyatspi.ROLE_LABEL, "До свидания!")
        check(not showing(board()), "the board shows at start")
        winnings = the(main, pyatspi.ROLE_LABEL, None, "Ваш выигрыш, руб.")
        check(winnings.name == "0" and text_of(winnings) == "0",
              "the winnings read %r at start" % winnings.name)
        greeting = the(main, pyatspi.ROLE_LABEL, None, "Приветствие")
        player = the(main, pyatspi.ROLE_LABEL, None, "Имя игрока")
        sentence = the(main, pyatspi.ROLE_LABEL, None, "Итог отборочного тура")
        for label in (greeting, player, sentence):
            check(label.name == "", "an empty verdict line reads %r" % label.name)
        check(not showing(farewell()), "the farewell shows at start")
        hidden_captions = [describe(a) for a in descendants(main)
                           if a.name in ("Frame2", "Frame3", "Удачи!!!")]
        check(not hidden_captions, "hidden panel captions are read: %s" % hidden_captions)

        # ---- Qualifying rounds
        def sit_round(name, replies, exit_during_first_prompt=False):
            act(start)
            titles = ["Познакомимся?"] + [str(k) for k in range(1, 21)]
            for title, reply in zip(titles, [name] + replies):
                prompt = wait_for("the prompt %r" % title, lambda: window(title))
                check(prompt.getRole() == pyatspi.ROLE_DIALOG,
                      "the prompt %r is a %s" % (title, prompt.getRoleName()))
                if exit_during_first_prompt and title == titles[0]:
                    # The main window lies behind a modal prompt: its exit
                    # control must not act.
                    act(exit_control)
                fields = [a for a in descendants(prompt) if "EditableText" in a.get_interfaces()]
                check(len(fields) == 1, "prompt %r has %d editable texts" % (title, len(fields)))
                field = fields[0]
                check(text_of(field) == "", "prompt %r does not start empty" % title)
                if reply is None:
                    act(the(prompt, pyatspi.ROLE_PUSH_BUTTON, "Отмена"))
                else:
                    field.queryEditableText().setTextContents(reply)
                    wait_for("the reply typed into prompt %r" % title,
                             lambda: text_of(field) == reply)
                    act(the(prompt, pyatspi.ROLE_PUSH_BUTTON, "ОК"))
                wait_for("the prompt %r to close" % title, lambda: gone(prompt))

        # Refused: two right replies, the others cancelled or wrong.
        refused_replies = [RIGHT_REPLIES[0], RIGHT_REPLIES[1]] + [None] * 9 + ["?"] * 9
        sit_round("Ира", refused_replies, exit_during_first_prompt=True)
        check(game.poll() is None, "the exit control acted behind a modal prompt")
        wait_for("the refusal", lambda: sentence.name == "Вы не можете стать участником игры.")
        check(greeting.name == "Сожалеем, " and player.name == "Ира",
              "refusal reads %r %r" % (greeting.name, player.name))
        wait_for("the farewell to show", lambda: showing(farewell()))
        wait_for("the refusal to be announced",
                 lambda: announced("object:text-changed:insert",
                                   "Вы не можете стать участником игры.", "Итог отборочного тура"))
        wait_for("the farewell's showing to be announced",
                 lambda: any(e[0] == "object:state-changed:showing" and e[1] == 1
                             and e[3] == "До свидания!" for e in events))
        check(not showing(board()), "the board shows after a refusal")
        check(not cells_shown(), "cells show after a refusal: %s" % cells_shown())

        # Refused again, word for word: the verdict is news all the same.
        def refusals():
            return sum(1 for e in events if e[0].startswith("object:text-changed:insert")
                       and e[2] == "Вы не можете стать участником игры.")
        before = refusals()
        sit_round("Ира", [None] * 20)
        wait_for("the second refusal to be announced", lambda: refusals() > before)

        # Admitted: seventeen right replies, one wrong, two cancelled.
        admitted_replies = list(RIGHT_REPLIES)
        admitted_replies[2], admitted_replies[3], admitted_replies[4] = "98", None, None
        sit_round("Иван Петров", admitted_replies)
        wait_for("the admission", lambda: sentence.name == "Вы становитесь участником игры.")
        check(greeting.name == "Поздравляем, " and player.name == "Иван Петров",
              "admission reads %r %r" % (greeting.name, player.name))
        wait_for("the board to show", lambda: showing(board()))
        wait_for("the greeting's change to be announced",
                 lambda: announced("object:text-changed:insert", "Поздравляем, ", "Приветствие"))
        # The farewell keeps its own visibility but lies behind the board.
        check(not showing(farewell()), "the farewell reads as shown behind the board")
        check(winnings.name == "0", "a round changed the winnings to %r" % winnings.name)
        cells = {}
        for n in range(1, 43):
            cell = the(main, pyatspi.ROLE_PUSH_BUTTON, str(n))
            check(cell.description == "Вопрос %d, приз %d руб." % (n, prize(n)),
                  "cell %d is described as %r" % (n, cell.description))
            check(actions(cell) == ["Press"], "cell %d's actions: %s" % (n, actions(cell)))
            cells[n] = cell
        # The source credit lies behind the cells of rows 1 and 2 and reads as
        # not shown until they are gone.
        board_labels = find(board(), pyatspi.ROLE_LABEL)
        behind_cells = [a for a in board_labels if not showing(a)]
        check(len(behind_cells) == 1, "board labels not shown with every cell on the board: %s"
              % [describe(a) for a in behind_cells])

        # ---- The main game
        expected = 0
        closed = set()
        chosen = {}  # question -> option chosen last, for closed questions
        for n in range(1, 43):
            cell = cells[n]
            check(showing(cell) and enabled(cell), "cell %d is not on the board" % n)
            act(cell)
            first = 3 * ((n - 1) // 3) + 1
            page_name = "Вопросы %d, %d и %d" % (first, first + 1, first + 2)
            page = wait_for("the page of question %d" % n, lambda: window(page_name))
            check(page.getRole() == pyatspi.ROLE_FRAME, "page %r is a %s"
                  % (page_name, page.getRoleName()))
            wait_for("cell %d to leave the board" % n, lambda: not showing(cell))
            # A cell behind the shown page must not act.
            behind = cells.get(n + 1)
            if behind is not None:
                act(behind)

            for q in range(first, first + 3):
                group = question_group(page, q)
                options = find(group, pyatspi.ROLE_RADIO_BUTTON)
                check(len(options) == 4, "question %d has %d options" % (q, len(options)))
                ok = the(page, pyatspi.ROLE_PUSH_BUTTON,
                         "ОК: подтвердить ответ на вопрос %d" % q)
                check(ok.description == "Закрывает вопрос %d и возвращает к табло" % q,
                      "OK of question %d is described as %r" % (q, ok.description))
                open_now = q not in closed
                for acc in [group, ok] + options:
                    check(enabled(acc) == open_now, "%s of question %d is %s" % (
                        describe(acc), q, "disabled" if open_now else "enabled"))
                if not open_now:
                    checked = [i + 1 for i, o in enumerate(options)
                               if states(o).contains(pyatspi.STATE_CHECKED)]
                    check(checked == chosen.get(q, []),
                          "closed question %d shows options %s checked" % (q, checked))
                    # A closed question's option must not act.
                    act(options[RIGHT_OPTIONS[q - 1] % 4])
            if n == 3:
                group = question_group(page, 3)
                check("а²" in group.description, "question 3 reads %r" % group.description)
                check(find(group, pyatspi.ROLE_LABEL, group.description),
                      "question 3's text does not read as its description")
            if n == 39:
                group = question_group(page, 39)
                check("≥" in group.description and "≤" in group.description,
                      "question 39 reads %r" % group.description)

            group = question_group(page, n)
            options = find(group, pyatspi.ROLE_RADIO_BUTTON)
            right = RIGHT_OPTIONS[n - 1]
            wrong = right % 4 + 1
            picks = [right if c == "right" else wrong for c in CHOICES.get(n, ["right"])]
            for pick in picks:
                option = options[pick - 1]
                check(actions(option)[0] == "Press", "option of question %d: actions %s"
                      % (n, actions(option)))
                act(option)
                wait_for("option %d of question %d to be checked" % (pick, n),
                         lambda: states(option).contains(pyatspi.STATE_CHECKED))
                others = [i + 1 for i, o in enumerate(options)
                          if o is not option and states(o).contains(pyatspi.STATE_CHECKED)]
                check(not others, "question %d has options %s checked too" % (n, others))
            if picks and picks[-1] == right:
                expected += prize(n)
            act(the(page, pyatspi.ROLE_PUSH_BUTTON, "ОК: подтвердить ответ на вопрос %d" % n))
            wait_for("the page of question %d to hide" % n, lambda: gone(page))
            # The OK button of an open question on the hidden page must not act.
            still_open = [q for q in range(first, first + 3) if q != n and q not in closed]
            if still_open:
                act(the(page, pyatspi.ROLE_PUSH_BUTTON,
                        "ОК: подтвердить ответ на вопрос %d" % still_open[0]))
            text = str(expected)
            wait_for("the winnings to read %s after question %d (they read %r)"
                     % (text, n, winnings.name), lambda: winnings.name == text)
            check(text_of(winnings) == text, "the winnings' text is %r" % text_of(winnings))
            if picks and picks[-1] == right:
                wait_for("the winnings %s to be announced" % text,
                         lambda: announced("object:text-changed:insert", text,
                                           "Ваш выигрыш, руб."))
            closed.add(n)
            chosen[n] = picks[-1:]
            if behind is not None:
                check(showing(behind), "cell %d acted behind the page of question %d"
                      % (n + 1, n))
        check(expected == 1047600 - prize(1) - prize(5), "the game paid %d" % expected)
        check(all(showing(a) for a in board_labels),
              "a board label reads as hidden once the cells are gone")

        # ---- Leaving
        act(exit_control)
        try:
            status = game.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end on the exit control")
        check(status == 0, "the program ended with status %d:\n%s" % (status, output()))
        game = None
        print("PASS: a whole game played through AT-SPI; winnings %d" % expected)
    except GLib.GError as error:
        ended = game.poll() if game is not None else None
        raise Failure("lost the game on the accessibility bus (%s); the program %s" % (
            error.message, "still runs" if ended is None else "ended with status %d" % ended))
    finally:
        if game is not None:
            game.kill()
            game.wait()
            print(output())


def main():
    # A stop from outside (a ctest timeout) still runs the clean-up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if len(sys.argv) == 3 and sys.argv[1] != "--inside":
        sys.exit(__doc__)
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        # Ends the inside on its own a little before the outside gives up.
        signal.alarm(WHOLE_TEST_SECONDS - 10)
        try:
            play_inside(sys.argv[2])
        except Failure as failure:
            print("FAIL:", failure)
            sys.exit(1)
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for tool in ["Xvfb", "dbus-run-session"]:
        if not any(os.access(os.path.join(d, tool), os.X_OK)
                   for d in os.environ.get("PATH", "").split(os.pathsep)):
            sys.exit("missing tool %s: ./setup test installs it" % tool)
    import importlib.util
    if importlib.util.find_spec("pyatspi") is None:
        sys.exit("missing python3-pyatspi: ./setup test installs it")
    run_outside(sys.argv[1])


if __name__ == "__main__":
    main()

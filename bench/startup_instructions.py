#!/usr/bin/python3
"""A guard against start-up regressions that the machine's load cannot move.

Counts, with callgrind, the instructions the game runs from its start to the
first complete paint of its main window, and those of the one-label floor
program of the benchmark, each started by the benchmark's probe on an Xvfb
of its own. The floor is a bare Qt program showing one label: what it runs
(loading Qt, the platform plugin, fontconfig and its caches, the first
paint) depends on the machine's Qt and its fonts. The game's own share of
start-up, the difference, must stay within BUDGET. Instruction counts do not
depend on the load or the speed of the machine; between two runs they moved
by less than 0.1 %.

The budget does depend on the installed fonts, though less than the counts
themselves: the game asks fontconfig more than the floor does, and each
question costs more the more faces there are (1.2 million more with three
more font packages, below). It was set with the fonts ./setup test installs;
the output names how many font files fontconfig lists, and a machine with
many more may go over it without any change to the game.

Usage: startup_instructions.py BUILD_DIR
Exit status 0 passed, 1 failed, 77 skipped (valgrind is not installed).
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tests", "support"))
from x_display import Failure, XDisplay, check  # noqa: E402

# The game's start-up beyond the floor's, in instructions. Set on
# 2026-12-24 from these differences (game minus floor, millions of
# instructions; two runs each, which differed by less than 0.1):
#   Debian 12, Qt 6.4.2, the fonts ./setup test installs            11.4
#   Debian 12, with fonts-liberation 1.x, crosextra and noto too    12.6
#     (the older Liberation files are then left out, which costs
#     fontconfig a second listing of the fonts)
#   Debian 13, Qt 6.8.2, the fonts ./setup test installs             9.2
# and 0.9 million above the largest. Building the board's 48 hidden
# controls with the main window, as the game once did, comes to 14.2 on
# Debian 12 and goes over it. Raise the budget only for start-up work that
# is meant, and write the new figures here.
BUDGET = 13_500_000
# How long the screen must stay unchanged for the paint to count as
# complete, and how long a step may take: under valgrind the programs run
# some thirty times slower.
QUIET_MS = 1000
TIMEOUT_MS = 180_000
SKIP = 77


def instructions(probe, program, display, scratch, name):
    """The instructions of a program up to its first complete paint."""
    out = os.path.join(scratch, name)
    os.mkdir(out)
    env = dict(display.env, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8",
               XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"),
               QUORVANE_PROBE_AFTER='[ "$QUORVANE_FIGURE" != startup ] || '
                                    'callgrind_control -d startup "$QUORVANE_PID" >/dev/null')
    # The same start everywhere: no session bus to talk to, no screen reader.
    for variable in ("DBUS_SESSION_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(variable, None)
    result = subprocess.run(
        [probe, "--label", "--quiet", str(QUIET_MS), "--timeout", str(TIMEOUT_MS),
         shutil.which("valgrind"), "--tool=callgrind", "--callgrind-out-file=%s/cg.%%p" % out,
         program], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        timeout=3 * TIMEOUT_MS // 1000)
    check(result.returncode == 0, "the probe failed on %s:\n%s" % (name, result.stderr[-2000:]))
    for path in glob.glob(os.path.join(out, "cg.*")):
        with open(path, errors="replace") as dump:
            text = dump.read()
        if "desc: Trigger: dump startup" in text:
            for line in text.splitlines():
                if line.startswith("summary:"):
                    return int(line.split()[1])
    raise Failure("no callgrind dump at the first paint of %s" % name)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    for tool in ("valgrind", "callgrind_control"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed (./setup test installs valgrind)" % tool)
            sys.exit(SKIP)
    probe = os.path.join(build, "bench", "quorvane_probe")
    try:
        with tempfile.TemporaryDirectory(prefix="quorvane-startup-") as scratch:
            os.mkdir(os.path.join(scratch, "runtime"), 0o700)
            with XDisplay() as display:
                game = instructions(probe, os.path.join(build, "app", "quorvane"), display,
                                    scratch, "game")
                floor = instructions(probe, os.path.join(build, "bench", "quorvane_label_floor"),
                                     display, scratch, "floor")
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
    own = game - floor
    listed = subprocess.run(["fc-list", "--format", "%{file}\n"], stdout=subprocess.PIPE,
                            text=True).stdout.split()
    print("start-up to the first paint, instructions: game %d, one-label floor %d, "
          "the game's own %d, budget %d, with the %d font files fontconfig lists"
          % (game, floor, own, BUDGET, len(set(listed))))
    if own > BUDGET:
        print("FAIL: the game's start-up runs %.1f %% over its budget, which was set with "
              "the fonts ./setup test installs: more fonts cost more"
              % (100.0 * (own - BUDGET) / BUDGET))
        sys.exit(1)
    print("PASS: start-up within its instruction budget")


if __name__ == "__main__":
    main()

"""What the scripts that drive the built game on a real X server share:
failing a check, waiting for a state, and an Xvfb of their own with the X
tools run on it."""
import os
import re
import select
import socket
import subprocess
import time

TWIPS_PER_PIXEL = 15
XVFB_START_SECONDS = 30
XVFB_STOP_SECONDS = 10


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


def wait_for(what, probe, timeout=30.0, interval=0.1):
    """Calls probe until it returns a true value; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def stop(process):
    """Stops a process with SIGTERM, which lets an X server remove its
    socket; one that does not end in time is killed."""
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(timeout=XVFB_STOP_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def read_line(fd, seconds):
    """A line from a pipe, without its end; "" when the writer closes it or
    stays silent for the time given."""
    deadline = time.monotonic() + seconds
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return ""
        chunk = os.read(fd, 64)
        if not chunk:
            break
        data += chunk
    return data.decode().strip()


class XDisplay:
    """An Xvfb on a display number it picks itself. env is the environment
    given, or this process's, with DISPLAY set to it. As a context manager
    it stops the server on leaving the block.

    The server does not reset when its last client leaves (-noreset): the
    scripts' own probes (xdotool, xprop) come and go before the game
    connects, and a server resetting refuses the game, which then ends with
    "cannot open the display". A desktop's server never stands empty so."""

    def __init__(self, screen=(1024, 768), extra_args=(), env=None):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % screen,
             "-nolisten", "tcp", "-noreset", *extra_args],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        try:
            number = read_line(read, XVFB_START_SECONDS)
        finally:
            os.close(read)
        if not number:
            stop(self.xvfb)
            raise Failure("Xvfb gave no display number within %d s" % XVFB_START_SECONDS)
        self.number = number
        self.env = dict(os.environ if env is None else env, DISPLAY=":" + number)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        stop(self.xvfb)

    def left_behind(self):
        """The socket file of the stopped server if it is still there. A
        file that takes connections belongs to another server, which has
        taken the free display number since."""
        path = "/tmp/.X11-unix/X" + self.number
        if not os.path.exists(path):
            return None
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(path)
            except ConnectionRefusedError:
                return path
            except OSError:
                pass
        return None

    def run(self, *args):
        return subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, timeout=30)

    def xdotool(self, *args):
        result = self.run("xdotool", *args)
        check(result.returncode == 0, "xdotool %s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def paste(self, text):
        """Types text into the focused control by pasting it, which loses no
        letter: xdotool's typing of Cyrillic remaps a spare key for each
        letter and drops some. xclip serves the clipboard from the
        background until the next paste."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=self.env,
                       input=text.encode(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=30, check=True)
        self.xdotool("key", "ctrl+v")

    def geometry(self, window):
        """A window's client area: x, y, width, height on the screen."""
        out = self.run("xwininfo", "-id", str(window)).stdout
        return tuple(int(re.search(key + r":\s+(-?\d+)", out).group(1)) for key in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def click(self, window, place):
        """A left click at place, in twips from the window's top left."""
        x, y, _, _ = self.geometry(window)
        self.xdotool("mousemove", "--sync", str(x + px(place[0])), str(y + px(place[1])))
        self.xdotool("click", "1")

    def window(self, title):
        """The id of the visible window titled exactly so, or None."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name",
                       "^" + re.escape(title) + "$").stdout.split()
        return out[0] if out else None

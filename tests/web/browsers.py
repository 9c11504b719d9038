"""Real browsers driven through their own protocols, with real input events.

Chromium speaks the DevTools protocol, Firefox WebDriver BiDi; both are
reached over a WebSocket (python3-websockets). Each class offers the same
few calls: open a page, evaluate JavaScript, take a screenshot, click, type
text key by key, and the errors the page's console saw.
"""
import asyncio
import base64
import io
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import websockets
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))
from x_display import XDisplay  # noqa: E402

# Headless, and nothing that talks to the network on its own.
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
]
# Firefox's counterparts, as preferences of a fresh profile.
FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "remote.prefs.recommended": True,
    # No GPU here: WebGL on the software renderer.
    "webgl.force-enabled": True,
    "messaging-system.rsexperimentloader.enabled": False,
    "app.normandy.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
}


class BrowserError(Exception):
    pass


class _Connection:
    """One WebSocket with numbered commands and events kept for the caller."""

    def __init__(self, url):
        self.loop = asyncio.new_event_loop()
        asyncio.set_event_loop(self.loop)
        self.ids = itertools.count(1)
        self.waiting = {}
        self.events = []
        self.socket = self.loop.run_until_complete(
            websockets.connect(url, max_size=None, ping_interval=None))
        self.reader = self.loop.create_task(self._read())

    async def _read(self):
        async for message in self.socket:
            data = json.loads(message)
            future = self.waiting.pop(data.get("id"), None)
            if future is not None:
                future.set_result(data)
            else:
                self.events.append(data)

    def call(self, method, params, extra=None, timeout=60):
        number = next(self.ids)
        future = self.loop.create_future()
        self.waiting[number] = future
        message = {"id": number, "method": method, "params": params}
        message.update(extra or {})

        async def send_and_wait():
            await self.socket.send(json.dumps(message))
            return await asyncio.wait_for(future, timeout)

        return self.loop.run_until_complete(send_and_wait())

    def close(self):
        self.reader.cancel()
        self.loop.run_until_complete(self.socket.close())
        self.loop.close()


def _wait_for_file(path, process, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            return
        if process.poll() is not None:
            raise BrowserError("the browser ended at start with status %d" % process.returncode)
        time.sleep(0.05)
    raise BrowserError("the browser did not open its protocol port")


class Browser:
    name = ""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="quorvane-%s-" % self.name)
        self.log = open(os.path.join(self.profile, "browser.log"), "w")

    def shot(self):
        """The page as a PIL image in RGB."""
        return Image.open(io.BytesIO(base64.b64decode(self._screenshot()))).convert("RGB")

    def type_text(self, text):
        for letter in text:
            self.key(letter)

    def wait_for(self, expression, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise BrowserError("timed out waiting for " + expression)

    def close(self):
        try:
            self.connection.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)


class Chromium(Browser):
    name = "chromium"

    # Keys the tests press by name: DevTools key, code and Windows key code.
    NAMED_KEYS = {"Enter": ("Enter", "Enter", 13, "\r"), "Escape": ("Escape", "Escape", 27, "")}

    # A tablet's browser, as Qt and pages tell one: Android's user agent.
    TABLET_AGENT = ("Mozilla/5.0 (Linux; Android 14; SM-X210) AppleWebKit/537.36 "
                    "(KHTML, like Gecko) Chrome/130.0.0.0 Safari/537.36")

    def __init__(self, width=1280, height=900, extra_flags=(), touch=False):
        """With touch, a tablet: touch events only, taps for clicks, and text
        committed as an on-screen keyboard or an input method commits it."""
        super().__init__(width, height)
        self.touch = touch
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile, "--remote-debugging-port=0"]
        flags += list(extra_flags)
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(["chromium"] + flags + ["about:blank"],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        _wait_for_file(port_file, self.process)
        with open(port_file) as f:
            port, path = f.read().split()[:2]
        browser = _Connection("ws://127.0.0.1:%s%s" % (port, path))
        target = browser.call("Target.createTarget", {"url": "about:blank"})["result"]["targetId"]
        session = browser.call("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["result"]["sessionId"]
        self.connection = browser
        self.session = session
        for domain in ("Runtime", "Log", "Page"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  width=width, height=height, deviceScaleFactor=1, mobile=touch)
        if touch:
            self.send("Emulation.setUserAgentOverride", userAgent=self.TABLET_AGENT,
                      platform="Linux armv8l")
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def send(self, method, **params):
        reply = self.connection.call(method, params, {"sessionId": self.session})
        if "error" in reply:
            raise BrowserError("%s: %s" % (method, reply["error"]))
        return reply["result"]

    def open(self, url):
        self.send("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError("evaluate %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def _screenshot(self):
        return self.send("Page.captureScreenshot", format="png")["data"]

    def click(self, x, y):
        if self.touch:
            self.send("Input.dispatchTouchEvent", type="touchStart",
                      touchPoints=[{"x": x, "y": y, "id": 1}])
            self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            return
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def key(self, name):
        if name in self.NAMED_KEYS:
            key, code, number, text = self.NAMED_KEYS[name]
        else:
            # A printable letter as a layout would give it: the key is the
            # letter itself, which is what Qt reads.
            key, code, number, text = name, "", ord(name.upper()) if name.isascii() else 0, name
        down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code,
                    windowsVirtualKeyCode=number, nativeVirtualKeyCode=number)
        if text:
            down.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=number, nativeVirtualKeyCode=number)

    def type_text(self, text):
        if self.touch:
            # An on-screen keyboard commits whole words, with no key events.
            self.send("Input.insertText", text=text)
        else:
            super().type_text(text)

    def accessibility_tree(self):
        """The browser's accessibility tree, the nodes a screen reader gets
        (those not ignored), each as a dict: id, parent, role, name,
        description and value."""
        self.send("Accessibility.enable")
        nodes = []
        for node in self.send("Accessibility.getFullAXTree")["nodes"]:
            if node.get("ignored"):
                continue
            def value(field, node=node):
                return node.get(field, {}).get("value", "")
            nodes.append({"id": node["nodeId"], "parent": node.get("parentId"),
                          "role": value("role"), "name": value("name"),
                          "description": value("description"), "value": value("value")})
        return nodes

    def console_errors(self):
        """Errors and uncaught exceptions the page has met so far."""
        errors = []
        for event in self.connection.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                errors.append(" ".join(str(a.get("value", a.get("description")))
                                       for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                errors.append(json.dumps(params.get("exceptionDetails"))[:500])
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                errors.append(params["entry"]["text"] + " " + params["entry"].get("url", ""))
        return errors


class Firefox(Browser):
    name = "firefox"

    NAMED_KEYS = {"Enter": "\ue007", "Escape": "\ue00c"}

    def __init__(self, width=1280, height=900, env=None, url="about:blank"):
        """With env, on the display (and session bus) that env names, else
        on an X server of its own; url is the page it starts with, which
        has the focus as a page opened from the address bar has."""
        super().__init__(width, height)
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in FIREFOX_PREFS.items():
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        # Headless Firefox finds no WebGL without a GPU; on an X server of
        # its own it draws WebGL with Mesa's software renderer.
        self.display = XDisplay(screen=(width + 200, height + 200)) if env is None else None
        self.process = subprocess.Popen(
            ["firefox-esr", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", url],
            stdout=self.log, stderr=subprocess.STDOUT,
            env=self.display.env if env is None else env)
        port_file = os.path.join(self.profile, "WebDriverBiDiServer.json")
        _wait_for_file(port_file, self.process)
        with open(port_file) as f:
            port = json.load(f)["ws_port"]
        self.connection = _Connection("ws://127.0.0.1:%d/session" % port)
        self.send("session.new", capabilities={})
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.send("session.subscribe", events=["log.entryAdded"])
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height})

    def send(self, method, **params):
        reply = self.connection.call(method, params)
        if reply.get("type") == "error":
            raise BrowserError("%s: %s %s" % (method, reply.get("error"), reply.get("message")))
        return reply["result"]

    def open(self, url):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="none")

    def evaluate(self, expression):
        result = self.send("script.evaluate", expression=expression, awaitPromise=True,
                           target={"context": self.context}, resultOwnership="none")
        if result.get("type") == "exception":
            raise BrowserError("evaluate %s: %s" % (expression, result["exceptionDetails"]))
        return _bidi_value(result["result"])

    def _screenshot(self):
        return self.send("browsingContext.captureScreenshot", context=self.context)["data"]

    def _actions(self, source):
        self.send("input.performActions", context=self.context, actions=[source])

    def click(self, x, y):
        self._actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})

    def key(self, name):
        value = self.NAMED_KEYS.get(name, name)
        self._actions({"type": "key", "id": "keyboard",
                       "actions": [{"type": "keyDown", "value": value},
                                   {"type": "keyUp", "value": value}]})

    def close(self):
        try:
            super().close()
        finally:
            if self.display is not None:
                self.display.close()

    def console_errors(self):
        return [e["params"].get("text", "") for e in self.connection.events
                if e.get("method") == "log.entryAdded" and e["params"].get("level") == "error"]


def _bidi_value(remote):
    kind = remote.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [_bidi_value(item) for item in remote.get("value", [])]
    if kind == "object":
        return {k: _bidi_value(v) for k, v in remote.get("value", [])}
    return remote.get("value")



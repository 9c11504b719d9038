#!/usr/bin/python3
"""The page round the game, in Chromium: its notices, its loading line and
the names of the program's files.

- Every notice the page shows (the loading one, no WebAssembly, no
  JavaScript, the game failed, the farewell) reads with a contrast of at
  least 4.5:1: each piece of its text in the colour the browser computed,
  on the background the browser paints beneath it (the elements at that
  point, their computed backgrounds laid one over the other).
- On a connection throttled by the DevTools protocol
  (Network.emulateNetworkConditions), from a server that sends the program
  as it is and from one that compresses it, the loading line counts the
  program's bytes, "N из T МБ", T its size: it changes at least once before
  the game appears, never goes back and reaches T.
- The page loads the program by names that carry a hash of its files, and
  no file of the site under the old names.

Usage: web_page.py SITE-FOLDER
Set QUORVANE_WEB_SHOTS to a folder to keep screenshots there.
"""
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import BrowserError, Chromium  # noqa: E402
from missing_build import missing_build  # noqa: E402
import web_play  # noqa: E402
from web_play import (EXIT_CONTROL, HEIGHT, WIDTH, Failure, Game, Server,  # noqa: E402
                      check, program)

MINIMUM_CONTRAST = 4.5
# 2 MB/s: the program takes seconds to come as it is, and about two
# compressed.
THROUGHPUT = 2_000_000

# The contrast of every piece of text in the notices that show: its
# computed colour against what is painted beneath it at its centre.
CONTRAST = r"""(() => {
  const rgba = (css) => {
    const v = css.match(/[\d.]+/g).map(Number);
    return [v[0], v[1], v[2], v.length > 3 ? v[3] : 1];
  };
  const over = (top, under) => top.slice(0, 3).map((c, i) => c * top[3] + under[i] * (1 - top[3]));
  const luminance = (colour) => {
    const [r, g, b] = colour.map((c) => {
      c /= 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const found = [];
  for (const notice of document.querySelectorAll(".notice")) {
    if (!notice.getClientRects().length) continue;
    // The notice without JavaScript is named by the element that holds it.
    const name = notice.id || notice.parentElement.localName;
    const walker = document.createTreeWalker(notice, NodeFilter.SHOW_TEXT);
    for (let text = walker.nextNode(); text; text = walker.nextNode()) {
      if (!text.data.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(text);
      const box = range.getClientRects()[0];
      if (!box) continue;
      const element = text.parentElement;
      const stack = document.elementsFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      const at = stack.findIndex((e) => e === element || element.contains(e));
      if (at < 0) {
        found.push({notice: name, text: text.data.trim(), error: "covered"});
        continue;
      }
      // The canvas is white; each element's background is painted over the
      // ones beneath it.
      let background = [255, 255, 255];
      for (const e of stack.slice(at).reverse())
        background = over(rgba(getComputedStyle(e).backgroundColor), background);
      const colour = over(rgba(getComputedStyle(element).color), background);
      const [light, dark] = [luminance(colour), luminance(background)].sort((a, b) => b - a);
      found.push({notice: name, text: text.data.trim(),
                  colour: colour.map(Math.round), background: background.map(Math.round),
                  contrast: (light + 0.05) / (dark + 0.05)});
    }
  }
  return found;
})()"""

# Each text the loading line's progress takes, with the time it took it.
RECORD_PROGRESS = """
window.quorvaneProgress = [];
new MutationObserver(() => {
  const line = document.getElementById("progress");
  const seen = window.quorvaneProgress;
  if (line && (!seen.length || seen[seen.length - 1].text !== line.textContent))
    seen.push({text: line.textContent, at: performance.now()});
}).observe(document, {subtree: true, childList: true, characterData: true});
"""


class Page:
    def __init__(self, site, shots):
        self.site, self.shots = site, shots
        # A site from before the names carried a hash still has quorvane.wasm.
        self.wasm = program(site) or "quorvane.wasm"
        self.count = 0

    def shot(self, browser, name):
        if self.shots:
            self.count += 1
            browser.shot().save(os.path.join(self.shots, "page-%02d-%s.png" % (self.count, name)))

    def check_contrast(self, browser, notice):
        pieces = browser.evaluate(CONTRAST)
        check(any(piece["notice"] == notice for piece in pieces),
              "the notice %s is not on the page" % notice)
        for piece in pieces:
            if "error" in piece:
                raise Failure("%(text)r in %(notice)s is %(error)s" % piece)
            check(piece["contrast"] >= MINIMUM_CONTRAST,
                  "%(text)r in %(notice)s: %(colour)s on %(background)s, contrast %(contrast).2f"
                  % piece + " (at least %.1f wanted)" % MINIMUM_CONTRAST)

    def open(self, missing=frozenset(), script=None, compress=False, throttle=False,
             scripts_off=False):
        server = Server(self.site, missing, compress)
        browser = Chromium(WIDTH, HEIGHT)
        if script:
            browser.send("Page.addScriptToEvaluateOnNewDocument", source=script)
        if throttle:
            browser.send("Network.enable")
            browser.send("Network.emulateNetworkConditions", offline=False, latency=20,
                         downloadThroughput=THROUGHPUT, uploadThroughput=THROUGHPUT)
        if scripts_off:
            browser.send("Emulation.setScriptExecutionDisabled", value=True)
        browser.open(server.url)
        # Until the page replaces about:blank, its elements are not there.
        browser.wait_for("location.protocol === 'http:'")
        return server, browser

    def loading(self, compress):
        """The loading line under a throttled connection; its notice's
        contrast while it shows; the program's requests by their names."""
        how = "compressed" if compress else "as it is"
        server, browser = self.open(script=RECORD_PROGRESS, compress=compress, throttle=True)
        try:
            size = os.path.getsize(os.path.join(self.site, self.wasm))
            total = ("%.1f" % (size / 1e6)).replace(".", ",")
            browser.wait_for("window.quorvaneProgress.filter((e) => e.text).length >= 2", 60)
            self.shot(browser, "loading-" + ("gzip" if compress else "plain"))
            self.check_contrast(browser, "loading")
            browser.wait_for("window.quorvaneShownAt !== undefined", 120)
            shown = browser.evaluate("window.quorvaneShownAt")
            # Before the program's first bytes the line says only that the game loads.
            seen = [entry for entry in browser.evaluate("window.quorvaneProgress")
                    if entry["at"] < shown and entry["text"]]
            texts = [entry["text"] for entry in seen]
            counts = []
            for text in texts:
                match = re.fullmatch(r" (\d+),(\d) из (\d+,\d) МБ", text)
                check(match and match.group(3) == total,
                      "the loading line (%s) reads %r, not 'N из %s МБ'" % (how, text, total))
                counts.append(int(match.group(1)) * 10 + int(match.group(2)))
            check(len(set(texts)) >= 2,
                  "the loading line (%s) did not change before the game showed: %r" % (how, texts))
            check(counts == sorted(counts),
                  "the loading line (%s) went back: %r" % (how, texts))
            check(texts[-1] == " %s из %s МБ" % (total, total),
                  "the loading line (%s) ended at %r" % (how, texts[-1]))
            loaded = {new["path"]: new for new in browser.evaluate(
                "performance.getEntriesByType('resource').map((r) => ({path: new URL(r.name)"
                ".pathname, sent: r.encodedBodySize, body: r.decodedBodySize}))")}
            check("/" + self.wasm in loaded and "/" + self.wasm[:-5] + ".js" in loaded
                  and not {"/quorvane.js", "/quorvane.wasm"} & set(loaded),
                  "the page loaded %r" % sorted(loaded))
            sent = loaded["/" + self.wasm]["sent"]
            check((sent < size) == compress, "the program came in %d bytes (%s)" % (sent, how))
            return "%d steps, %r to %r, %d bytes sent" % (len(texts), texts[0], texts[-1], sent)
        finally:
            browser.close()
            server.close()

    def notice(self, name, until, **how):
        server, browser = self.open(**how)
        try:
            browser.wait_for(until, 60)
            self.shot(browser, name)
            self.check_contrast(browser, name)
        finally:
            browser.close()
            server.close()

    def farewell(self):
        server, browser = self.open()
        try:
            browser.wait_for("window.quorvaneShownAt !== undefined", 60)
            game = Game(browser, None)
            game.until("the main window", game.main_window_shown)
            browser.click(*game.main_place(EXIT_CONTROL))
            browser.wait_for("!document.getElementById('ended').hidden", 20)
            self.shot(browser, "ended")
            self.check_contrast(browser, "ended")
        finally:
            browser.close()
            server.close()


def names_carry_hash(site, wasm):
    """The program's two files share a name that changes with either."""
    digest = hashlib.sha256()
    for name in (wasm[:-5] + ".js", wasm):
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).hexdigest().encode())
    check(wasm == "quorvane.%s.wasm" % digest.hexdigest()[:12],
          "%s does not carry the hash of the program's files" % wasm)


def main():
    site = sys.argv[1]
    if not program(site) and not os.path.exists(os.path.join(site, "quorvane.wasm")):
        missing_build("no web build in %s (./setup web --build-only makes it)" % site)
    shots = os.environ.get("QUORVANE_WEB_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    page = Page(site, shots)
    failures = []
    # Each part on its own, so that one fault does not hide the others.
    parts = [
        ("the program's names", lambda: names_carry_hash(site, page.wasm)),
        ("loading", lambda: page.loading(compress=False)),
        ("loading compressed", lambda: page.loading(compress=True)),
        ("no WebAssembly", lambda: page.notice(
            "unsupported", "!document.getElementById('unsupported').hidden",
            script="delete globalThis.WebAssembly;")),
        ("no JavaScript", lambda: page.notice(
            "noscript", "document.readyState === 'complete'", scripts_off=True)),
        ("failed", lambda: page.notice(
            "failed", "!document.getElementById('failed').hidden",
            missing={"/" + page.wasm})),
        ("farewell", page.farewell),
    ]
    for name, part in parts:
        try:
            result = part()
            print("%s: ok%s" % (name, " %r" % result if result else ""))
        except (Failure, BrowserError) as error:
            failures.append(name)
            print("FAIL (%s): %s" % (name, error))
    if failures:
        return 1
    print("PASS: the page's notices, loading line and file names")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The page in a real browser engine, with real key, mouse and touch events:
one table of cases run in Chromium, Firefox or WebKit (clients.py says how
each is driven). Pictures and files are held against quiltmere-render, the
desktop engine's own tool (with --patches and --join for the Patches
section's data); the accessibility checker is axe-core (npm).

    python3 tests/web/test_page.py ENGINE PAGE.html QUILTMERE_RENDER [unittest options]

ENGINE is chromium, firefox or webkit (webkit under xvfb-run). The browser
starts once for the whole table. With QUILTMERE_WEB_SCREENSHOT=FILE.png
set, the Chromium run also saves a screenshot of the page after Start
there, one of the page on a phone beside it (FILE-phone.png) and one at
full screen on a 1920 x 1080 screen (FILE-full-screen.png).
"""
import base64
import functools
import hashlib
import http.server
import io
import json
import math
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image

import clients

ENGINE = PAGE = RENDER = None
WIDTH, HEIGHT = 500, 505
WHITE = bytes([255, 255, 255, 255]) * (WIDTH * HEIGHT)
# The walk through the panel that the desktop's test runs too.
SCENARIOS = os.path.join(clients.HERE, "..", "scenarios", "panel.json")
# The pixels of each kind of mark, which the view window's test holds too.
MARK_PIXELS = os.path.join(clients.HERE, "..", "scenarios", "marks.json")
PANEL_TEXTS = ("EditX1", "EditX2", "EditY1", "EditY2", "SpinEditAlfa", "SpinEditBeta")
ARROW_KEYS = {"Up": "ArrowUp", "Down": "ArrowDown", "Left": "ArrowLeft", "Right": "ArrowRight"}
AXE = os.path.join(clients.HERE, "node_modules", "axe-core", "axe.min.js")

# What a client cannot do, and why; the cases that need it say how they
# are covered instead.
CANNOT = {
    "download": "only chromium-driver can let a download land in a folder; elsewhere the "
                "file the page hands to the browser is read before it is saved",
    "emulate": "only Chromium's DevTools protocol can make a phone's screen (its width, "
               "device pixels per CSS pixel and viewport); elsewhere a narrow window",
    "touch": "only Chromium's DevTools protocol sends touches; WebKitWebDriver and "
             "Firefox's WebDriver BiDi have no touch input here",
}

# -- the table ---------------------------------------------------------------

# The panel's texts as the page opens.
OPENING = ("20", "30", "-300", "300", "-300")

# Views "Start" draws without a fault: alfa, beta, x1, x2, y1 as typed.
VIEWS = [
    OPENING,
    ("35", "20", "-250", "250", "-250"),
    ("210", "41", "-100", "100", "-50"),
    ("20", "30", "300", "-300", "300"),       # mirrored
    ("5", "85", "-120", "120", "-120"),       # nets run off the picture
    ("-10", "95", "-400", "200", "-75.5"),    # beyond the spin range, as typed
    ("13", "7", "-1e3", "1.5e3", "-2e2"),
    ("abc", "", "-300", "300", "-300"),       # no whole number: 1
]

# A window zoomed so far in on the first net's corner that a later point no
# longer maps to a pixel: the drawing stops part way with a fault.
ZOOMED = ("20", "30", "-136.6355276583314", "-136.63547765833141", "87.358427815821273")
# A window so wide that mapping to it overflows: "Start" builds the grids,
# then every picture faults.
HUGE = ("20", "30", "-1e308", "1e308", "-300")

# Texts, the fault's message, whether the picture is the render tool's for
# the texts (else it is kept as it was).
FAULTS = [
    (ZOOMED, "Invalid floating point operation.", True),
    (("20", "30", "100", "100", "0"), "Floating point division by zero.", True),
    (("0", "30", "-300", "300", "-300"), "Floating point division by zero.", True),
    (HUGE, "Floating point overflow.", True),
    # Overflow while reading the bounds: nothing is cleared.
    (("20", "30", "-1e400", "300", "-300"), "Floating point overflow.", False),
]

# Texts a link must carry exactly: alfa, beta, x1, x2, y1.
LINK_TEXTS = [
    ("210", "41", "-100", "100", "-50"),
    ("2+3", "a&b", "#1", "50%", " -300 "),
    ("ünf", "3 0", "-3e2", "+300", "%20"),
    ("", "=", "x1=5&y1=6", "漢字", "-300#"),
    ("a\\b", "\\", "C:\\x", "\\u0041", '\\"\\n'),
    ("\x01", "\t5", "-300\x1f", "300", "\x7f-300"),
]

# Links that do not read, and the one line each shows: the page opens as
# the program starts.
BAD_LINKS = [
    ("#alfa=35&beta=40&alfa=35", "link: alfa is given twice"),
    ("#alfa=35&patches=" + "_".join(["1"] * 71), "link: patches holds 71 coordinates, not 72"),
    ("#alfa=35&patches=" + "_".join(["1"] * 73), "link: patches holds 73 coordinates, not 72"),
    ("#beta=%FF", "link: beta is not UTF-8 text"),
    ("#x1=-100&join=1%200", "link: join holds a space, a line end or \"#\", which no number does"),
]

# Views a link gives in part: the fragment, and the texts it opens with
# (those it does not give are the panel's as it opens).
PARTIAL_LINKS = [
    ("#y1=-100", ("20", "30", "-300", "300", "-100")),
    ("#x2=120", ("20", "30", "-300", "120", "-300")),
    ("#x1=-150", ("20", "30", "-150", "300", "-300")),
    ("#beta=45", ("20", "45", "-300", "300", "-300")),
    ("#y1=-50&alfa=200", ("200", "30", "-300", "300", "-50")),
    # Lower-case escapes read as their upper-case forms.
    ("#x1=%2d150&y1=%2d1e2", ("20", "30", "-150", "300", "-1e2")),
    ("#alfa=%c3%a9&x2=1%2c5", ("é", "30", "-300", "1,5", "-300")),
]

# Texts with backslashes, typed into the edits key by key, for each of
# alfa, beta, x1, x2, y1: they come back from the engine as typed.
BACKSLASH_TEXTS = ("\\", "a\\b", "C:\\x", "\\u0041", "\\\"\\n")

# Over-long texts, by road: far more than the module's stack holds, as
# long as the engine lets the road carry. An edit in WebKit holds at most
# 524288 characters; Firefox opens no link longer than 1048576.
LONGEST = {"edit": {"webkit": 524288}, "link": {"firefox": 1_000_000}}


def longest(road):
    return LONGEST[road].get(ENGINE, 1_500_000)

# Keys in an angle's spin edit after "Start", from the text before them:
# the text after them. Up and Down step and leave the caret at the end, so
# typing goes on after the new text, as on the desktop.
SPIN_KEYS = [
    ("20", ["ArrowUp", "5"], "255"),
    ("20", ["ArrowDown", "ArrowDown", "0"], "100"),
    ("87", ["ArrowUp", "ArrowUp"], "89"),
    ("3", ["ArrowDown"], "1"),
    ("", ["ArrowUp"], "6"),
    ("abc", ["ArrowDown"], "1"),
]

# Keys on the picture after "Start" from the angles before them: the
# angles after them, and how many times the picture is drawn. A turned angle
# is written by value: a text that already has it stays as typed.
TURN_KEYS = [
    (("85", "30"), ["ArrowRight"], ("91", "30"), 1),
    (("357", "30"), ["ArrowRight"], ("3", "30"), 1),
    (("3", "30"), ["ArrowLeft"], ("357", "30"), 1),
    (("20", "87"), ["ArrowUp", "ArrowUp"], ("20", "89"), 1),
    (("20", "3"), ["ArrowDown"], ("20", "1"), 1),
    (("020", "30"), ["ArrowUp"], ("020", "35"), 1),
    (("20", "abc"), ["ArrowRight"], ("25", "abc"), 1),
    # With a modifier held, nothing turns.
    (("20", "30"), ["+Shift", "ArrowRight", "-Shift"], ("20", "30"), 0),
    (("20", "30"), ["+Control", "ArrowLeft", "-Control"], ("20", "30"), 0),
    (("20", "30"), ["+Alt", "ArrowUp", "-Alt"], ("20", "30"), 0),
]

# Keys on the picture with a point selected, and how far each moves its
# mark on the picture (right, down) in picture pixels: one, with Shift ten.
POINT_KEYS = [
    (["ArrowUp"], 0, -1), (["ArrowDown"], 0, 1), (["ArrowLeft"], -1, 0), (["ArrowRight"], 1, 0),
    (["+Shift", "ArrowUp", "-Shift"], 0, -10), (["+Shift", "ArrowDown", "-Shift"], 0, 10),
    (["+Shift", "ArrowLeft", "-Shift"], -10, 0), (["+Shift", "ArrowRight", "-Shift"], 10, 0),
    (["ArrowDown"], 0, 1),  # not back where it began
]

# Events while a point is held, and the data right after each: the moved
# data (the move ended as a change of its own), the data before the drag
# (Ctrl+Z undid the move) or the data the event brings (a link opened, as
# going back in the browser's history opens one).
HELD_EVENTS = [
    ("a link", "brought"),
    ("Start by the keyboard", "moved"),
    ("E", "moved"),
    ("Ctrl+Z", "before"),
]

# Screens the page must fit sharp: CSS width, height, device pixels per CSS
# pixel, and the device pixels per picture pixel worked out by hand (the
# page's margin is 8 CSS pixels up to 540 wide, else 16; the picture's
# frame 2 on each side; the width decides unless the picture, larger, is
# still seen whole beside or below the panel).
SCREENS = [
    (390, 844, 3, 2),      # 370 * 3 = 1110 device pixels: 2 per picture pixel
    (844, 390, 3, 3),      # the same phone turned
    (360, 780, 2, 1),
    (360, 740, 3, 2),
    (412, 915, 2.625, 2),
    (430, 932, 3, 2),
    (768, 1024, 2, 2),     # tablets
    (1024, 768, 2, 2),
    (800, 1280, 1.5, 2),   # below the panel: 764 * 1.5 = 1146 across
]

# Patch data that must not read, how it reaches the Patches section (typed
# into the text and applied, or a file chosen with "Load file"), and the
# message shown next to the text. A file over 1 MB is cut by the page
# before the engine reads it; the message still names the line and column
# the whole file has there.
BAD_PATCHES = [
    ("text", "join 0.5\n1 2 3\n1 2 0x10\n",
     "text:3:5: '0x10' is not a decimal number; hexadecimal is not read"),
    ("file", ("nul.txt", "1 2 3\n4\0 5 6\n"), "nul.txt:2:2: a NUL byte; a patch file is text"),
    ("file", ("long.txt", "1 2 3\n" * 24 + "#" * (1 << 20) + "\n"),
     "long.txt:25:1048433: the file is longer than 1048576 bytes (1 MB), the most a patch file may hold"),
]


def patch_file(seed, join):
    """A patch file's text: K and 24 random points, every coordinate with
    all the digits a double needs."""
    rng = random.Random(seed)
    lines = [f"join {join}"] + [" ".join(repr(rng.uniform(-260, 260)) for _ in range(3))
                                for _ in range(24)]
    return "\n".join(lines) + "\n"


def render(tmp, alfa, beta, x1, x2, y1, suffix="png", options=()):
    """What quiltmere-render writes for the view, with OPTIONS before the
    view's (--patches FILE, --join K): (exit status, file path)."""
    out = os.path.join(tmp, f"view-{len(os.listdir(tmp))}.{suffix}")
    done = subprocess.run([RENDER, *options, "--alfa", alfa, "--beta", beta, "--x1", x1, "--x2", x2,
                           "--y1", y1, "--out", out], capture_output=True, text=True, timeout=60)
    assert done.returncode in (0, 3), done.stderr
    return done.returncode, out


def rgba_of_png(data):
    with Image.open(io.BytesIO(data) if isinstance(data, bytes) else data) as image:
        return image.convert("RGBA").tobytes()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files and remembers what was asked for."""
    paths = []

    def do_GET(self):
        QuietHandler.paths.append(self.path)
        super().do_GET()

    def log_message(self, *args):
        pass


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix=f"quiltmere-web-{ENGINE}-")
        cls.downloads = os.path.join(cls.tmp, "downloads")
        cls.renders = os.path.join(cls.tmp, "renders")
        os.makedirs(cls.downloads)
        os.makedirs(cls.renders)
        cls.client = clients.ENGINES[ENGINE](cls.downloads)
        cls.url = pathlib.Path(PAGE).resolve().as_uri()

    @classmethod
    def tearDownClass(cls):
        cls.client.quit()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    # -- helpers -----------------------------------------------------------

    def needs(self, ability):
        if ability not in self.client.can:
            self.skipTest(f"{ENGINE}: {CANNOT[ability]}")

    def open(self, fragment="", url=None):
        self.client.open((url or self.url) + fragment)
        self.wait_for("return !!(window.Quiltmere && (Quiltmere.ready || Quiltmere.failed))")
        failed = self.js("return Quiltmere.failed || null")
        self.assertIsNone(failed, "the page did not start")

    def wait_for(self, script, *args, seconds=10):
        deadline = time.time() + seconds
        while True:
            value = self.js(script, *args)
            if value:
                return value
            if time.time() > deadline:
                self.fail(f"waited in vain: {script}")
            time.sleep(0.02)

    def js(self, script, *args):
        return self.client.js(script, *args)

    def click(self, element_id):
        self.client.click("#" + element_id)

    def keys(self, *keys):
        self.client.keys(*keys)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).value", element_id)

    def texts(self):
        return [self.text(i) for i in ("SpinEditAlfa", "SpinEditBeta", "EditX1", "EditX2", "EditY1")]

    def angles(self):
        return self.text("SpinEditAlfa"), self.text("SpinEditBeta")

    def focused(self):
        return self.js("return document.activeElement.id")

    def select(self, element_id):
        self.click(element_id)
        self.js("document.getElementById(arguments[0]).select()", element_id)

    def pixels(self):
        encoded = self.js("""
            const data = document.getElementById('Image').getContext('2d')
                .getImageData(0, 0, 500, 505).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000)
              text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            return btoa(text);""")
        return base64.b64decode(encoded)

    def digest(self):
        """SHA-256 of the canvas's RGBA bytes: a picture compared without
        carrying its megabyte out of the browser."""
        return self.client.js_async("""
            const done = arguments[arguments.length - 1];
            const data = document.getElementById('Image').getContext('2d')
                .getImageData(0, 0, 500, 505).data;
            crypto.subtle.digest('SHA-256', data).then((hash) =>
                done(Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join('')));""")

    def redraws(self):
        return self.js("return Quiltmere.timing.redraws")

    def paste(self, element_id, text):
        """Replaces the control's whole text in one edit, as pasting over it
        does: the new value and one input event."""
        self.js("const e = document.getElementById(arguments[0]); e.value = arguments[1];"
                "e.dispatchEvent(new Event('input', { bubbles: true }));", element_id, text)

    def set_texts(self, alfa, beta, x1, x2, y1):
        """Pastes the texts into the panel, the world window's first. A
        changed angle redraws at once, with the bounds stored before; the
        boxes of the faults that brings are closed with OK."""
        for element_id, text in (("EditX1", x1), ("EditX2", x2), ("EditY1", y1),
                                 ("SpinEditAlfa", alfa), ("SpinEditBeta", beta)):
            self.paste(element_id, text)
        self.close_reports()

    def close_reports(self):
        """Closes every fault box with OK, one after the other, and returns
        their messages in order."""
        messages = []
        while (message := self.fault_text()) is not None:
            messages.append(message)
            # The page opens the next report's box as it handles the close.
            self.js("""window.boxClosed = false;
                       document.getElementById('FaultBox').addEventListener(
                         'close', () => setTimeout(() => { window.boxClosed = true; }, 0), { once: true });""")
            self.click("FaultOK")
            self.wait_for("return window.boxClosed", seconds=2)
        return messages

    def set_angles(self, alfa, beta):
        self.js("Quiltmere.setSpinText('SpinEditBeta', arguments[1]);"
                "Quiltmere.setSpinText('SpinEditAlfa', arguments[0]);", alfa, beta)

    def fault_text(self):
        """The fault box's message; none when no box is open. A report opens
        its box once the event that caused it is done: this asks after that."""
        return self.client.js_async("""
            const done = arguments[arguments.length - 1];
            setTimeout(() => {
              const box = document.getElementById('FaultBox');
              done(box.open ? document.getElementById('FaultMessage').textContent : null);
            }, 0);""")

    def close_fault(self, key=None):
        if key:
            self.keys(key)
        else:
            self.click("FaultOK")
        self.wait_for("return !document.getElementById('FaultBox').open", seconds=2)

    def assert_picture(self, alfa, beta, x1, x2, y1, status=0, options=()):
        expected_status, png = render(self.renders, alfa, beta, x1, x2, y1, options=options)
        self.assertEqual(expected_status, status)
        self.assertEqual(self.digest(), hashlib.sha256(rgba_of_png(png)).hexdigest(),
                         f"canvas differs from quiltmere-render for {' '.join(options)} "
                         f"{alfa} {beta} {x1} {x2} {y1}")

    def start(self, *view):
        if view:
            self.set_texts(*view)
        self.click("Start_Button")

    def settle(self):
        """Waits until the page has followed the pointer: motion on the
        picture is followed once an animation frame."""
        self.client.js_async("""const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => requestAnimationFrame(() => done(null)));""")

    def pointer(self, *steps, target="Image"):
        """Mouse steps on the element TARGET (see clients.py)."""
        self.client.pointer("#" + target, steps)
        self.settle()

    def drag(self, *moves, start=(0, 0), button="left"):
        """Presses on the picture at START from its centre, moves by each
        (dx, dy) in steps of 2 pixels, the page following the end of each
        move, and lets go."""
        self.pointer(("down", start[0], start[1], button))
        x, y = start
        for dx, dy in moves:
            count = max(abs(dx), abs(dy)) // 2 or 1
            self.pointer(*[("move", x + dx * (i + 1) // count, y + dy * (i + 1) // count)
                           for i in range(count)])
            x, y = x + dx, y + dy
        self.pointer(("up", button))

    def axe(self):
        """axe-core's violations on the page as it is: (rule, targets)."""
        if not self.js("return typeof axe === 'object'"):
            self.js(pathlib.Path(AXE).read_text())
        found = self.client.js_async("""
            const done = arguments[arguments.length - 1];
            axe.run(document, { resultTypes: ['violations'] }).then(
              (r) => done(r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))])),
              (e) => done([['axe failed', [String(e)]]]));""")
        return [tuple(v[:1]) + (v[1],) for v in found]

    def picture_fit(self):
        return self.js("""
            const c = document.getElementById('Image').getBoundingClientRect();
            const p = document.getElementById('Control_Panel').getBoundingClientRect();
            const root = document.documentElement;
            return { width: c.width, height: c.height, left: c.left, right: c.right,
                     panelRight: p.right, ratio: devicePixelRatio, page: root.clientWidth,
                     scrollWidth: root.scrollWidth,
                     shrunk: document.getElementById('Image').classList.contains('shrunk'),
                     rendering: getComputedStyle(document.getElementById('Image')).imageRendering };""")

    def assert_fits(self, fit, whole=None):
        """The picture and the panel lie within the page's width, nothing
        scrolls sideways, and the picture is a whole number of device
        pixels per picture pixel (WHOLE, when given) or, where not even one
        fits, shrunk to the width."""
        self.assertLessEqual(fit["scrollWidth"], fit["page"], fit)
        self.assertLessEqual(fit["right"], fit["page"] + 0.01, fit)
        self.assertLessEqual(fit["panelRight"], fit["page"], fit)
        device = fit["width"] * fit["ratio"]
        if whole is None and device < WIDTH - 0.5:
            self.assertTrue(fit["shrunk"], fit)
            self.assertEqual(fit["rendering"], "auto")
            return
        self.assertFalse(fit["shrunk"], fit)
        self.assertEqual(fit["rendering"], "pixelated")
        # Layout works in 1/64 CSS pixel.
        self.assertAlmostEqual(device / WIDTH, round(device / WIDTH), delta=0.05 * fit["ratio"], msg=fit)
        self.assertAlmostEqual(fit["height"] * fit["ratio"], HEIGHT * round(device / WIDTH),
                               delta=0.05 * fit["ratio"], msg=fit)
        if whole is not None:
            self.assertEqual(round(device / WIDTH), whole, fit)

    # -- opening -----------------------------------------------------------

    def test_opens_from_disk_as_the_program_starts(self):
        self.open()
        self.assertEqual(self.texts() + [self.text("EditY2")],
                         ["20", "30", "-300", "300", "-300", "306"])
        self.assertTrue(self.js("return document.getElementById('EditY2').disabled"))
        self.assertEqual(self.focused(), "Start_Button")
        self.assertEqual(self.js("const c = document.getElementById('Image'); return [c.width, c.height]"),
                         [WIDTH, HEIGHT])
        self.assertEqual(self.pixels(), WHITE)
        self.assertEqual(self.js("return ['Start_Button', 'Exit_Button'].map("
                                 "(id) => document.getElementById(id).textContent)"), ["Start", "Exit"])
        # Nothing was fetched: the module came inside the page.
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
        # Controls at their designed places in the panel.
        box = self.js("""const p = document.getElementById('Control_Panel').getBoundingClientRect();
                         const r = document.getElementById('EditX2').getBoundingClientRect();
                         return [r.left - p.left, r.top - p.top, r.width, r.height];""")
        self.assertEqual(box, [239, 33, 39, 21])
        self.assert_fits(self.picture_fit(), whole=1)
        if os.environ.get("QUILTMERE_WEB_SCREENSHOT") and ENGINE == "chromium":
            self.click("Start_Button")
            self.client.driver.find_element("id", "App").screenshot(
                os.environ["QUILTMERE_WEB_SCREENSHOT"])

    def test_says_in_words_when_the_engine_cannot_start(self):
        page = pathlib.Path(PAGE).read_text(encoding="utf-8")
        # What is broken before the page's script runs, and the reason shown:
        # the failure's own words, without the runtime's wrapping.
        cases = [
            ("delete window.WebAssembly;",
             r"^This browser cannot run WebAssembly, or it is turned off\.$"),
            ("delete WebAssembly.instantiate;",
             r"^This browser cannot run WebAssembly, or it is turned off\.$"),
            ("WebAssembly.instantiate = {};",
             r"^This browser cannot run WebAssembly, or it is turned off\.$"),
            ("WebAssembly.instantiate = () => Promise.reject(new Error('no room'));",
             r"^The engine stopped while starting \(no room\)\.$"),
        ]
        for index, (script, reason) in enumerate(cases):
            with self.subTest(reason=reason):
                broken = os.path.join(self.tmp, f"broken-{index}.html")
                pathlib.Path(broken).write_text(
                    page.replace("<head>", f"<head>\n<script>{script}</script>", 1), encoding="utf-8")
                self.client.open(pathlib.Path(broken).as_uri())
                self.wait_for("return !!(window.Quiltmere && Quiltmere.failed)")
                self.assertRegex(self.js("return document.getElementById('StartReason').textContent"),
                                 reason)
                shown = self.js("""return ['StartFailed', 'Loading', 'App'].map(
                                     (id) => !document.getElementById(id).hidden)""")
                self.assertEqual(shown, [True, False, False])
                self.assertIn("Reload the page", self.js(
                    "return document.getElementById('StartFailed').textContent"))

    def broken_page(self, name, script):
        """The page with SCRIPT run before its own: its file's URL."""
        page = pathlib.Path(PAGE).read_text(encoding="utf-8")
        path = pathlib.Path(self.tmp, name)
        path.write_text(page.replace("<head>", f"<head>\n<script>{script}</script>", 1), encoding="utf-8")
        return path.as_uri()

    def test_says_in_words_when_the_engine_stops(self):
        # The module's export NAME throws WHAT (a trap, an error, a C++
        # exception nothing caught, which arrives as a number) when the
        # user does ACTION: the panel goes and the page says so.
        cases = [
            ("Start", "new WebAssembly.RuntimeError('memory access out of bounds')", "", "start",
             "The engine stopped (memory access out of bounds)."),
            ("Typed", "new WebAssembly.RuntimeError('unreachable')", "", "type",
             "The engine stopped (unreachable)."),
            ("OpenLink", "new RangeError('Maximum call stack size exceeded')", "#alfa=35", None,
             "The engine stopped (Maximum call stack size exceeded)."),
            ("ApplyPatches", "5243000", "", "apply",
             "The engine stopped (an error it did not handle)."),
            ("Press", "new WebAssembly.RuntimeError('unreachable')", "", "drag",
             "The engine stopped (unreachable)."),
            # A drag's picture faults and its end stops the engine: the
            # fault's box, due to open next, stays shut.
            ("Release", "new WebAssembly.RuntimeError('unreachable')", "", "faulting drag",
             "The engine stopped (unreachable)."),
            # A link opened while a fault's box is open: the box closes.
            ("OpenLink", "new WebAssembly.RuntimeError('unreachable')", "", "link over a box",
             "The engine stopped (unreachable)."),
        ]
        for index, (name, what, fragment, action, reason) in enumerate(cases):
            with self.subTest(export=name):
                url = self.broken_page(f"stops-{index}.html", f"""
                    window.engineBreaks = {json.dumps(action not in ("faulting drag", "link over a box"))};
                    const instantiate = WebAssembly.instantiate;
                    WebAssembly.instantiate = (...args) => instantiate(...args).then((made) => {{
                      const exports = Object.assign({{}}, made.instance.exports);
                      const works = exports[{json.dumps(name)}];
                      exports[{json.dumps(name)}] = (...args) => {{
                        if (window.engineBreaks) throw {what};
                        return works(...args);
                      }};
                      return {{ module: made.module, instance: {{ exports }} }};
                    }});""")
                self.client.open(url + fragment)
                self.wait_for("return !!(window.Quiltmere && (Quiltmere.ready || Quiltmere.stopped))")
                if action == "faulting drag":
                    self.start(*HUGE)
                    self.close_reports()
                    self.js("window.engineBreaks = true")
                    self.pointer(("down", 0, 0, "left"), ("move", 10, 0), ("move", 20, 0), ("up", "left"))
                    self.assert_stopped(reason)
                    self.assertIsNone(self.fault_text())
                elif action == "link over a box":
                    self.start(*HUGE)
                    self.assertEqual(self.fault_text(), "Floating point overflow.")
                    self.js("window.engineBreaks = true; location.hash = 'alfa=40';")
                    self.assert_stopped(reason)
                    self.assertIsNone(self.fault_text())
                elif action == "start":
                    self.click("Start_Button")
                elif action == "type":
                    self.paste("EditX2", "250")
                elif action == "apply":
                    self.paste_patches(patch_file(8, 1.5))
                elif action == "drag":
                    self.click("Start_Button")
                    self.pointer(("down", 0, 0, "left"), ("move", 10, 0), ("up", "left"))
                self.assert_stopped(reason)
        # A real abort: an event for a control the engine does not know.
        self.open()
        self.click("Start_Button")
        self.js("const e = document.getElementById('EditX1'); e.id = 'EditX9'; e.value = '5';"
                "e.dispatchEvent(new Event('input', { bubbles: true }));")
        self.assert_stopped("The engine stopped.")
        # After that, nothing reaches the engine and nothing changes.
        self.js("location.hash = 'alfa=40'")
        self.assertEqual(self.js("return Quiltmere.stopped"), "The engine stopped.")
        self.assertEqual(self.js("return document.getElementById('SpinEditAlfa').value"), "20")

    def assert_stopped(self, reason):
        self.wait_for("return !!Quiltmere.stopped")
        self.assertEqual(self.js("return Quiltmere.stopped"), reason)
        self.assertEqual(self.js("return document.getElementById('StopReason').textContent"), reason)
        shown = self.js("""return ['Stopped', 'App', 'StartFailed', 'Loading', 'Ended'].map(
                             (id) => !document.getElementById(id).hidden)""")
        self.assertEqual(shown, [True, False, False, False, False])
        self.assertEqual(self.js("return document.getElementById('Stopped').getAttribute('role')"), "alert")
        self.assertIn("Reload the page", self.js("return document.getElementById('Stopped').textContent"))

    def test_starts_and_works_without_optional_features(self):
        # No resize observer, clipboard or pointer capture: each costs at
        # most itself.
        page = pathlib.Path(PAGE).read_text(encoding="utf-8")
        script = ("delete window.ResizeObserver; delete Navigator.prototype.clipboard;"
                  "delete Element.prototype.setPointerCapture;")
        lean = os.path.join(self.tmp, "lean.html")
        pathlib.Path(lean).write_text(page.replace("<head>", f"<head>\n<script>{script}</script>", 1),
                                      encoding="utf-8")
        self.open(url=pathlib.Path(lean).as_uri())
        self.click("Start_Button")
        self.drag((20, 0))
        self.assertEqual(self.angles(), ("10", "30"))
        self.assert_picture("10", "30", "-300", "300", "-300")
        self.client.click("[data-spin=SpinEditBeta].up")
        self.assertEqual(self.text("SpinEditBeta"), "35")
        self.click("CopyLink")
        self.assertEqual(self.text("ViewLink"), pathlib.Path(lean).as_uri() + "#alfa=10&beta=35&x1=-300&x2=300&y1=-300")
        self.assertIn(self.js("return document.getElementById('LinkStatus').textContent"),
                      ("Link copied.", "Copy the link from the field."))

    def test_served_by_a_static_server_it_works_the_same(self):
        root = os.path.dirname(os.path.abspath(PAGE))
        QuietHandler.paths = []
        handler = functools.partial(QuietHandler, directory=root)
        with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
            try:
                port = server.server_address[1]
                self.open("#alfa=35", url=f"http://127.0.0.1:{port}/{os.path.basename(PAGE)}")
                self.assert_picture("35", "30", "-300", "300", "-300")
                self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
            finally:
                server.shutdown()
        self.assertEqual([p for p in QuietHandler.paths if p != "/favicon.ico"],
                         ["/" + os.path.basename(PAGE)])

    # -- pictures and faults -----------------------------------------------

    def test_start_draws_what_the_render_tool_draws(self):
        self.open()
        for view in VIEWS:
            with self.subTest(view=view):
                self.start(*view)
                self.assertIsNone(self.fault_text())
                self.assert_picture(*view)

    def test_faults_show_their_message_and_keep_what_was_drawn(self):
        self.open()
        for texts, message, redrawn in FAULTS:
            with self.subTest(texts=texts):
                self.start("20", "30", "-300", "300", "-300")
                before = self.pixels()
                self.start(*texts)
                self.assertEqual(self.fault_text(), message)
                self.assertEqual(self.js("return document.getElementById('FaultBox').getAttribute('role')"),
                                 "alertdialog")
                self.assertEqual(self.focused(), "FaultOK")
                if redrawn:
                    self.assert_picture(*texts, status=3)
                else:
                    self.assertEqual(self.pixels(), before)
                self.close_fault()
                self.assertEqual(self.focused(), "Start_Button")

    def test_closing_the_fault_box_gives_the_focus_back(self):
        self.open()
        # As in an engine whose dialog gives the focus back to nothing: the
        # focus is taken away as the box closes, before the page's handler.
        self.js("""window.addEventListener('close', () => {
                     if (document.activeElement) document.activeElement.blur();
                   }, true);""")
        self.click("Start_Button")
        # The box was opened from an angle's edit while typing, and closed
        # with Escape: the focus is back in the edit, the text as typed.
        self.select("SpinEditAlfa")
        self.keys("0")
        self.assertEqual(self.fault_text(), "Floating point division by zero.")
        self.assertEqual(self.text("SpinEditAlfa"), "0")
        self.close_fault("Escape")
        self.assertEqual(self.focused(), "SpinEditAlfa")
        self.assertEqual(self.text("SpinEditAlfa"), "0")
        # Opened by leaving an edit for the next: the focus is on the next.
        self.select("EditX2")
        self.keys("1e400", "Tab")
        self.assertEqual(self.fault_text(), "Floating point overflow.")
        self.close_fault()
        self.assertEqual(self.focused(), "EditY1")
        # Opened while the picture had the focus: back on the picture.
        self.start("20", "30", "-300", "300", "-300")
        self.assertIsNone(self.fault_text())
        self.click("Image")
        self.js("Quiltmere.setSpinText('SpinEditAlfa', '0')")
        self.assertEqual(self.fault_text(), "Floating point division by zero.")
        self.close_fault("Enter")
        self.assertEqual(self.focused(), "Image")

    # -- the walk through the panel -------------------------------------------

    def panel_texts(self):
        return {i: self.text(i) for i in PANEL_TEXTS}

    def focus(self, element_id):
        self.js("document.getElementById(arguments[0]).focus()", element_id)

    def act(self, row):
        """Does what a row of the walk says, as a user does it."""
        do = row["do"]
        if do == "type":
            self.focus(row["control"])
            self.paste(row["control"], row["text"])
        elif do == "leave":
            self.focus(row["control"])
            self.keys("Tab")
        elif do == "key":
            self.focus(row["control"])
            self.keys(ARROW_KEYS.get(row["key"], row["key"]))
        elif do == "arrow":
            self.client.click(f"[data-spin={row['control']}].{'up' if row['direction'] > 0 else 'down'}")
        elif do == "turn":
            self.focus("Image")
            self.keys(ARROW_KEYS[row["key"]])
        elif do == "drag":
            self.drag((row["dx"], row["dy"]))
        elif do in ("start", "exit"):
            self.click({"start": "Start_Button", "exit": "Exit_Button"}[do])
        elif do == "edit":
            self.click("EditPoints")
        elif do == "grab":
            self.grab(row["at"], row["to"])
        elif do == "pointkey":
            self.focus("Image")
            key = row["key"].lower() if len(row["key"]) == 1 else ARROW_KEYS.get(row["key"], row["key"])
            self.keys(*(["+Shift", key, "-Shift"] if row.get("shift") else [key]))
        elif do in ("undo", "redo"):
            self.focus("Image")
            self.keys("+Control", *(["+Shift", "z", "-Shift"] if do == "redo" else ["z"]), "-Control")
        else:
            self.fail(f"a row does what the walk does not know: {do}")

    def given_data(self, given):
        """The data set a walk's "points" give: the program's own points
        (as the render tool prints them), those given put in their places,
        and K 1, as the 24 points' coordinates and a patch file's text."""
        lines = [line.split() for line in self.printed().splitlines()
                 if line.strip() and not line.startswith(("#", "join"))]
        points = [[float(c) for c in line] for line in lines]
        for index, point in given.items():
            points[int(index)] = [float(c) for c in point]
        text = "join 1\n" + "".join(" ".join(repr(c) for c in point) + "\n" for point in points)
        return points, text

    def test_the_walk_through_the_panel(self):
        table = json.loads(pathlib.Path(SCENARIOS).read_text(encoding="utf-8"))
        white = hashlib.sha256(WHITE).hexdigest()
        self.open()
        texts = dict(table["start"]["texts"])
        self.assertEqual(self.panel_texts(), texts, "as the page opens")
        self.assertEqual(table["start"]["picture"], "white")
        before = self.digest()
        self.assertEqual(before, white, "as the page opens")
        for number, row in enumerate(table["rows"], 1):
            where = f"row {number}, {row['do']}" + (f": {row['why']}" if "why" in row else "")
            self.act(row)
            self.assertEqual(self.close_reports(), row["faults"], where)
            texts.update(row["texts"])
            self.assertEqual(self.panel_texts(), texts, where)
            shown = self.digest()
            picture = row["picture"]
            if picture == "white":
                self.assertEqual(shown, white, where)
            elif picture == "same":
                self.assertEqual(shown, before, where)
            else:
                view = [picture[k] for k in ("alfa", "beta", "x1", "x2", "y1")]
                options = ()
                if "points" in picture:
                    options = ("--patches", self.patch_path("walk.txt", self.given_data(picture["points"])[1]))
                _, png = render(self.renders, *view, options=options)
                self.assertEqual(shown, hashlib.sha256(rgba_of_png(png)).hexdigest(),
                                 f"{where}: canvas differs from quiltmere-render for "
                                 f"{' '.join(options + tuple(view))}")
            # The data set in use, as the Patches text shows it.
            if "points" in row:
                points, k = self.data()
                self.assertEqual(([[float(c) for c in point] for point in points], float(k)),
                                 (self.given_data(row["points"])[0], 1.0), where)
            before = shown
            self.assertEqual(self.js("return !document.getElementById('Ended').hidden"),
                             row.get("ended", False), where)

    # -- the panel's keys ----------------------------------------------------

    def test_tab_visits_the_controls_in_the_panels_order(self):
        self.open()
        order = ["Start_Button", "EditX1", "EditX2", "EditY1", "Exit_Button", "SpinEditAlfa",
                 "SpinEditBeta"]
        seen = [self.focused()]
        for _ in order[1:]:
            self.keys("Tab")
            seen.append(self.focused())
        self.assertEqual(seen, order)
        # Leaving EditX1 on the way fitted the top bound (an engine may send
        # the leaving a moment after the key's action returns); nothing was
        # drawn.
        self.wait_for("return document.getElementById('EditY2').value === '306.00'")
        self.assertEqual(self.pixels(), WHITE)

    def test_leaving_an_edit_fits_the_top_bound(self):
        self.open()
        self.click("EditX1")
        self.keys("Tab")
        self.assertEqual(self.text("EditY2"), "306.00")
        for edit, text in (("EditX1", "-100"), ("EditX2", "100"), ("EditY1", "-50")):
            self.select(edit)
            self.keys(text, "Tab")
        self.assertEqual(self.text("EditY2"), "152.00")
        # A bound too long for its place is narrowed at most to half the
        # designed 11 px (a smaller size standing in for the desktop's
        # narrower font) and then ends in "…"; a short one fits wider.
        fit = ("const e = document.getElementById('EditY2'), s = getComputedStyle(e);"
               "return [s.fontSize, s.textOverflow];")
        self.assertEqual(self.js(fit)[1], "ellipsis")
        self.assertGreater(float(self.js(fit)[0][:-2]), 5.5)
        self.select("EditY1")
        self.keys("1e20", "Tab")
        self.assertEqual(self.text("EditY2"), "100000000000000000000.00")
        self.assertEqual(self.js(fit), ["5.5px", "ellipsis"])
        self.select("EditY1")
        self.keys("-50", "Tab")
        self.assertEqual(self.text("EditY2"), "152.00")
        self.assertGreater(float(self.js(fit)[0][:-2]), 5.5)
        # An overflow keeps the bounds read before it and leaves EditY2 alone.
        self.select("EditX2")
        self.keys("1e400", "Tab")
        self.assertEqual(self.fault_text(), "Floating point overflow.")
        self.assertEqual(self.text("EditY2"), "152.00")
        self.close_fault()

    def test_angle_keys_step_type_and_correct(self):
        self.open()
        self.click("Start_Button")
        self.click("SpinEditAlfa")
        seen = []
        for _ in range(16):
            self.keys("ArrowUp")
            seen.append(self.text("SpinEditAlfa"))
        self.assertEqual(seen, [str(v) for v in range(25, 90, 5)] + ["89", "89", "89"])
        self.assert_picture("89", "30", "-300", "300", "-300")
        # A step at 89 leaves the text and draws nothing.
        count = self.redraws()
        self.keys("ArrowUp")
        self.assertEqual(self.redraws(), count)
        self.keys("ArrowDown")
        self.assertEqual(self.text("SpinEditAlfa"), "84")
        self.assert_picture("84", "30", "-300", "300", "-300")

        # Typing 4 then 5 over the selected text: a redraw with 4, then 45.
        self.js("document.getElementById('SpinEditAlfa').select()")
        count = self.redraws()
        self.keys("4")
        self.assert_picture("4", "30", "-300", "300", "-300")
        self.keys("5")
        self.assertEqual(self.redraws(), count + 2)
        self.assert_picture("45", "30", "-300", "300", "-300")

        # 95 is used as typed; leaving corrects it to 89 and redraws.
        self.js("document.getElementById('SpinEditAlfa').select()")
        self.keys("95")
        self.assert_picture("95", "30", "-300", "300", "-300")
        self.keys("Tab")
        self.assertEqual(self.focused(), "SpinEditBeta")
        self.assertEqual(self.text("SpinEditAlfa"), "89")
        self.assert_picture("89", "30", "-300", "300", "-300")

        # Empty text reads as 1; -10 is used as typed, then corrected to 1.
        self.js("document.getElementById('SpinEditBeta').select()")
        self.keys("Backspace")
        self.assert_picture("89", "1", "-300", "300", "-300")
        self.keys("-10")
        self.assert_picture("89", "-10", "-300", "300", "-300")
        self.keys("+Shift", "Tab", "-Shift")
        self.assertEqual(self.focused(), "SpinEditAlfa")
        self.assertEqual(self.text("SpinEditBeta"), "1")
        self.assertEqual(self.js("return document.getElementById('SpinEditBeta').getAttribute('aria-valuenow')"),
                         "1")

        # The arrow buttons step too, and give the focus to their edit.
        self.client.click("[data-spin=SpinEditBeta].down")
        self.assertEqual(self.text("SpinEditBeta"), "1")
        self.client.click("[data-spin=SpinEditBeta].up")
        self.assertEqual(self.text("SpinEditBeta"), "6")
        self.assertEqual(self.focused(), "SpinEditBeta")
        # Held, an arrow steps again after 300 ms, then every 100 ms, as on
        # the desktop: the timers it asks for, each run at once here.
        delays = self.js("""
            const delays = [], pending = [], original = window.setTimeout;
            const arrow = document.querySelector('[data-spin=SpinEditBeta].up');
            window.setTimeout = (run, delay) => { delays.push(delay); pending.push(run); return 0; };
            arrow.setPointerCapture = null;
            try {
              arrow.dispatchEvent(new PointerEvent('pointerdown', { button: 0, bubbles: true }));
              pending.shift()();
              pending.shift()();
              arrow.dispatchEvent(new PointerEvent('pointerup', { button: 0, bubbles: true }));
            } finally {
              window.setTimeout = original;
              delete arrow.setPointerCapture;
            }
            return delays;""")
        self.assertEqual(delays, [300, 100, 100])
        self.assertEqual(self.text("SpinEditBeta"), "21")

    def test_steps_leave_the_caret_after_the_text(self):
        self.open()
        self.click("Start_Button")
        for before, keys, after in SPIN_KEYS:
            with self.subTest(before=before, keys=keys):
                self.click("SpinEditBeta")
                self.js("Quiltmere.setSpinText('SpinEditBeta', arguments[0]);"
                        "const e = document.getElementById('SpinEditBeta');"
                        "e.setSelectionRange(0, 0);", before)
                self.keys(*keys)
                self.assertEqual(self.text("SpinEditBeta"), after)
                self.assert_picture("20", after, "-300", "300", "-300")

    # -- downloads and links -----------------------------------------------

    def handed_over(self, button):
        """Clicks BUTTON and returns the file the page handed to the
        browser to save: (name, bytes)."""
        self.js("""
            window.handedOver = null;
            const create = URL.createObjectURL;
            URL.createObjectURL = (blob) => {
              URL.createObjectURL = create;
              blob.arrayBuffer().then((data) => { window.handedOver = new Uint8Array(data); });
              return create(blob);
            };
            const click = HTMLAnchorElement.prototype.click;
            HTMLAnchorElement.prototype.click = function () {
              HTMLAnchorElement.prototype.click = click;
              window.handedOverName = this.download;
            };""")
        self.click(button)
        self.wait_for("return window.handedOver !== null && !!window.handedOverName")
        encoded = self.js("""let text = '';
            for (let i = 0; i < handedOver.length; i += 0x8000)
              text += String.fromCharCode.apply(null, handedOver.subarray(i, i + 0x8000));
            return [handedOverName, btoa(text)];""")
        return encoded[0], base64.b64decode(encoded[1])

    def test_downloads_are_the_render_tools_files(self):
        self.open()
        view = ("35", "20", "-250", "250", "-250")
        self.start(*view)
        _, expected_png = render(self.renders, *view)
        _, expected_svg = render(self.renders, *view, suffix="svg")
        expected = {"quiltmere.png": rgba_of_png(expected_png),
                    "quiltmere.svg": pathlib.Path(expected_svg).read_bytes()}
        files = {}
        for button in ("SavePng", "SaveSvg"):
            name, data = self.handed_over(button)
            files[name] = data
        with Image.open(io.BytesIO(files["quiltmere.png"])) as image:
            self.assertEqual(image.size, (WIDTH, HEIGHT))
        self.assertTrue(rgba_of_png(files["quiltmere.png"]) == expected["quiltmere.png"], "PNG pixels differ")
        self.assertEqual(files["quiltmere.svg"], expected["quiltmere.svg"])

        # Where the client can see the download land, the saved files too.
        if "download" in self.client.can:
            for name in expected:
                path = os.path.join(self.downloads, name)
                if os.path.exists(path):
                    os.remove(path)
            self.click("SavePng")
            png = self.wait_for_download("quiltmere.png")
            self.click("SaveSvg")
            svg = self.wait_for_download("quiltmere.svg")
            self.assertTrue(rgba_of_png(png) == expected["quiltmere.png"], "saved PNG pixels differ")
            self.assertEqual(pathlib.Path(svg).read_bytes(), expected["quiltmere.svg"])

    def wait_for_download(self, name):
        path = os.path.join(self.downloads, name)
        deadline = time.time() + 10
        while time.time() < deadline:
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                return path
            time.sleep(0.05)
        self.fail(f"{name} was not downloaded")

    def test_a_link_holds_a_view(self):
        self.open("#alfa=210&beta=41&x1=-100&x2=100&y1=-50")
        self.assertEqual(self.texts() + [self.text("EditY2")],
                         ["210", "41", "-100", "100", "-50", "152.00"])
        self.assert_picture("210", "41", "-100", "100", "-50")
        self.click("SpinEditBeta")
        self.keys("ArrowDown")
        self.click("CopyLink")
        link = self.text("ViewLink")
        self.assertEqual(link, self.url + "#alfa=210&beta=36&x1=-100&x2=100&y1=-50")
        # The link opens the same picture.
        self.open(link[len(self.url):])
        self.assert_picture("210", "36", "-100", "100", "-50")

    def test_a_link_holds_the_view_shown_not_texts_typed_since(self):
        self.open()
        # Before the first picture: the panel's texts.
        self.paste("EditX1", "-200")
        self.click("CopyLink")
        self.assertEqual(self.text("ViewLink"), self.url + "#alfa=20&beta=30&x1=-200&x2=300&y1=-300")
        self.start(*VIEWS[1])
        for element_id, text in (("EditX1", "-100"), ("EditX2", "90"), ("EditY1", "7")):
            self.paste(element_id, text)
        self.click("CopyLink")
        self.assertEqual(self.text("ViewLink"), self.url + "#alfa=35&beta=20&x1=-250&x2=250&y1=-250")

    def test_the_link_is_copied_or_left_in_its_field_and_said_so(self):
        # How the clipboard answers, how the older copy command does, and
        # what the page says.
        cases = [
            ("navigator.clipboard.writeText = () => Promise.resolve();", "true", "Link copied."),
            ("navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));", "true",
             "Link copied."),
            ("navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));", "false",
             "Copy the link from the field."),
        ]
        for clipboard, command, status in cases:
            with self.subTest(clipboard=clipboard, command=command):
                self.open("#alfa=35")
                self.js(f"Object.defineProperty(navigator, 'clipboard', {{ value: {{}}, configurable: true }});"
                        f"{clipboard} document.execCommand = () => {command};")
                self.click("CopyLink")
                self.wait_for("return document.getElementById('LinkStatus').textContent !== ''")
                self.assertEqual(self.js("return document.getElementById('LinkStatus').textContent"), status)
                self.assertFalse(self.js("return document.getElementById('ViewLink').hidden"))
                self.assertEqual(self.text("ViewLink"), self.url + "#alfa=35&beta=30&x1=-300&x2=300&y1=-300")

    def test_a_link_carries_any_text_exactly(self):
        for texts in LINK_TEXTS:
            with self.subTest(texts=texts):
                self.open()
                self.start(*texts)
                if self.fault_text() is not None:
                    self.close_fault()
                picture = self.digest()
                self.click("CopyLink")
                link = self.text("ViewLink")
                self.assertTrue(link.startswith(self.url + "#"), link)
                self.open(link[len(self.url):])
                if self.fault_text() is not None:
                    self.close_fault()
                self.assertEqual(self.texts(), list(texts))
                self.assertEqual(self.digest(), picture)

    def test_a_link_that_gives_part_of_a_view_opens_with_that_part(self):
        for fragment, texts in PARTIAL_LINKS:
            with self.subTest(fragment=fragment):
                self.open(fragment)
                self.assertEqual(self.texts(), list(texts))
                self.assert_picture(*texts)
                self.assertIsNone(self.fault_text())

    def test_texts_with_backslashes_come_back_as_typed(self):
        self.open()
        self.click("Start_Button")
        ids = ("SpinEditAlfa", "SpinEditBeta", "EditX1", "EditX2", "EditY1")
        for element_id, text in zip(ids, BACKSLASH_TEXTS):
            self.select(element_id)
            self.keys(*text)
            self.assertEqual(self.text(element_id), text)
            self.close_reports()
        # Left, and drawn by "Start" (the angles read as 1, the bounds
        # fault): the texts stay as typed, and a link carries them.
        self.keys("Tab")
        self.close_reports()
        self.click("Start_Button")
        self.close_reports()
        self.assertEqual(self.texts(), list(BACKSLASH_TEXTS))
        self.click("CopyLink")
        link = self.text("ViewLink")
        self.open(link[len(self.url):])
        self.close_reports()
        self.assertEqual(self.texts(), list(BACKSLASH_TEXTS))

    def test_a_link_whose_window_faults_reports_once(self):
        self.open("#x1=-1e400")
        self.assertEqual(self.fault_text(), "Floating point overflow.")
        self.close_fault()
        self.assertIsNone(self.fault_text())
        self.assertEqual(self.text("EditX1"), "-1e400")

    def test_exit_ends_and_reloading_starts_again(self):
        self.open()
        self.click("Start_Button")
        self.click("Exit_Button")
        shown = self.js("""return ['Image', 'Control_Panel', 'Ended'].map(
                             (id) => document.getElementById(id).getClientRects().length > 0)""")
        self.assertEqual(shown, [False, False, True])
        self.assertIn("Reload", self.js("return document.getElementById('Ended').textContent"))
        self.open()
        self.assertEqual(self.pixels(), WHITE)

    # -- turning the view --------------------------------------------------

    def test_dragging_and_arrow_keys_turn_the_view(self):
        self.open()
        window = ("-300", "300", "-300")
        # Before "Start" there is nothing to turn.
        self.drag((-40, 30))
        self.click("Image")
        self.keys("ArrowRight")
        self.assertEqual(self.angles(), ("20", "30"))
        self.assertEqual(self.pixels(), WHITE)
        self.assertNotIn("turnable", self.js("return document.getElementById('Image').className"))

        self.click("Start_Button")
        # Right turns the surface right (Alfa down), down tilts its top
        # towards the viewer (Beta up): a degree per two pixels.
        self.drag((20, 0))
        self.assertEqual(self.angles(), ("10", "30"))
        self.assert_picture("10", "30", *window)
        self.drag((0, 20))
        self.assertEqual(self.angles(), ("10", "40"))
        self.assertIn("turnable", self.js("return document.getElementById('Image').className"))
        # Only the main button drags. (In WebKit the MiniBrowser's own menu
        # or middle-button action takes the pointer after the press, and the
        # driver never lets go: Chromium and Firefox check these.)
        for button in () if ENGINE == "webkit" else ("middle", "right"):
            self.drag((30, 30), button=button)
            self.assertEqual(self.angles(), ("10", "40"), button)
        # Up 20, then left 162 pixels across Alfa 90 at Beta 30, which faults:
        # the turn passes on to 91 without a box.
        self.drag((0, -20), (-162, 0), start=(200, 0))
        self.assertEqual(self.angles(), ("91", "30"))
        self.assertIsNone(self.fault_text())
        self.assert_picture("91", "30", *window)
        # Beta is held at 89, and turns back at once.
        self.drag((0, 200), (0, -10))
        self.assertEqual(self.angles(), ("91", "84"))

        # The arrow keys with the picture focused: by 5, wrapping and passing
        # over as the drag does; not with a modifier.
        self.assertEqual(self.focused(), "Image")
        for angles, keys, expected, redraws in TURN_KEYS:
            with self.subTest(angles=angles, keys=keys):
                self.set_angles(*angles)
                before = self.redraws()
                self.keys(*keys)
                self.assertEqual(self.angles(), expected)
                self.assertEqual(self.redraws() - before, redraws)
        self.set_angles("20", "3")
        self.keys("ArrowDown")
        self.assert_picture("20", "1", *window)
        self.assertIsNone(self.fault_text())
        # "Start" draws the turned angles.
        self.click("Start_Button")
        self.assert_picture("20", "1", *window)

    def test_a_second_finger_during_a_drag_changes_nothing(self):
        self.open()
        self.click("Start_Button")
        # The second pointer's events as an engine sends them for a second
        # finger; capturing a pointer the driver did not make is left out.
        self.js("document.getElementById('Image').setPointerCapture = () => {};")
        self.pointer(("down", 0, 0, "left"), ("move", 10, 0))
        self.assertEqual(self.angles(), ("15", "30"))
        self.js("""const c = document.getElementById('Image'), r = c.getBoundingClientRect();
                   const send = (type, dx, dy) => c.dispatchEvent(new PointerEvent(type, {
                     pointerId: 7, isPrimary: false, pointerType: 'touch', button: type === 'pointermove' ? -1 : 0,
                     clientX: r.left + r.width / 2 + dx, clientY: r.top + r.height / 2 + dy,
                     bubbles: true, cancelable: true }));
                   send('pointerdown', 100, 60);
                   send('pointermove', 140, 90);
                   send('pointerup', 140, 90);""")
        self.settle()
        self.assertEqual(self.angles(), ("15", "30"))
        # The first goes on turning from where it pressed.
        self.pointer(("move", 20, 6), ("up", "left"))
        self.assertEqual(self.angles(), ("10", "33"))
        self.assert_picture("10", "33", "-300", "300", "-300")

    def test_a_fault_during_a_drag_ends_it(self):
        self.open()
        self.start(*HUGE)
        self.assertEqual(self.fault_text(), "Floating point overflow.")
        self.close_fault()
        # The grids were built: the picture turns, and every picture faults.
        self.pointer(("down", 0, 0, "left"), ("move", 10, 0), ("move", 20, 0))
        self.assertEqual(self.fault_text(), "Floating point overflow.")
        self.assertEqual(self.focused(), "FaultOK")
        turned = self.angles()
        self.assertNotEqual(turned, ("20", "30"))
        # The drag is over: moving on and letting go turns nothing.
        self.pointer(("move", 60, 40), ("up", "left"))
        self.assertEqual(self.angles(), turned)
        self.close_fault()
        self.assertIsNone(self.fault_text())
        self.assertNotIn("turning", self.js("return document.getElementById('Image').className"))

    # -- editing points ------------------------------------------------------

    def marks(self):
        """The marks the page paints: [X, Y, 0xRRGGBB, kind] in picture
        coordinates (kind: 1 derived, 2 selected)."""
        return self.js("return QuiltmerePoints.marks()")

    def data(self):
        """The Patches text read back: the 24 points' [x, y, z] texts and
        the join line's K."""
        lines = [line.split() for line in self.text("PatchText").splitlines()
                 if line.strip() and not line.startswith("#")]
        k = next(line[1] for line in lines if line[0] == "join")
        return [line for line in lines if line[0] != "join"], k

    def assert_data_drawn(self):
        """The canvas is the render tool's picture of the data the Patches
        text holds, at the opening view."""
        path = self.patch_path("shown.txt", self.text("PatchText"))
        self.assert_picture(*OPENING, options=("--patches", path))

    def at_picture(self, x, y):
        """Offsets from the picture's centre, in CSS pixels, of the picture
        coordinates X, Y."""
        return self.js("""const c = document.getElementById('Image'), r = c.getBoundingClientRect();
                          const s = r.width / c.width;
                          return [arguments[0] * s - r.width / 2, arguments[1] * s - r.height / 2];""", x, y)

    def grab(self, at, to, steps=4, escape=False):
        """Presses the main button at picture coordinates AT, moves to TO in
        STEPS, the page following each (with ESCAPE, Escape is pressed
        before the last), and lets go."""
        (ax, ay), (tx, ty) = self.at_picture(*at), self.at_picture(*to)
        self.pointer(("down", ax, ay, "left"))
        for i in range(1, steps + 1):
            if escape and i == steps:
                self.keys("Escape")
            self.pointer(("move", ax + (tx - ax) * i / steps, ay + (ty - ay) * i / steps))
        self.pointer(("up", "left"))

    def synthetic_drag(self, at, dy, touch=False, shift=False):
        """A press at picture coordinates AT, moves down DY CSS pixels in
        steps of 4 and a release, as pointer events an engine sends for a
        finger (TOUCH) or a mouse with Shift held (SHIFT): what the drivers
        cannot send everywhere. Capturing a pointer the driver did not make
        is left out."""
        self.js("""const [x, y, dy, touch, shift] = arguments;
                   const c = document.getElementById('Image'), r = c.getBoundingClientRect();
                   const s = r.width / c.width;
                   c.setPointerCapture = () => {};
                   const send = (type, d) => c.dispatchEvent(new PointerEvent(type, {
                     pointerId: 3, isPrimary: true, pointerType: touch ? 'touch' : 'mouse',
                     button: type === 'pointermove' ? -1 : 0, buttons: type === 'pointerup' ? 0 : 1,
                     shiftKey: shift, clientX: r.left + x * s, clientY: r.top + y * s + d,
                     bubbles: true, cancelable: true }));
                   send('pointerdown', 0);
                   for (let d = 4; d <= dy; d += 4) send('pointermove', d);
                   send('pointerup', dy);""", at[0], at[1], dy, touch, shift)
        self.settle()

    def overlay_pixel(self, x, y):
        """The marks canvas's RGBA at device pixel X, Y."""
        return self.js("""return Array.from(document.getElementById('Marks').getContext('2d')
                            .getImageData(arguments[0], arguments[1], 1, 1).data);""", x, y)

    def said(self):
        return self.js("return document.getElementById('PointSaid').textContent")

    def test_edit_points_waits_for_start_and_marks_every_point_over_the_picture(self):
        self.open()
        default = self.data()
        self.assertEqual(self.js("return document.getElementById('EditLabel').textContent"), "Edit points")
        self.assertFalse(self.js("return document.getElementById('EditPoints').checked"))
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('Marks')).pointerEvents"), "none")
        # The commands' keys, as the panel takes them.
        self.assertEqual(self.js("""return ['EditPoints', 'UndoEdit', 'RedoEdit'].map((id) =>
                                      document.getElementById(id).getAttribute('aria-keyshortcuts'));"""),
                         ["E", "Control+Z", "Control+Shift+Z Control+Y"])
        # Before "Start": on, but nothing to grab, and the page says why.
        self.click("EditPoints")
        self.assertTrue(self.js("return document.getElementById('EditPoints').checked"))
        self.assertEqual(self.js("const p = document.getElementById('EditNotYet');"
                                 "return p.hidden ? null : p.textContent"),
                         "Press Start first: the points can be grabbed once both patches are drawn.")
        self.assertEqual(self.marks(), [])
        self.drag((20, 10))
        self.assertEqual(self.pixels(), WHITE)
        # E on the picture turns it off and on.
        self.focus("Image")
        self.keys("e")
        self.assertFalse(self.js("return document.getElementById('EditPoints').checked"))
        self.assertTrue(self.js("return document.getElementById('EditNotYet').hidden"))
        self.keys("e")
        self.click("Start_Button")
        self.assertTrue(self.js("return document.getElementById('EditNotYet').hidden"))
        # The picture stays the render tool's; the marks lie over it, one
        # on each point drawn: every data point a hollow square of 9 pixels
        # in its net's colour, the join's four points hollow circles.
        self.assert_picture(*OPENING)
        picture = self.pixels()
        marks = self.marks()
        self.assertEqual(len(marks), 28)
        self.assertEqual([m[3] for m in marks], [0] * 24 + [1] * 4)
        self.assertEqual({m[2] for m in marks[:16]}, {0xC80000})
        self.assertEqual({m[2] for m in marks[16:]}, {0x0000C8})
        for number, (x, y, colour, kind) in enumerate(marks):
            with self.subTest(mark=number):
                i, j = int(x), int(y)
                self.assertNotEqual(picture[4 * (j * WIDTH + i):4 * (j * WIDTH + i) + 3], b"\xff\xff\xff")
                rgb = [colour >> 16, colour >> 8 & 255, colour & 255]
                for edge in (self.overlay_pixel(i - 4, j), self.overlay_pixel(i + 4, j)):
                    if kind:  # a circle's edge is smoothed
                        self.assertLessEqual(max(abs(a - b) for a, b in zip(edge, rgb)), 2, edge)
                        self.assertGreater(edge[3], 128)
                    else:
                        self.assertEqual(edge, rgb + [255])
                self.assertEqual(self.overlay_pixel(i, j)[3], 0, "hollow")
                self.assertEqual(self.overlay_pixel(i - 4, j - 4)[3], 0 if kind else 255)
        self.assertEqual(self.data(), default)
        # Off: no marks, and the picture as it was.
        self.click("EditPoints")
        self.assertEqual(self.marks(), [])
        self.assertEqual(self.js("""const c = document.getElementById('Marks');
                                    return c.getContext('2d').getImageData(0, 0, c.width, c.height).data
                                      .some((v) => v !== 0);"""), False)
        self.assertEqual(self.pixels(), picture)

    def test_a_dragged_point_moves_and_the_data_follow(self):
        self.open()
        (default, _), printed = self.data(), self.text("PatchText")
        self.click("Start_Button")
        self.click("EditPoints")
        # A data point: it follows the pointer, is selected, and nothing else moves.
        x, y, _, _ = self.marks()[5]
        self.grab((x, y), (x + 24, y - 16))
        points, k = self.data()
        self.assertEqual(k, "1")
        self.assertEqual([n for n in range(24) if points[n] != default[n]], [5])
        self.assert_data_drawn()
        moved = self.marks()[5]
        self.assertAlmostEqual(moved[0], x + 24, delta=1.5)
        self.assertAlmostEqual(moved[1], y - 16, delta=1.5)
        self.assertEqual(moved[3], 2, "selected")
        # A press and release without a motion selects the point grabbed,
        # filled at once.
        x, y, _, _ = self.marks()[3]
        self.pointer(("down", *self.at_picture(x, y), "left"), ("up", "left"))
        self.assertEqual(self.overlay_pixel(int(x), int(y))[3], 255)
        self.assertEqual(self.overlay_pixel(int(moved[0]), int(moved[1]))[3], 0)
        self.assertEqual(self.angles(), ("20", "30"))
        after_free = self.text("PatchText")
        # A point the join sets: the first patch's row-2 point it comes from
        # moves instead.
        x, y, _, _ = self.marks()[25]
        self.grab((x, y), (x - 10, y + 12))
        points, _ = self.data()
        self.assertEqual([n for n in range(24) if points[n] != default[n]], [5, 9])
        self.assert_data_drawn()
        self.assertAlmostEqual(self.marks()[25][0], x - 10, delta=1.5)
        # Escape before letting go puts the point back.
        before = self.text("PatchText")
        x, y, _, _ = self.marks()[17]
        self.grab((x, y), (x + 30, y + 30), escape=True)
        self.assertEqual(self.text("PatchText"), before)
        self.assert_data_drawn()
        # With Shift held the point moves up and down only.
        x, y, _, _ = self.marks()[18]
        self.synthetic_drag((x, y), -20, shift=True)
        points, _ = self.data()
        self.assertEqual(points[18][:2], default[18][:2])
        self.assertGreater(float(points[18][2]), float(default[18][2]))
        self.assert_data_drawn()
        self.click("UndoEdit")
        self.assertEqual(self.text("PatchText"), before)
        self.focus("Image")
        # Each move undoes and redoes as one: Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y.
        self.assertEqual(self.focused(), "Image")
        self.keys("+Control", "z", "-Control")
        self.assertEqual(self.text("PatchText"), after_free)
        self.assert_data_drawn()
        self.keys("+Control", "z", "-Control")
        self.assertEqual(self.text("PatchText"), printed)
        self.assert_picture(*OPENING)
        self.keys("+Control", "+Shift", "z", "-Shift", "-Control")
        self.assertEqual(self.text("PatchText"), after_free)
        self.keys("+Control", "y", "-Control")
        self.assertEqual(self.text("PatchText"), before)
        self.assert_data_drawn()
        # The program's own points, itself a change to undo.
        self.click("OwnPoints")
        self.assertEqual(self.text("PatchText"), printed)
        self.assert_picture(*OPENING)
        self.click("UndoEdit")
        self.assertEqual(self.text("PatchText"), before)

    def test_keys_pick_and_move_the_point_and_say_where_it_is(self):
        self.open()
        self.click("Start_Button")
        default, _ = self.data()
        self.focus("Image")
        # Out of edit mode N does nothing and the arrows turn the view.
        self.keys("n", "ArrowRight")
        self.assertEqual(self.said(), "")
        self.assertEqual(self.angles(), ("25", "30"))
        self.keys("ArrowLeft", "e", "n", "n", "n", "+Shift", "n", "-Shift")
        self.assertEqual(self.said(), "point 2 (patch 1, row 0, column 1): " + " ".join(default[1]))
        self.assertEqual(self.js("return document.getElementById('PointSaid').getAttribute('aria-live')"),
                         "polite")
        self.assertEqual([m[3] for m in self.marks()].index(2), 1)
        # A key the panel used goes no further (no scrolling, no browser
        # shortcut); one it did not use goes on.
        key = """const e = new KeyboardEvent('keydown', { key: arguments[0], bubbles: true, cancelable: true });
                 document.getElementById('Image').dispatchEvent(e); return e.defaultPrevented;"""
        self.assertEqual([self.js(key, name) for name in ("PageDown", "PageUp", "x")], [True, True, False])
        # The selected point's square is filled, the others stay hollow.
        for number in (0, 1):
            x, y, _, _ = self.marks()[number]
            self.assertEqual(self.overlay_pixel(int(x), int(y))[3], 255 if number == 1 else 0, number)
        # Each key moves the selected point, says where it is now, and the
        # text and the picture follow; the view stays.
        for keys, changes in ((["ArrowRight"], "x"), (["+Shift", "ArrowDown", "-Shift"], "y"),
                              (["PageUp"], "z"), (["PageDown"], "z")):
            with self.subTest(keys=keys):
                before, _ = self.data()
                self.keys(*keys)
                points, _ = self.data()
                self.assertEqual([n for n in range(24) if points[n] != before[n]], [1])
                self.assertEqual(self.said(), "point 2 (patch 1, row 0, column 1): " + " ".join(points[1]))
                if changes == "z":
                    self.assertEqual(points[1][:2], before[1][:2])
                self.assert_data_drawn()
        self.assertEqual(self.angles(), ("20", "30"))
        # Ctrl+Z outside the picture, outside a text box, undoes too; in the
        # patch text it is the text's own.
        moved = self.text("PatchText")
        self.focus("Start_Button")
        self.keys("+Control", "z", "-Control")
        self.assertNotEqual(self.text("PatchText"), moved)
        self.assert_data_drawn()
        undone = self.text("PatchText")
        self.click("PatchText")
        self.keys("+Control", "+Shift", "z", "-Shift", "-Control")
        self.assertEqual(self.text("PatchText"), undone)
        self.focus("Image")
        self.keys("+Control", "+Shift", "z", "-Shift", "-Control")
        self.assertEqual(self.text("PatchText"), moved)

    def test_undoing_a_change_of_k_moves_the_slider_back(self):
        self.open()
        self.click("Start_Button")
        self.focus("JoinSlider")
        self.keys("ArrowLeft")
        self.assertEqual(self.slider(), "0.99")
        self.focus("Start_Button")
        self.keys("+Control", "z", "-Control")
        self.assertEqual(self.slider(), "1")
        self.assertEqual(self.js("return document.getElementById('JoinValue').textContent"), "1")
        self.assertEqual(self.data()[1], "1")
        self.assert_picture(*OPENING)

    def test_a_finger_grabs_a_point_from_farther_than_the_mouse(self):
        self.open()
        self.click("Start_Button")
        self.click("EditPoints")
        x, y, _, _ = self.marks()[6]
        # 14 pixels left of the mark: beyond the mouse's reach, within a
        # finger's. The mouse turns the view.
        self.grab((x - 14, y), (x - 14, y + 20))
        self.assertEqual(self.angles(), ("20", "40"))
        self.assertEqual(self.marks()[6][3], 0)
        self.set_angles("20", "30")
        before = self.data()
        x, y, _, _ = self.marks()[6]
        if "touch" in self.client.can:
            (cx, cy) = self.js("""const r = document.getElementById('Image').getBoundingClientRect();
                                  return [r.left, r.top];""")
            self.client.touch([(cx + x - 14, cy + y)] + [(cx + x - 14, cy + y + d) for d in range(4, 24, 4)])
            self.settle()
        else:
            self.synthetic_drag((x - 14, y), 20, touch=True)
        self.assertEqual(self.angles(), ("20", "30"))
        points, _ = self.data()
        self.assertEqual([n for n in range(24) if points[n] != before[0][n]], [6])
        self.assert_data_drawn()

    def press_key(self, key, shift=False):
        """A keydown on the picture as the engine sends it for KEY: with
        Caps Lock on a letter comes as a capital without Shift, and as a
        small one with it, which no driver sends everywhere."""
        self.js("""document.getElementById('Image').dispatchEvent(new KeyboardEvent('keydown',
                     { key: arguments[0], shiftKey: arguments[1], bubbles: true, cancelable: true }));""",
                key, shift)

    def undo_redo(self):
        """Whether the Undo and the Redo button can be pressed."""
        return tuple(self.js("return ['UndoEdit', 'RedoEdit'].map((id) => !document.getElementById(id).disabled)"))

    def test_events_while_a_point_is_held_end_its_move_first(self):
        for event, after in HELD_EVENTS:
            with self.subTest(event=event):
                self.open("#join=0.5")
                before = self.text("PatchText")
                self.click("EditPoints")
                x, y, _, _ = self.marks()[9]
                ax, ay = self.at_picture(x, y)
                self.pointer(("down", ax, ay, "left"), ("move", ax + 15, ay + 5), ("move", ax + 30, ay + 10))
                moved = self.text("PatchText")
                self.assertNotEqual(moved, before)
                # The move held can be undone already.
                self.assertEqual(self.undo_redo(), (True, False))
                if event == "a link":
                    self.js("location.hash = 'join=0.7'")
                    self.wait_for("return document.getElementById('JoinValue').textContent === '0.7'")
                    self.assertEqual(self.text("PatchText"), self.printed("--join", "0.7"))
                elif event == "E":
                    self.keys("e")
                    self.assertFalse(self.js("return document.getElementById('EditPoints').checked"))
                    self.assertEqual(self.marks(), [])
                elif event == "Ctrl+Z":
                    self.keys("+Control", "z", "-Control")
                else:
                    self.focus("Start_Button")
                    self.keys("Enter")
                history = [before, moved] + ([self.text("PatchText")] if after == "brought" else [])
                now = {"before": 0, "moved": 1, "brought": 2}[after]
                self.assertEqual(self.text("PatchText"), history[now])
                # The rest of the gesture moves nothing.
                self.pointer(("move", ax + 60, ay + 40), ("up", "left"))
                self.assertEqual(self.text("PatchText"), history[now])
                self.assertEqual(self.angles(), ("20", "30"))
                self.assert_data_drawn()
                # Every step is there, the move's its own.
                for i in range(now, 0, -1):
                    self.click("UndoEdit")
                    self.assertEqual(self.text("PatchText"), history[i - 1], f"undone to {i - 1}")
                for i in range(1, len(history)):
                    self.click("RedoEdit")
                    self.assertEqual(self.text("PatchText"), history[i], f"redone to {i}")
                self.assertEqual(self.undo_redo(), (True, False))

    def test_the_arrows_move_the_last_point_their_way(self):
        self.open()
        self.click("Start_Button")
        default, _ = self.data()
        self.focus("Image")
        self.keys("e", "+Shift", "n", "-Shift")
        self.assertTrue(self.said().startswith("point 24 (patch 2, row 3, column 3): "), self.said())
        for keys, dx, dy in POINT_KEYS:
            with self.subTest(keys=keys):
                x, y, _, kind = self.marks()[23]
                self.assertEqual(kind, 2, "selected")
                self.keys(*keys)
                moved = self.marks()[23]
                self.assertLess(abs(moved[0] - x - dx), 1, moved)
                self.assertLess(abs(moved[1] - y - dy), 1, moved)
        # Page Up raises it along z, Page Down lowers it.
        z = float(self.data()[0][23][2])
        self.keys("PageUp")
        self.assertGreater(float(self.data()[0][23][2]), z)
        self.keys("+Shift", "PageDown", "-Shift")
        self.assertLess(float(self.data()[0][23][2]), z)
        points, _ = self.data()
        self.assertEqual([n for n in range(24) if points[n] != default[n]], [23])
        self.assertEqual(self.angles(), ("20", "30"))
        self.assert_data_drawn()
        # Its mark dragged, it lands under the pointer.
        x, y, _, _ = self.marks()[23]
        self.grab((x, y), (x - 20, y + 14))
        self.assertAlmostEqual(self.marks()[23][0], x - 20, delta=1.5)
        self.assertAlmostEqual(self.marks()[23][1], y + 14, delta=1.5)
        self.assert_data_drawn()

    def test_data_differing_only_in_the_last_point_are_taken(self):
        printed = self.printed()
        lines = printed.splitlines()
        last = max(i for i, line in enumerate(lines) if line.strip() and not line.startswith(("#", "join")))
        x, y, z = lines[last].split()[:3]
        lines[last] = f"{x} {y} {float(z) + 7:g}"
        changed = "\n".join(lines) + "\n"
        path = self.patch_path("last.txt", changed)
        points = [line.split()[:3] for line in lines
                  if line.strip() and not line.startswith(("#", "join"))]
        for way in ("applied text", "link"):
            with self.subTest(way=way):
                self.open()
                self.click("Start_Button")
                if way == "link":
                    self.js("location.hash = arguments[0]", "patches=" + "_".join(sum(points, [])))
                    self.wait_for("return document.getElementById('PatchText').value !== arguments[0]", printed)
                else:
                    self.paste_patches(changed)
                self.assertEqual(self.data()[0][23], points[23])
                self.assert_picture(*OPENING, options=("--patches", path))
                self.assertEqual(self.undo_redo(), (True, False))
                self.click("UndoEdit")
                self.assertEqual(self.text("PatchText"), printed)
                self.assert_picture(*OPENING)

    def test_undo_and_redo_can_be_pressed_exactly_when_there_is_a_step(self):
        self.open()
        self.assertEqual(self.undo_redo(), (False, False))
        self.click("Start_Button")
        self.click("EditPoints")
        self.assertEqual(self.undo_redo(), (False, False))

        def drag():
            x, y, _, _ = self.marks()[5]
            self.grab((x, y), (x + 20, y - 10))

        def key_move():
            self.focus("Image")
            self.keys("ArrowRight")

        def k():
            self.focus("JoinSlider")
            self.keys("ArrowLeft")

        def link():
            self.js("location.hash = 'join=0.6'")
            self.wait_for("return document.getElementById('JoinValue').textContent === '0.6'")

        # Each change from nothing to undo: one step, and redo is gone.
        for name, change in (("a drag", drag), ("a key move", key_move), ("K", k),
                             ("Apply", lambda: self.paste_patches(patch_file(3, 0.8))), ("a link", link)):
            with self.subTest(change=name):
                change()
                self.assertEqual(self.undo_redo(), (True, False))
                self.focus("Start_Button")
                self.keys("+Control", "z", "-Control")
                self.assertEqual(self.undo_redo(), (False, True))
                self.click("RedoEdit")
                self.assertEqual(self.undo_redo(), (True, False))
                self.click("UndoEdit")
                self.assertEqual(self.undo_redo(), (False, True))
        # The program's own points, after the link's data redone.
        self.focus("Image")
        self.keys("+Control", "y", "-Control")
        self.click("OwnPoints")
        self.assertEqual(self.undo_redo(), (True, False))
        self.click("UndoEdit")
        self.assertEqual(self.undo_redo(), (True, True))
        self.click("UndoEdit")
        self.assertEqual(self.undo_redo(), (False, True))

    def test_the_live_region_keeps_what_it_said_until_the_next_point(self):
        self.open()
        self.click("Start_Button")
        self.focus("Image")
        self.keys("e", "n")
        said = self.said()
        self.assertTrue(said.startswith("point 1 (patch 1, row 0, column 0): "), said)
        steps = [
            ("an angle stepped", lambda: (self.focus("SpinEditAlfa"), self.keys("ArrowUp"))),
            ("a bound typed", lambda: self.paste("EditX1", "-250")),
            ("Start", lambda: self.click("Start_Button")),
            ("K", lambda: (self.focus("JoinSlider"), self.keys("ArrowLeft"))),
            ("the view turned by a key", lambda: (self.focus("Image"), self.keys("e", "ArrowLeft", "e"))),
            ("a link", lambda: self.js("location.hash = 'beta=40'")),
        ]
        for name, step in steps:
            with self.subTest(step=name):
                step()
                self.settle()
                self.assertEqual(self.said(), said)
        self.focus("Image")
        self.keys("n")
        self.assertTrue(self.said().startswith("point 2 (patch 1, row 0, column 1): "), self.said())

    def test_letter_keys_work_with_caps_lock_and_shift(self):
        self.open()
        self.click("Start_Button")
        self.focus("Image")
        # Caps Lock: E, N as capitals without Shift; Shift+N as a small n with it.
        self.press_key("E")
        self.assertTrue(self.js("return document.getElementById('EditPoints').checked"))
        self.press_key("N")
        self.assertTrue(self.said().startswith("point 1 "), self.said())
        self.press_key("n", shift=True)
        self.assertTrue(self.said().startswith("point 24 "), self.said())
        self.press_key("E")
        self.assertFalse(self.js("return document.getElementById('EditPoints').checked"))
        # F with Shift, and with Caps Lock (a script's key, which a browser
        # does not let take the whole screen: the window is filled instead).
        self.keys("+Shift", "f", "-Shift")
        self.wait_for("return QuiltmereScale.fullScreen")
        self.keys("+Shift", "f", "-Shift")
        self.wait_for("return !QuiltmereScale.fullScreen")
        for key, shift in (("F", False), ("f", True)):
            with self.subTest(key=key, shift=shift):
                self.press_key(key, shift)
                self.wait_for("return QuiltmereScale.fullScreen")
                self.press_key(key, shift)
                self.wait_for("return !QuiltmereScale.fullScreen")

    # -- the Patches section -------------------------------------------------

    def patch_path(self, name, text, newline="\n"):
        """Writes TEXT to a file NAME of its own for the render tool and the
        file picker."""
        folder = os.path.join(self.tmp, f"patches-{len(os.listdir(self.tmp))}")
        os.makedirs(folder)
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8", newline=newline) as f:
            f.write(text)
        return path

    def printed(self, *options):
        """The patch file quiltmere-render prints for the data OPTIONS name."""
        done = subprocess.run([RENDER, *options, "--print-patches"], capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def paste_patches(self, text):
        """Puts TEXT into the patch text as pasting it does (one input
        event: typing two thousand characters key by key proves nothing
        more) and presses "Apply"."""
        self.js("const e = document.getElementById('PatchText'); e.value = arguments[0];"
                "e.dispatchEvent(new Event('input', { bubbles: true }));", text)
        self.click("ApplyPatches")

    def type_patches(self, text):
        """Types TEXT over the patch text, key by key, and presses "Apply"."""
        self.click("PatchText")
        self.js("document.getElementById('PatchText').select()")
        keys = []
        for line in text.split("\n"):
            keys += [line, "Enter"] if line else ["Enter"]
        self.keys(*keys[:-1])
        self.click("ApplyPatches")

    def patch_message(self):
        return self.js("return document.getElementById('PatchMessage').textContent")

    def slider(self):
        return self.text("JoinSlider")

    def assert_slider_draws(self, path):
        """The picture, the K shown and, while not edited, the patch text
        are those of the data at PATH with the slider's K."""
        k = self.slider()
        self.assertEqual(self.js("return document.getElementById('JoinValue').textContent"), k)
        self.assert_picture(*OPENING, options=("--patches", path, "--join", k))
        return k

    def test_the_patch_text_starts_as_the_printed_data_set(self):
        self.open()
        self.assertEqual(self.text("PatchText"), self.printed())
        self.assertEqual(self.slider(), "1")
        self.assertEqual(self.patch_message(), "")

    def test_applied_text_and_the_slider_draw_what_the_render_tool_draws(self):
        self.open()
        data = patch_file(3, 0.8)
        path = self.patch_path("mine.txt", data)
        # Before the first "Start" applied data only become the data set,
        # which "Start" draws; from then on applying draws at once.
        self.paste_patches(data)
        self.assertEqual(self.patch_message(), "")
        self.assertEqual(self.slider(), "0.8")
        self.assertEqual(self.pixels(), WHITE)
        self.click("Start_Button")
        self.assert_picture(*OPENING, options=("--patches", path))
        other = patch_file(7, 1.3)
        self.paste_patches(other)
        self.assert_picture(*OPENING, options=("--patches", self.patch_path("other.txt", other)))
        self.paste_patches(data)
        self.assert_picture(*OPENING, options=("--patches", path))
        self.assertEqual(self.text("PatchText"), self.printed("--patches", path))

        # Drags on the slider: the picture follows the thumb before the
        # button is let go, down to 0 (a crease) and up to 2; the text
        # follows K. (Each drag is pressed and moved in one go of the
        # driver's actions: chromium-driver's next actions move the mouse
        # but no longer drag a slider's thumb.)
        for end, expected in ((-20, None), (-100, "0"), (100, "2")):
            with self.subTest(drag=end):
                moves = [("move", x, 0) for x in range(0, end, 5 if end > 0 else -5)] + [("move", end, 0)]
                self.pointer(("down", 0, 0, "left"), *moves, target="JoinSlider")
                k = self.assert_slider_draws(path)
                self.pointer(("up", "left"), target="JoinSlider")
                if expected is None:
                    self.assertTrue(0 < float(k) < 0.95, k)
                else:
                    self.assertEqual(k, expected)
                self.assertEqual(self.slider(), k)
                self.assertEqual(self.text("PatchText"), self.printed("--patches", path, "--join", k))
        # The keys on the focused slider step it by 0.01.
        self.assertEqual(self.focused(), "JoinSlider")
        self.keys("ArrowLeft")
        self.assertEqual(self.assert_slider_draws(path), "1.99")

        # Edits not yet applied stay in the text while K moves.
        self.click("PatchText")
        self.js("const e = document.getElementById('PatchText');"
                "e.setSelectionRange(e.value.length, e.value.length);")
        self.keys("# mine")
        edited = self.text("PatchText")
        self.assertTrue(edited.endswith("\n# mine"), edited[-40:])
        self.client.click("#JoinSlider")
        self.keys("ArrowLeft")
        k = self.assert_slider_draws(path)
        self.assertEqual(self.text("PatchText"), edited)

        # "Start" draws from the data in use.
        self.click("Start_Button")
        self.assert_picture(*OPENING, options=("--patches", path, "--join", k))

    def test_bad_patch_data_is_named_and_the_data_stays(self):
        good = patch_file(4, 1.2)
        good_path = self.patch_path("good.txt", good)
        for how, data, message in BAD_PATCHES:
            with self.subTest(how=how, message=message):
                self.open()
                self.paste_patches(good)
                shown = self.digest()
                if how == "text":
                    self.type_patches(data)
                    kept_text = data
                else:
                    self.client.set_file("#PatchFile", self.patch_path(*data))
                    self.wait_for("return document.getElementById('PatchMessage').textContent !== ''")
                    kept_text = self.printed("--patches", good_path)
                self.assertEqual(self.patch_message(), message)
                self.assertEqual(self.js("return document.getElementById('PatchMessage').getAttribute('role')"),
                                 "alert")
                self.assertEqual(self.digest(), shown)
                self.assertEqual(self.text("PatchText"), kept_text)
                self.assertEqual(self.slider(), "1.2")
                self.assertIsNone(self.fault_text())
                # "Start" still draws the data that read.
                self.click("Start_Button")
                self.assert_picture(*OPENING, options=("--patches", good_path))

    def test_good_data_after_bad_clears_the_message(self):
        # Bad, then good, by each road, after "Start": the message goes and
        # the good data draw at once.
        bad_text = BAD_PATCHES[0][1]
        for bad_by, good_by in (("text", "text"), ("file", "text"), ("text", "file"), ("link", "text"),
                                ("link", "file")):
            with self.subTest(bad=bad_by, good=good_by):
                self.open("#join=abc" if bad_by == "link" else "")
                self.click("Start_Button")
                if bad_by == "text":
                    self.paste_patches(bad_text)
                elif bad_by == "file":
                    self.client.set_file("#PatchFile", self.patch_path("bad.txt", bad_text))
                self.wait_for("return document.getElementById('PatchMessage').textContent !== ''")
                good = patch_file(9, 0.7)
                path = self.patch_path("good.txt", good)
                if good_by == "text":
                    self.paste_patches(good)
                else:
                    self.client.set_file("#PatchFile", path)
                self.wait_for("return document.getElementById('JoinSlider').value === '0.7'")
                self.assertEqual(self.js("return document.getElementById('JoinValue').textContent"), "0.7")
                self.assertEqual(self.patch_message(), "")
                self.assert_picture(*OPENING, options=("--patches", path))

    def test_a_loaded_file_draws_and_downloads_as_the_render_tool_prints_it(self):
        # A file as an editor on another system may save it: a byte-order
        # mark and CRLF line ends. After "Start" it is drawn at once.
        self.open()
        self.click("Start_Button")
        # A click on "Load file" reaches the input and would open its
        # picker (kept shut here), and one on "Download" reaches no picker.
        self.js("""window.picked = 0;
                   document.getElementById('PatchFile').addEventListener('click', (e) => {
                     picked += 1; e.preventDefault(); });""")
        self.client.click("#Patches .file")
        self.assertEqual(self.js("return picked"), 1)
        path = self.patch_path("loaded.txt", "\ufeff" + patch_file(5, 0.25), newline="\r\n")
        self.client.set_file("#PatchFile", path)
        self.wait_for("return document.getElementById('JoinSlider').value === '0.25'")
        self.assertEqual(self.patch_message(), "")
        self.assert_picture(*OPENING, options=("--patches", path))
        printed = self.printed("--patches", path).encode("utf-8")
        self.assertEqual(self.handed_over("SavePatches"), ("quiltmere-patches.txt", printed))
        self.assertEqual(self.js("return picked"), 1)
        # Choosing the same file again reads it again.
        self.js("document.getElementById('JoinSlider').focus()")
        self.keys("ArrowRight")
        self.assertEqual(self.slider(), "0.26")
        self.client.set_file("#PatchFile", path)
        self.wait_for("return document.getElementById('JoinSlider').value === '0.25'")
        self.assert_picture(*OPENING, options=("--patches", path))
        if "download" in self.client.can:
            saved = os.path.join(self.downloads, "quiltmere-patches.txt")
            if os.path.exists(saved):
                os.remove(saved)
            self.click("SavePatches")
            self.assertEqual(pathlib.Path(self.wait_for_download("quiltmere-patches.txt")).read_bytes(),
                             printed)

    def test_a_link_carries_the_patch_data_and_k(self):
        self.open()
        # The described data add nothing to the link; K alone adds only K.
        self.click("CopyLink")
        self.assertEqual(self.text("ViewLink"), self.url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300")
        self.js("const s = document.getElementById('JoinSlider'); s.value = '0.4';"
                "s.dispatchEvent(new Event('input', { bubbles: true }));")
        self.click("CopyLink")
        self.assertEqual(self.text("ViewLink"),
                         self.url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300&join=0.4")
        # Other data: the link opens the same data, K and picture.
        data = patch_file(6, 1.9)
        path = self.patch_path("linked.txt", data)
        self.paste_patches(data)
        self.click("CopyLink")
        link = self.text("ViewLink")
        self.assertTrue(link.startswith(self.url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300&"), link)
        self.assertIn("&patches=", link)
        self.open(link[len(self.url):])
        self.assert_picture(*OPENING, options=("--patches", path))
        self.assertEqual(self.text("PatchText"), self.printed("--patches", path))
        self.assertEqual(self.slider(), "1.9")
        self.assertEqual(self.js("return document.getElementById('JoinValue').textContent"), "1.9")
        # Other data at K = 1: the link gives no K, and opens the same with
        # join=1 or with the data alone.
        data = patch_file(10, 1)
        path = self.patch_path("one.txt", data)
        self.open()
        self.paste_patches(data)
        self.click("CopyLink")
        link = self.text("ViewLink")
        self.assertNotIn("join=", link)
        points = re.search(r"&patches=([^&]*)$", link).group(1)
        for fragment in (link[len(self.url):], link[len(self.url):] + "&join=1", "#patches=" + points,
                         "#join=1&patches=" + points):
            with self.subTest(fragment=fragment[:40]):
                self.open(fragment)
                self.assertEqual(self.patch_message(), "")
                self.assert_picture(*OPENING, options=("--patches", path))
                self.assertEqual(self.text("PatchText"), self.printed("--patches", path))
                self.assertEqual(self.slider(), "1")
        # A link whose data do not read leaves the text being edited as it is.
        self.paste("PatchText", data + "# mine\n")
        self.js("location.hash = 'join=abc'")
        self.wait_for("return document.getElementById('PatchMessage').textContent !== ''")
        self.assertEqual(self.text("PatchText"), data + "# mine\n")
        # A link whose data do not read draws nothing and says why.
        self.open("#alfa=20&join=abc")
        self.assertEqual(self.patch_message(), "link:1:6: 'abc' is not a number (an optional sign, "
                         "digits with an optional fraction and an optional exponent, such as "
                         "-12.5 or 3e-4)")
        self.assertEqual(self.pixels(), WHITE)
        self.assertEqual(self.text("PatchText"), self.printed())

    def test_a_bad_link_opens_the_page_as_it_starts(self):
        for fragment, message in BAD_LINKS:
            with self.subTest(link=fragment[:40]):
                self.open(fragment)
                self.assertEqual(self.patch_message(), message)
                self.assertEqual(self.texts(), list(OPENING))
                self.assertEqual(self.pixels(), WHITE)
                self.assertIsNone(self.fault_text())
                self.assertEqual(self.text("PatchText"), self.printed())
        # An over-long link arriving while the page is open changes nothing.
        self.open("#alfa=35")
        shown = self.digest()
        self.js("location.hash = 'alfa=' + '7'.repeat(1 << 16)")
        self.wait_for("return document.getElementById('PatchMessage').textContent !== ''")
        self.assertEqual(self.patch_message(), "link: longer than 65536 bytes")
        self.assertEqual(self.texts(), ["35"] + list(OPENING[1:]))
        self.assertEqual(self.digest(), shown)
        self.assertIsNone(self.fault_text())

    # -- texts of any length ----------------------------------------------

    def long_text(self, short, road):
        """SHORT made as long as ROAD carries with leading zeros after its
        sign: it reads as SHORT, and as something else when cut anywhere."""
        sign = "-" if short.startswith("-") else ""
        return sign + "0" * (longest(road) - len(short)) + short[len(sign):]

    def assert_running(self):
        self.assertIsNone(self.js("return Quiltmere.stopped || null"))
        self.assertTrue(self.js("return !document.getElementById('App').hidden"))

    def test_texts_handed_to_the_engine_are_given_back(self):
        # Long texts pasted over and over: the engine's memory stays as it
        # was once it held them.
        self.open()
        paste = """const e = document.getElementById('EditX1'), long = '-' + '0'.repeat(1500000);
                   for (let i = 0; i < arguments[0]; ++i) {
                     e.value = long + (i % 2 ? '300' : '250');
                     e.dispatchEvent(new Event('input', { bubbles: true }));
                   }
                   return Quiltmere.engineMemory();"""
        held = self.js(paste, 4)
        self.assertLessEqual(self.js(paste, 40), held + (8 << 20))
        self.assert_running()

    def test_texts_of_any_length_reach_the_engine(self):
        view = ("35", "20", "-250", "250", "-250")
        ids = ("SpinEditAlfa", "SpinEditBeta", "EditX1", "EditX2", "EditY1")
        # Pasted into each edit, one after the other, the world window's
        # left by Tab: each is kept as pasted, an angle redraws at once.
        self.open()
        self.click("Start_Button")
        long = [self.long_text(text, "edit") for text in view]
        for element_id, text, short in zip(ids, long, view):
            with self.subTest(edit=element_id):
                self.focus(element_id)
                self.paste(element_id, text)
                self.keys("Tab")
                self.assert_running()
                self.assertEqual(self.text(element_id), text)
                self.assertIsNone(self.fault_text())
        self.assert_picture("35", "20", "-300", "300", "-300")
        self.assertEqual(self.text("EditY2"), "255.00")
        self.click("Start_Button")
        self.assert_picture(*view)
        # The angle's arrow key steps from the long text.
        self.click("SpinEditBeta")
        self.keys("ArrowUp")
        self.assertEqual(self.text("SpinEditBeta"), "25")
        self.assert_picture("35", "25", "-250", "250", "-250")
        # The link to the view carries the long texts whole.
        self.click("CopyLink")
        # (The link's field is an edit too: in WebKit it shows the link's start.)
        link = self.url + f"#alfa={long[0]}&beta=25&x1={long[2]}&x2={long[3]}&y1={long[4]}"
        self.assertEqual(self.text("ViewLink"), link[:LONGEST["edit"].get(ENGINE)])
        self.assert_running()

        # A link's values, opening the page and changing its fragment: a
        # link longer than the most a link holds opens the page as it
        # starts, or changes nothing, and says why; the engine runs on.
        for how in ("opening", "changing"):
            with self.subTest(link=how):
                texts = [self.long_text(text, "link") if i == 2 else text for i, text in enumerate(view)]
                fragment = "#" + "&".join(f"{k}={v}" for k, v in zip(("alfa", "beta", "x1", "x2", "y1"), texts))
                self.open()
                if how == "opening":
                    self.open(fragment)
                else:
                    self.js("location.hash = arguments[0]", fragment)
                self.wait_for("return document.getElementById('PatchMessage').textContent !== ''")
                self.assert_running()
                self.assertEqual(self.patch_message(), "link: longer than 65536 bytes")
                self.assertEqual(self.texts(), list(OPENING))
                self.assertEqual(self.pixels(), WHITE)
                self.assertIsNone(self.fault_text())

        # The patch text and a loaded file: read up to the limit, and refused.
        self.open()
        shown = self.digest()
        limit = ("the file is longer than 1048576 bytes (1 MB), the most a patch file may hold")
        self.js("const e = document.getElementById('PatchText'); e.value = '#'.repeat(arguments[0]);"
                "e.dispatchEvent(new Event('input', { bubbles: true }));", 1_500_000)
        self.click("ApplyPatches")
        self.assertEqual(self.patch_message(), "text:1:1048577: " + limit)
        self.assert_running()
        path = self.patch_path("long.txt", "#" * 1_500_000 + "\n")
        self.client.set_file("#PatchFile", path)
        self.wait_for("return document.getElementById('PatchMessage').textContent.startsWith('long.txt')")
        self.assertEqual(self.patch_message(), "long.txt:1:1048577: " + limit)
        self.assert_running()
        self.assertEqual(self.digest(), shown)
        self.click("Start_Button")
        self.assert_picture(*OPENING)

    # -- screens, touch and accessibility ------------------------------------

    def test_the_picture_fits_every_screen_sharp(self):
        self.needs("emulate")
        try:
            for width, height, ratio, whole in SCREENS:
                with self.subTest(screen=(width, height, ratio)):
                    self.client.emulate(width, height, ratio, mobile=True)
                    self.open()
                    self.assert_fits(self.picture_fit(), whole)
            # Turning the phone, zooming (a tablet to 150 %: fewer CSS pixels,
            # more device pixels each) and resizing refit the open page.
            self.client.emulate(390, 844, 3, mobile=True)
            self.open()
            for width, height, ratio, whole in ((844, 390, 3, 3), (768, 1024, 2, 2), (512, 683, 3, 2),
                                                (390, 844, 3, 2), (320, 640, 1, None)):
                with self.subTest(changed_to=(width, height, ratio)):
                    self.client.emulate(width, height, ratio, mobile=True)
                    self.wait_for("return document.documentElement.clientWidth === arguments[0]"
                                  " && devicePixelRatio === arguments[1]", width, ratio)
                    time.sleep(0.1)
                    self.assert_fits(self.picture_fit(), whole)
            # The panel stays the panel: its controls in their places and order.
            self.client.emulate(390, 844, 3, mobile=True)
            self.open("#alfa=35&beta=20&x1=-250&x2=250&y1=-250")
            box = self.js("""const p = document.getElementById('Control_Panel').getBoundingClientRect();
                             const r = document.getElementById('EditX2').getBoundingClientRect();
                             return [r.left - p.left, r.top - p.top, r.width, r.height];""")
            self.assertEqual(box, [239, 33, 39, 21])
            self.assert_picture(*VIEWS[1])
            shot = os.environ.get("QUILTMERE_WEB_SCREENSHOT")
            if shot:
                self.client.screenshot(re.sub(r"\.png$", "", shot) + "-phone.png")
        finally:
            self.client.plain_screen()

    def test_a_narrow_window_shows_the_whole_picture(self):
        # Every engine: a window narrower than the picture.
        try:
            self.client.resize(420, 700)
            self.open()
            fit = self.picture_fit()
            self.assert_fits(fit)
            self.assertTrue(fit["shrunk"], fit)
            self.assertAlmostEqual(fit["width"], fit["page"] - 2 * fit["left"], delta=0.05)
            self.start(*VIEWS[2])
            self.assert_picture(*VIEWS[2])
            self.keys("Tab")
            self.assertEqual(self.focused(), "EditX1")
            self.assertEqual(self.axe(), [])
        finally:
            self.client.resize(clients.WIDTH, clients.HEIGHT)

    # -- the picture as large as the window allows ------------------------

    def shown_scale(self):
        """The scale the page chose, and the canvas's box and the page's
        room in CSS pixels."""
        return self.js("""const c = document.getElementById('Image').getBoundingClientRect();
            const root = document.documentElement;
            return { scale: QuiltmereScale.scale, left: c.left, top: c.top, width: c.width,
                     height: c.height, bottom: c.bottom, right: c.right, ratio: devicePixelRatio,
                     page: root.clientWidth, tall: root.clientHeight,
                     full: QuiltmereScale.fullScreen };""")

    def assert_blocks(self, shown, *view):
        """The screen shows the picture of VIEW with every pixel a block of
        SCALE x SCALE, as quiltmere-render --scale SCALE writes it."""
        scale = shown["scale"]
        _, expected = render(self.renders, *view, options=("--scale", str(scale)))
        shot = os.path.join(self.tmp, "screen.png")
        left, top = round(shown["left"]), round(shown["top"])
        with Image.open(expected) as want:
            want = want.convert("RGB")
        # The engine paints the enlarged canvas on its own time after the
        # call that drew it returned: a screenshot may come before that
        # paint, so a few are taken, a tenth of a second apart.
        for attempt in range(10):
            self.client.screenshot(shot)
            with Image.open(shot) as screen:
                region = screen.convert("RGB").crop(
                    (left, top, left + WIDTH * scale, top + HEIGHT * scale))
            self.assertEqual(region.size, want.size)
            if region.tobytes() == want.tobytes():
                return
            time.sleep(0.1)
        kept = os.path.join(tempfile.gettempdir(), f"quiltmere-blocks-{ENGINE}-{scale}.png")
        region.save(kept)
        self.fail(f"the picture at {scale} is not the render tool's, block for block "
                  f"(the screen's region is in {kept}; shown as {shown})")

    def test_the_picture_takes_the_largest_whole_scale_shown_whole(self):
        # Window sizes with the scale worked out by hand (the panel's column
        # is about 320 CSS pixels wide and 200 tall, the page's margins 16,
        # the picture's frame and caption about 25): beside the panel, or
        # below it in a tall narrow window; a drag turns a degree per two
        # CSS pixels at every scale.
        # 1200 x 1230 has room for 2 across and down, but not beside the panel,
        # and below it not for all of the picture's height.
        sizes = [((1100, 800), 1), ((1200, 1230), 1), ((1600, 1250), 2), ((2300, 1800), 3),
                 ((1100, 1900), 2)]
        try:
            for (width, height), scale in sizes:
                with self.subTest(window=(width, height)):
                    self.client.resize(width, height)
                    self.open()
                    self.wait_for("return QuiltmereScale.scale === arguments[0]", scale, seconds=3)
                    shown = self.shown_scale()
                    self.assertEqual(shown["ratio"], 1)
                    self.assertAlmostEqual(shown["width"], WIDTH * scale, delta=0.02)
                    self.assertAlmostEqual(shown["height"], HEIGHT * scale, delta=0.02)
                    # All of it in the window, nothing scrolling sideways.
                    self.assertLessEqual(shown["right"], shown["page"], shown)
                    self.assertLessEqual(shown["bottom"], shown["tall"], shown)
                    below = (width, height) == (1100, 1900)
                    panel_bottom = self.js("return document.getElementById('Extras')"
                                           ".getBoundingClientRect().bottom")
                    self.assertEqual(shown["top"] > panel_bottom, below, shown)
                    self.start(*VIEWS[1])
                    self.assert_blocks(shown, *VIEWS[1])
                    self.drag((20, 0), (20, 14))
                    self.assertEqual(self.angles(), ("15", "27"))
                    self.assert_blocks(shown, "15", "27", *VIEWS[1][2:])
                    # The pointer's picture pixel, at whole blocks.
                    at = self.js("""const c = document.getElementById('Image').getBoundingClientRect();
                        const s = QuiltmereScale.scale;
                        return [QuiltmereScale.pixelAt(c.left, c.top),
                                QuiltmereScale.pixelAt(c.left + 3 * s - 0.5, c.top + 7 * s + 0.5),
                                QuiltmereScale.pixelAt(c.right - 0.5, c.bottom - 0.5)];""")
                    self.assertEqual(at, [[0, 0], [2, 7], [WIDTH - 1, HEIGHT - 1]])
        finally:
            self.client.resize(clients.WIDTH, clients.HEIGHT)

    def full_screen_shows_alone(self, how):
        """Full screen by HOW ("button" or "key"): the picture alone at the
        largest whole scale the screen holds, centred on whole pixels, on
        the panel's grey; turning works there too."""
        if how == "button":
            self.click("FullScreen")
        else:
            self.click("Image")
            self.keys("f")
        self.wait_for("return QuiltmereScale.fullScreen")
        time.sleep(0.3)  # the engine's own switch to the whole screen
        box = self.js("""const r = document.getElementById('Picture').getBoundingClientRect();
                         return [r.left, r.top, r.width, r.height,
                                 getComputedStyle(document.getElementById('Picture')).backgroundColor];""")
        self.assertEqual(box[:2], [0, 0])
        self.assertEqual(box[4], "rgb(212, 208, 200)")
        scale = max(1, min(int(box[2]) // WIDTH, int(box[3]) // HEIGHT))
        self.wait_for("return QuiltmereScale.scale === arguments[0]", scale, seconds=3)
        shown = self.shown_scale()
        self.assertEqual(shown["left"], (int(box[2]) - WIDTH * scale) // 2, (box, shown))
        self.assertEqual(shown["top"], (int(box[3]) - HEIGHT * scale) // 2, (box, shown))
        self.assertEqual(self.js("return document.getElementById('FullScreen').getAttribute('aria-pressed')"),
                         "true")
        return shown

    def test_full_screen_shows_the_picture_alone_and_goes_back(self):
        self.open()
        self.start(*VIEWS[2])
        before = self.shown_scale()
        shown = self.full_screen_shows_alone("button")
        self.assert_blocks(shown, *VIEWS[2])
        # F with the picture focused goes back; the page is as it was.
        self.keys("f")
        self.wait_for("return !QuiltmereScale.fullScreen")
        self.wait_for("return !document.fullscreenElement && !document.webkitFullscreenElement")
        time.sleep(0.3)
        after = self.shown_scale()
        self.assertEqual((after["scale"], after["left"], after["top"]),
                         (before["scale"], before["left"], before["top"]))
        self.assertEqual(self.focused(), "Image")
        # The key F, a drag there, and the button again.
        self.full_screen_shows_alone("key")
        self.drag((-20, 0))
        self.assertEqual(self.angles(), ("220", "41"))
        self.js("document.getElementById('FullScreen').click()")
        self.wait_for("return !QuiltmereScale.fullScreen")
        shot = os.environ.get("QUILTMERE_WEB_SCREENSHOT")
        if shot and ENGINE == "chromium":
            # The page at full screen on a 1920 x 1080 projector.
            try:
                self.client.cdp("Emulation.setDeviceMetricsOverride", width=1920, height=1080,
                                deviceScaleFactor=1, mobile=False, screenWidth=1920, screenHeight=1080)
                self.open("#alfa=35&beta=20&x1=-250&x2=250&y1=-250")
                self.assertEqual(self.full_screen_shows_alone("button")["scale"], 2)
                self.client.screenshot(re.sub(r"\.png$", "", shot) + "-full-screen.png")
            finally:
                self.client.plain_screen()

    def test_the_marks_lie_over_the_picture_at_every_scale(self):
        boxes = """const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                  return [r.left, r.top, r.width, r.height]; };
                   const m = document.getElementById('Marks');
                   return [box('Image'), box('Marks'), [m.width, m.height]];"""
        try:
            self.client.resize(1600, 1250)
            self.open()
            self.click("Start_Button")
            self.click("EditPoints")
            for how in ("page", "full screen"):
                with self.subTest(how=how):
                    if how == "full screen":
                        self.click("FullScreen")
                        self.wait_for("return QuiltmereScale.fullScreen")
                        time.sleep(0.3)
                    scale = self.shown_scale()["scale"]
                    if how == "page":
                        self.assertEqual(scale, 2)
                    ratio = self.js("return devicePixelRatio")
                    image, marks, size = self.js(boxes)
                    self.assertEqual(marks, image)
                    self.assertEqual(size, [WIDTH * scale, HEIGHT * scale])
                    # A mark keeps its size on the screen: 4 CSS pixels either side.
                    x, y, colour, _ = self.marks()[5]
                    edge = self.overlay_pixel(int(x * scale - 4 * ratio), int(y * scale))
                    self.assertEqual(edge, [colour >> 16, colour >> 8 & 255, colour & 255, 255])
                    self.assertEqual(self.overlay_pixel(int(x * scale - 6 * ratio), int(y * scale))[3], 0)
                    if how == "page":
                        # The reach and the turn are in CSS pixels: 12 of
                        # them left of a mark is beyond the mouse's reach at
                        # any scale, and a drag of 20 turns 10 degrees.
                        printed = self.text("PatchText")
                        self.grab((x - 12 / scale, y), (x + 8 / scale, y))
                        self.assertEqual(self.angles(), ("10", "30"))
                        self.assertEqual(self.text("PatchText"), printed)
                        # 6 of them is within: the point moves.
                        self.set_angles("20", "30")
                        self.grab((x - 6 / scale, y), (x - 6 / scale, y + 10 / scale))
                        self.assertNotEqual(self.text("PatchText"), printed)
                        self.assert_data_drawn()
            self.js("document.getElementById('FullScreen').click()")
            self.wait_for("return !QuiltmereScale.fullScreen")
            if "emulate" in self.client.can:
                # Two device pixels per CSS pixel: a mark takes twice as
                # many, its white rim too.
                self.client.emulate(1100, 800, 2, mobile=False)
                self.open()
                self.click("Start_Button")
                self.click("EditPoints")
                scale = self.shown_scale()["scale"]
                x, y, colour, _ = self.marks()[5]
                self.assertEqual(self.overlay_pixel(int(x * scale - 8), int(y * scale)),
                                 [colour >> 16, colour >> 8 & 255, colour & 255, 255])
                self.assertEqual(self.overlay_pixel(int(x * scale - 10), int(y * scale)), [255] * 4)
                self.assertEqual(self.overlay_pixel(int(x * scale - 11), int(y * scale))[3], 0)
        finally:
            if "emulate" in self.client.can:
                self.client.plain_screen()
            self.client.resize(clients.WIDTH, clients.HEIGHT)

    def mark_art(self, left, top, side, colour):
        """The marks canvas's square of SIDE device pixels at LEFT, TOP as
        rows of text: '#' COLOUR, 'w' white, '.' nothing, '?' anything else."""
        return self.js("""const [left, top, side, colour] = arguments;
            const d = document.getElementById('Marks').getContext('2d').getImageData(left, top, side, side).data;
            const rows = [];
            for (let r = 0; r < side; ++r) {
              let row = "";
              for (let c = 0; c < side; ++c) {
                const i = 4 * (r * side + c), rgb = d[i] << 16 | d[i + 1] << 8 | d[i + 2];
                row += d[i + 3] === 0 ? "." : d[i + 3] !== 255 ? "?" : rgb === colour ? "#" : rgb === 0xFFFFFF ? "w" : "?";
              }
              rows.push(row);
            }
            return rows;""", left, top, side, colour)

    def test_each_kind_of_mark_takes_the_shared_pixels_at_zoom_1_and_2(self):
        # A data point, the selected one and a point the join sets take the
        # pixels the view window's marks take (tests/scenarios/marks.json)
        # around the device pixel that holds their place; checked on marks
        # no other mark comes near.
        with open(MARK_PIXELS, encoding="utf-8") as f:
            shapes = json.load(f)
        try:
            for width, height, zoom in ((clients.WIDTH, clients.HEIGHT, 1), (1600, 1250, 2)):
                with self.subTest(zoom=zoom):
                    self.client.resize(width, height)
                    self.open()
                    self.click("Start_Button")
                    self.click("EditPoints")
                    self.focus("Image")
                    shown = self.shown_scale()
                    self.assertEqual(shown["scale"], zoom)
                    art = shapes[f"{shown['ratio']:g}"]
                    reach = len(art["square"]) // 2
                    across = zoom * shown["ratio"]
                    checked = {}
                    for _ in range(25):  # the 24 data points in turn
                        marks = self.marks()
                        centres = [(math.floor(x * across), math.floor(y * across)) for x, y, _, _ in marks]
                        for (cx, cy), (_, _, colour, kind) in zip(centres, marks):
                            name = "selected" if kind & 2 else "circle" if kind & 1 else "square"
                            near = sum(max(abs(cx - ox), abs(cy - oy)) <= 2 * reach for ox, oy in centres)
                            if name not in checked and near == 1:
                                checked[name] = self.mark_art(cx - reach, cy - reach, 2 * reach + 1, colour)
                        if len(checked) == 3:
                            break
                        self.keys("n")
                    self.assertEqual(checked, {name: art[name] for name in ("square", "selected", "circle")})
        finally:
            self.client.resize(clients.WIDTH, clients.HEIGHT)

    def test_without_the_fullscreen_api_the_picture_fills_the_window(self):
        # As on a phone whose engine has the API for video only: the page
        # fills the window, with no error, and Escape goes back.
        page = pathlib.Path(PAGE).read_text(encoding="utf-8")
        script = ("delete Element.prototype.requestFullscreen; "
                  "delete Element.prototype.webkitRequestFullscreen;")
        lean = os.path.join(self.tmp, "no-fullscreen.html")
        pathlib.Path(lean).write_text(page.replace("<head>", f"<head>\n<script>{script}</script>", 1),
                                      encoding="utf-8")
        self.open(url=pathlib.Path(lean).as_uri())
        self.js("window.errors = []; window.addEventListener('error', (e) => errors.push(e.message));")
        self.start(*VIEWS[2])
        shown = self.full_screen_shows_alone("button")
        self.assertEqual(self.js("const r = document.getElementById('Picture').getBoundingClientRect();"
                                 "return [r.width, r.height]"),
                         self.js("const root = document.documentElement; return [root.clientWidth, root.clientHeight]"))
        self.assert_blocks(shown, *VIEWS[2])
        # Escape while a point is dragged puts the point back and leaves
        # the picture where it is.
        printed = self.text("PatchText")
        self.focus("Image")
        self.keys("e")
        x, y, _, _ = self.marks()[5]
        self.grab((x, y), (x + 20, y + 20), escape=True)
        self.assertTrue(self.js("return QuiltmereScale.fullScreen"))
        self.assertEqual(self.text("PatchText"), printed)
        self.keys("e")
        self.keys("Escape")
        self.wait_for("return !QuiltmereScale.fullScreen")
        self.assertEqual(self.shown_scale()["scale"], 1)
        # A window narrower than the picture: shrunk to its width, whole.
        try:
            self.client.resize(420, 700)
            self.click("FullScreen")
            self.wait_for("return QuiltmereScale.fullScreen")
            shown = self.shown_scale()
            self.assertEqual(shown["scale"], 0)
            self.assertTrue(self.js("return document.getElementById('Image').classList.contains('shrunk')"))
            self.assertEqual(shown["left"], 0)
            self.assertAlmostEqual(shown["width"], shown["page"], delta=0.05)
            self.assertLessEqual(shown["bottom"], shown["tall"])
            self.keys("Escape")
            self.wait_for("return !QuiltmereScale.fullScreen")
        finally:
            self.client.resize(clients.WIDTH, clients.HEIGHT)
        self.assertEqual(self.js("return errors"), [])

    def test_a_finger_turns_the_view_and_scrolls_elsewhere(self):
        self.needs("touch")
        try:
            self.client.emulate(844, 390, 3, mobile=True)   # a phone on its side: the page scrolls
            self.open()
            self.click("Start_Button")
            self.js("window.scrollTo(0, 0)")
            self.assertEqual(self.js("return getComputedStyle(document.getElementById('Image')).touchAction"),
                             "none")
            box = self.js("""const r = document.getElementById('Image').getBoundingClientRect();
                             return [r.left + r.width / 2, Math.max(r.top, 0) + 60];""")
            x, y = box
            self.client.touch([(x, y)] + [(x + d, y) for d in range(2, 22, 2)])
            self.assertEqual(self.angles(), ("10", "30"))
            self.assertEqual(self.js("return window.scrollY"), 0)
            self.assert_picture("10", "30", "-300", "300", "-300")
            # A finger drag up beside the panel scrolls the page.
            self.client.touch([(700, 300)] + [(700, 300 - d) for d in range(10, 210, 10)])
            self.wait_for("return window.scrollY > 0", seconds=3)
            self.assertEqual(self.angles(), ("10", "30"))
            # A long press on the picture opens no menu and selects nothing.
            # Chromium's protocol sends no long press (its touches and taps
            # of any length bring no "contextmenu" here), so the menu the
            # press would bring is sent by hand after a finger's touch.
            self.client.touch([(x, y)], hold=0.8)
            self.assertEqual(self.js("return String(getSelection())"), "")
            menu = """const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
                      document.getElementById('Image').dispatchEvent(e); return e.defaultPrevented;"""
            self.assertTrue(self.js(menu))
            self.assertEqual(self.js("const s = getComputedStyle(document.getElementById('Image'));"
                                     "return [s.userSelect, s.webkitUserSelect]"), ["none", "none"])
            self.assertEqual(self.angles(), ("10", "30"))
            # After the mouse, the menu of the picture is the browser's own.
            self.client.plain_screen()
            self.click("Image")
            self.assertFalse(self.js(menu))
        finally:
            self.client.plain_screen()

    def test_no_accessibility_violations(self):
        self.open()
        self.click("Start_Button")
        self.assertEqual(self.axe(), [])
        self.start(*FAULTS[0][0])
        self.assertIsNotNone(self.fault_text())
        self.assertEqual(self.axe(), [])
        self.close_fault()
        # The Patches section with a message shown next to the text.
        self.type_patches(BAD_PATCHES[0][1])
        self.assertEqual(self.patch_message(), BAD_PATCHES[0][2])
        self.assertEqual(self.axe(), [])
        if "emulate" in self.client.can:
            try:
                self.client.emulate(390, 844, 3, mobile=True)
                self.open()
                self.click("Start_Button")
                self.assertEqual(self.axe(), [])
            finally:
                self.client.plain_screen()

    def test_controls_have_names_a_screen_reader_announces(self):
        self.open()
        names = {
            "SpinEditAlfa": "Horizontal angle", "SpinEditBeta": "Vertical angle",
            "EditX1": "Left x bound", "EditX2": "Right x bound", "EditY1": "Bottom y bound",
            "EditY2": "Top y bound", "Start_Button": "Start", "Exit_Button": "Exit",
            "PatchText": "The 24 points x y z and join K, as a patch file", "ApplyPatches": "Apply",
            "PatchFile": "Load file\u2026", "SavePatches": "Download", "JoinSlider": "Join K",
        }
        if ENGINE != "firefox":
            for element_id, name in names.items():
                found = self.client.driver.find_element("id", element_id).accessible_name
                if element_id == "PatchFile":
                    # WebKit adds the words of the picker's own button ("Choose File").
                    found = found[:len(name)]
                self.assertEqual(found, name)
            self.assertEqual(self.client.driver.find_element("id", "SpinEditAlfa").aria_role, "spinbutton")
        else:
            # The engine's own names are out of the BiDi client's reach;
            # the accessibility checker checks that every control has one.
            for element_id, name in names.items():
                self.assertEqual(self.js("const e = document.getElementById(arguments[0]);"
                                         "return e.getAttribute('aria-label')"
                                         " || (e.labels && e.labels.length ? e.labels[0].textContent : e.textContent)",
                                         element_id),
                                 name)
        described = {"FaultBox": "FaultMessage", "PatchText": "PatchMessage", "JoinSlider": "JoinHelp",
                     "SpinEditAlfa": "AngleHelp", "SpinEditBeta": "AngleHelp"}
        for element_id, by in described.items():
            self.assertEqual(self.js("return document.getElementById(arguments[0]).getAttribute('aria-describedby')",
                                     element_id), by)
        self.assertEqual(self.js("return document.getElementById('AngleHelp').textContent"),
                         "Whole degrees; Up and Down step by 5 between 1 and 89; every change redraws")
        self.assertEqual(self.js("const e = document.getElementById('SpinEditAlfa');"
                                 "return ['aria-valuemin', 'aria-valuemax', 'aria-valuenow'].map((a) => e.getAttribute(a))"),
                         ["1", "89", "20"])
        # A label names its control: a click on it gives the control the focus.
        for label, control in (("StaticText15", "EditX1"), ("StaticText16", "EditY1"),
                               ("StaticText4", "SpinEditAlfa"), ("StaticText5", "SpinEditBeta")):
            self.click(label)
            self.assertEqual(self.focused(), control, label)


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] not in clients.ENGINES:
        sys.exit(__doc__)
    ENGINE, PAGE, RENDER = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)

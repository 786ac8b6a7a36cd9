"""The page in a real browser: headless Chromium from Debian, driven by
Selenium through chromium-driver with real key and mouse events. Pictures
and files are held against quiltmere-render, the desktop engine's own tool.

    python3 tests/web/test_page.py PAGE.html QUILTMERE_RENDER [unittest options]

With QUILTMERE_WEB_SCREENSHOT=FILE.png set, the opening test also saves a
screenshot of the page after Start there (docs/images/web-page.png).
"""
import base64
import functools
import hashlib
import http.server
import io
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = RENDER = None
WIDTH, HEIGHT = 500, 505
WHITE = bytes([255, 255, 255, 255]) * (WIDTH * HEIGHT)

# A window zoomed so far in on the first net's corner that a later point no
# longer maps to a pixel: the drawing stops part way with a fault.
ZOOMED = ("20", "30", "-136.6355276583314", "-136.63547765833141", "87.358427815821273")


def browser(download_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,800",
                     "--force-device-scale-factor=1", "--disable-extensions"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {
        "download.default_directory": download_dir,
        "download.prompt_for_download": False,
    })
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": download_dir})
    return driver


def render(tmp, alfa, beta, x1, x2, y1, suffix="png"):
    """What quiltmere-render writes for the view: (exit status, file path)."""
    out = os.path.join(tmp, f"view-{len(os.listdir(tmp))}.{suffix}")
    done = subprocess.run([RENDER, "--alfa", alfa, "--beta", beta, "--x1", x1, "--x2", x2,
                           "--y1", y1, "--out", out], capture_output=True, text=True)
    assert done.returncode in (0, 3), done.stderr
    return done.returncode, out


def rgba_of_png(path):
    with Image.open(path) as image:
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
        cls.tmp = tempfile.mkdtemp(prefix="quiltmere-web-")
        cls.downloads = os.path.join(cls.tmp, "downloads")
        cls.renders = os.path.join(cls.tmp, "renders")
        os.makedirs(cls.downloads)
        os.makedirs(cls.renders)
        cls.driver = browser(cls.downloads)
        cls.url = pathlib.Path(PAGE).resolve().as_uri()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    # -- helpers -----------------------------------------------------------

    def open(self, fragment=""):
        self.driver.get("about:blank")
        self.driver.get(self.url + fragment)
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return !!(window.Quiltmere && Quiltmere.ready)"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).value", element_id)

    def focused(self):
        return self.js("return document.activeElement.id")

    def keys(self, *keys):
        webdriver.ActionChains(self.driver).send_keys(*keys).perform()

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
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const data = document.getElementById('Image').getContext('2d')
                .getImageData(0, 0, 500, 505).data;
            crypto.subtle.digest('SHA-256', data).then((hash) =>
                done(Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join('')));""")

    def redraws(self):
        return self.js("return Quiltmere.timing.redraws")

    def set_texts(self, alfa, beta, x1, x2, y1):
        self.js("""const ids = ['SpinEditAlfa', 'SpinEditBeta', 'EditX1', 'EditX2', 'EditY1'];
                   ids.forEach((id, i) => { document.getElementById(id).value = arguments[i]; });""",
                alfa, beta, x1, x2, y1)

    def fault_text(self):
        """The fault box's message; none when no box is open. A report opens
        its box once the event that caused it is done: this asks after that."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            setTimeout(() => {
              const box = document.getElementById('FaultBox');
              done(box.open ? document.getElementById('FaultMessage').textContent : null);
            }, 0);""")

    def close_fault(self):
        self.element("FaultOK").click()
        WebDriverWait(self.driver, 2).until(
            lambda d: not d.execute_script("return document.getElementById('FaultBox').open"))

    def assert_picture(self, alfa, beta, x1, x2, y1, status=0):
        expected_status, png = render(self.renders, alfa, beta, x1, x2, y1)
        self.assertEqual(expected_status, status)
        self.assertEqual(self.digest(), hashlib.sha256(rgba_of_png(png)).hexdigest(),
                         f"canvas differs from quiltmere-render for {alfa} {beta} {x1} {x2} {y1}")

    def wait_for_download(self, name):
        path = os.path.join(self.downloads, name)
        deadline = time.time() + 10
        while time.time() < deadline:
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                return path
            time.sleep(0.05)
        self.fail(f"{name} was not downloaded")

    # -- tests -------------------------------------------------------------

    def test_opens_from_disk_as_the_program_starts(self):
        self.open()
        self.assertEqual(
            [self.text(i) for i in ("SpinEditAlfa", "SpinEditBeta", "EditX1", "EditX2", "EditY1", "EditY2")],
            ["20", "30", "-300", "300", "-300", "306"])
        self.assertFalse(self.element("EditY2").is_enabled())
        self.assertEqual(self.focused(), "Start_Button")
        self.assertEqual(self.js("const c = document.getElementById('Image'); return [c.width, c.height]"),
                         [WIDTH, HEIGHT])
        self.assertEqual(self.pixels(), WHITE)
        self.assertEqual(self.element("Start_Button").text, "Start")
        self.assertEqual(self.element("Exit_Button").text, "Exit")
        # Nothing was fetched: the module came inside the page.
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
        # Controls at their designed places in the panel.
        box = self.js("""const p = document.getElementById('Control_Panel').getBoundingClientRect();
                         const r = document.getElementById('EditX2').getBoundingClientRect();
                         return [r.left - p.left, r.top - p.top, r.width, r.height];""")
        self.assertEqual(box, [239, 33, 39, 21])
        if os.environ.get("QUILTMERE_WEB_SCREENSHOT"):
            self.element("Start_Button").click()
            self.element("App").screenshot(os.environ["QUILTMERE_WEB_SCREENSHOT"])

    def test_served_by_a_static_server_it_works_the_same(self):
        root = os.path.dirname(os.path.abspath(PAGE))
        handler = functools.partial(QuietHandler, directory=root)
        with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
            try:
                port = server.server_address[1]
                self.driver.get(f"http://127.0.0.1:{port}/{os.path.basename(PAGE)}#alfa=35")
                WebDriverWait(self.driver, 10).until(
                    lambda d: d.execute_script("return !!(window.Quiltmere && Quiltmere.ready)"))
                self.assert_picture("35", "30", "-300", "300", "-300")
                self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
            finally:
                server.shutdown()
        self.assertEqual(QuietHandler.paths, ["/" + os.path.basename(PAGE)])

    def test_picture_pixels_stay_whole_on_any_screen(self):
        try:
            # Device pixels per picture pixel: the whole part of the ratio.
            for ratio, whole in ((1.5, 1), (2, 2), (2.5, 2)):
                with self.subTest(ratio=ratio):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": 1100, "height": 800, "deviceScaleFactor": ratio, "mobile": False})
                    self.open()
                    width = self.js("return document.getElementById('Image').getBoundingClientRect().width")
                    # Layout works in 1/64 pixel.
                    self.assertAlmostEqual(width * ratio, WIDTH * whole, delta=0.05)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('Image')).imageRendering"),
                         "pixelated")

    def test_start_draws_what_the_render_tool_draws(self):
        self.open()
        views = [
            ("20", "30", "-300", "300", "-300"),
            ("35", "20", "-250", "250", "-250"),
            ("210", "41", "-100", "100", "-50"),
            ("20", "30", "300", "-300", "300"),       # mirrored
            ("5", "85", "-120", "120", "-120"),       # nets run off the picture
            ("-10", "95", "-400", "200", "-75.5"),    # beyond the spin range, as typed
            ("13", "7", "-1e3", "1.5e3", "-2e2"),
            ("abc", "", "-300", "300", "-300"),       # no whole number: 1
        ]
        for view in views:
            with self.subTest(view=view):
                self.set_texts(*view)
                self.element("Start_Button").click()
                self.assertIsNone(self.fault_text())
                self.assert_picture(*view)

    def test_faults_show_their_message_and_keep_what_was_drawn(self):
        self.open()
        cases = [
            # texts, message, the picture is the render tool's for the texts
            (ZOOMED, "Invalid floating point operation.", True),
            (("20", "30", "100", "100", "0"), "Floating point division by zero.", True),
            (("0", "30", "-300", "300", "-300"), "Floating point division by zero.", True),
            # Overflow while reading the bounds: nothing is cleared.
            (("20", "30", "-1e400", "300", "-300"), "Floating point overflow.", False),
        ]
        for texts, message, redrawn in cases:
            with self.subTest(texts=texts):
                self.set_texts("20", "30", "-300", "300", "-300")
                self.element("Start_Button").click()
                before = self.pixels()
                self.set_texts(*texts)
                self.element("Start_Button").click()
                self.assertEqual(self.fault_text(), message)
                box = self.element("FaultBox")
                self.assertEqual(box.get_attribute("role"), "alertdialog")
                self.assertEqual(self.focused(), "FaultOK")
                if redrawn:
                    self.assert_picture(*texts, status=3)
                else:
                    self.assertEqual(self.pixels(), before)
                self.close_fault()
                self.assertEqual(self.focused(), "Start_Button")

    def test_tab_visits_the_controls_in_the_panels_order(self):
        self.open()
        order = ["Start_Button", "EditX1", "EditX2", "EditY1", "Exit_Button", "SpinEditAlfa",
                 "SpinEditBeta"]
        seen = [self.focused()]
        for _ in order[1:]:
            self.keys(Keys.TAB)
            seen.append(self.focused())
        self.assertEqual(seen, order)
        # Leaving EditX1 on the way fitted the top bound; nothing was drawn.
        self.assertEqual(self.text("EditY2"), "306.00")
        self.assertEqual(self.pixels(), WHITE)

    def test_leaving_an_edit_fits_the_top_bound(self):
        self.open()
        self.element("EditX1").click()
        self.keys(Keys.TAB)
        self.assertEqual(self.text("EditY2"), "306.00")
        for edit, text in (("EditX1", "-100"), ("EditX2", "100"), ("EditY1", "-50")):
            self.element(edit).click()
            self.js("document.getElementById(arguments[0]).select()", edit)
            self.keys(text, Keys.TAB)
        self.assertEqual(self.text("EditY2"), "152.00")
        # An overflow keeps the bounds read before it and leaves EditY2 alone.
        self.element("EditX2").click()
        self.js("document.getElementById('EditX2').select()")
        self.keys("1e400", Keys.TAB)
        self.assertEqual(self.fault_text(), "Floating point overflow.")
        self.assertEqual(self.text("EditY2"), "152.00")
        self.close_fault()
        self.assertEqual(self.focused(), "EditY1")

    def test_angle_keys_step_type_and_correct(self):
        self.open()
        self.element("Start_Button").click()
        spin = self.element("SpinEditAlfa")
        spin.click()
        seen = []
        for _ in range(16):
            self.keys(Keys.ARROW_UP)
            seen.append(self.text("SpinEditAlfa"))
        self.assertEqual(seen, [str(v) for v in range(25, 90, 5)] + ["89", "89", "89"])
        self.assert_picture("89", "30", "-300", "300", "-300")
        # A step at 89 leaves the text and draws nothing.
        count = self.redraws()
        self.keys(Keys.ARROW_UP)
        self.assertEqual(self.redraws(), count)
        self.keys(Keys.ARROW_DOWN)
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
        self.keys(Keys.TAB)
        self.assertEqual(self.focused(), "SpinEditBeta")
        self.assertEqual(self.text("SpinEditAlfa"), "89")
        self.assert_picture("89", "30", "-300", "300", "-300")

        # Empty text reads as 1; -10 is used as typed, then corrected to 1.
        self.js("document.getElementById('SpinEditBeta').select()")
        self.keys(Keys.BACK_SPACE)
        self.assert_picture("89", "1", "-300", "300", "-300")
        self.keys("-10")
        self.assert_picture("89", "-10", "-300", "300", "-300")
        webdriver.ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()
        self.assertEqual(self.focused(), "SpinEditAlfa")
        self.assertEqual(self.text("SpinEditBeta"), "1")
        self.assertEqual(self.element("SpinEditBeta").get_attribute("aria-valuenow"), "1")

        # The arrow buttons step too, and give the focus to their edit.
        self.driver.find_element(By.CSS_SELECTOR, "[data-spin=SpinEditBeta].down").click()
        self.assertEqual(self.text("SpinEditBeta"), "1")
        self.driver.find_element(By.CSS_SELECTOR, "[data-spin=SpinEditBeta].up").click()
        self.assertEqual(self.text("SpinEditBeta"), "6")
        self.assertEqual(self.focused(), "SpinEditBeta")

    def test_zero_angle_while_typing_reports_and_keeps_the_text(self):
        self.open()
        self.element("Start_Button").click()
        self.element("SpinEditAlfa").click()
        self.js("document.getElementById('SpinEditAlfa').select()")
        self.keys("0")
        self.assertEqual(self.fault_text(), "Floating point division by zero.")
        # The box taking the focus is not leaving the edit: no correction.
        self.assertEqual(self.text("SpinEditAlfa"), "0")
        self.assertEqual(self.pixels(), WHITE)
        self.close_fault()
        self.assertEqual(self.focused(), "SpinEditAlfa")

    def test_downloads_are_the_render_tools_files(self):
        self.open()
        view = ("35", "20", "-250", "250", "-250")
        self.set_texts(*view)
        self.element("Start_Button").click()
        for name in ("quiltmere.png", "quiltmere.svg"):
            path = os.path.join(self.downloads, name)
            if os.path.exists(path):
                os.remove(path)
        self.element("SavePng").click()
        png = self.wait_for_download("quiltmere.png")
        self.element("SaveSvg").click()
        svg = self.wait_for_download("quiltmere.svg")
        _, expected_png = render(self.renders, *view)
        _, expected_svg = render(self.renders, *view, suffix="svg")
        self.assertTrue(rgba_of_png(png) == rgba_of_png(expected_png), "PNG pixels differ")
        with Image.open(png) as image:
            self.assertEqual(image.size, (WIDTH, HEIGHT))
        self.assertEqual(pathlib.Path(svg).read_text(), pathlib.Path(expected_svg).read_text())

    def test_a_link_holds_a_view(self):
        self.open("#alfa=210&beta=41&x1=-100&x2=100&y1=-50")
        self.assertEqual(
            [self.text(i) for i in ("SpinEditAlfa", "SpinEditBeta", "EditX1", "EditX2", "EditY1", "EditY2")],
            ["210", "41", "-100", "100", "-50", "152.00"])
        self.assert_picture("210", "41", "-100", "100", "-50")
        self.element("SpinEditBeta").click()
        self.keys(Keys.ARROW_DOWN)
        self.element("CopyLink").click()
        link = self.text("ViewLink")
        self.assertEqual(link, self.url + "#alfa=210&beta=36&x1=-100&x2=100&y1=-50")
        # The link opens the same picture.
        self.open(link[len(self.url):])
        self.assert_picture("210", "36", "-100", "100", "-50")

    def test_exit_ends_and_reloading_starts_again(self):
        self.open()
        self.element("Start_Button").click()
        self.element("Exit_Button").click()
        self.assertFalse(self.element("Image").is_displayed())
        self.assertFalse(self.element("Control_Panel").is_displayed())
        ended = self.element("Ended")
        self.assertTrue(ended.is_displayed())
        self.assertIn("Reload", ended.text)
        self.driver.refresh()
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return !!(window.Quiltmere && Quiltmere.ready)"))
        self.assertTrue(self.element("Control_Panel").is_displayed())
        self.assertEqual(self.pixels(), WHITE)

    def drag(self, *moves, start=(0, 0)):
        """Presses on the picture at START from its centre, moves by each
        (dx, dy) in steps of 2 pixels, and lets go."""
        chain = webdriver.ActionChains(self.driver, duration=0)
        chain.move_to_element_with_offset(self.element("Image"), *start).click_and_hold()
        for dx, dy in moves:
            steps = max(abs(dx), abs(dy)) // 2 or 1
            for i in range(steps):
                chain.move_by_offset(dx * (i + 1) // steps - dx * i // steps,
                                     dy * (i + 1) // steps - dy * i // steps)
        chain.release().perform()

    def angles(self):
        return self.text("SpinEditAlfa"), self.text("SpinEditBeta")

    def test_dragging_and_arrow_keys_turn_the_view(self):
        self.open()
        window = ("-300", "300", "-300")
        # Before "Start" there is nothing to turn.
        self.drag((-40, 30))
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.angles(), ("20", "30"))
        self.assertEqual(self.pixels(), WHITE)
        self.assertNotIn("turnable", self.element("Image").get_attribute("class") or "")

        self.element("Start_Button").click()
        # Right turns the surface right (Alfa down), down tilts its top
        # towards the viewer (Beta up): a degree per two pixels.
        self.drag((20, 0))
        self.assertEqual(self.angles(), ("10", "30"))
        self.assert_picture("10", "30", *window)
        self.drag((0, 20))
        self.assertEqual(self.angles(), ("10", "40"))
        self.assertIn("turnable", self.element("Image").get_attribute("class"))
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
        # over as the drag does.
        self.assertEqual(self.focused(), "Image")
        for text, keys, expected in (
                (("85", "30"), [Keys.ARROW_RIGHT], ("91", "30")),
                (("357", "30"), [Keys.ARROW_RIGHT], ("3", "30")),
                (("3", "30"), [Keys.ARROW_LEFT], ("357", "30")),
                (("20", "87"), [Keys.ARROW_UP, Keys.ARROW_UP], ("20", "89")),
                (("20", "3"), [Keys.ARROW_DOWN], ("20", "1"))):
            self.js("Quiltmere.setSpinText('SpinEditBeta', arguments[1]);"
                    "Quiltmere.setSpinText('SpinEditAlfa', arguments[0]);", *text)
            self.keys(*keys)
            self.assertEqual(self.angles(), expected, f"{keys} from {text}")
        self.assert_picture("20", "1", *window)
        self.assertIsNone(self.fault_text())
        # "Start" draws the turned angles.
        self.element("Start_Button").click()
        self.assert_picture("20", "1", *window)

    def test_controls_have_names_a_screen_reader_announces(self):
        self.open()
        names = {
            "SpinEditAlfa": "Horizontal angle", "SpinEditBeta": "Vertical angle",
            "EditX1": "Left x bound", "EditX2": "Right x bound", "EditY1": "Bottom y bound",
            "EditY2": "Top y bound", "Start_Button": "Start", "Exit_Button": "Exit",
        }
        for element_id, name in names.items():
            self.assertEqual(self.element(element_id).accessible_name, name)
        self.assertEqual(self.element("SpinEditAlfa").aria_role, "spinbutton")
        self.assertEqual(self.element("FaultBox").get_attribute("aria-describedby"), "FaultMessage")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PAGE, RENDER = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)

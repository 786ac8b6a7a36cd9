"""The page's "Patches" section in headless Chromium: data applied from the
text, from a file and from a link, the join slider, the download, and bad
data kept out. Pictures and files are held against quiltmere-render.

    python3 tests/web/test_patches.py PAGE.html QUILTMERE_RENDER [unittest options]
"""
import hashlib
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By

import test_page
from test_page import browser, rgba_of_png

PAGE = RENDER = None


def random_file(seed, join):
    rng = random.Random(seed)
    lines = [f"join {join}"] + [" ".join(repr(rng.uniform(-260, 260)) for _ in range(3))
                                for _ in range(24)]
    return "\n".join(lines) + "\n"


class Patches(unittest.TestCase):
    # The page helpers of the main page tests.
    open = test_page.Page.open
    js = test_page.Page.js
    element = test_page.Page.element
    text = test_page.Page.text
    digest = test_page.Page.digest
    wait_for_download = test_page.Page.wait_for_download
    fault_text = test_page.Page.fault_text

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="quiltmere-web-patches-")
        cls.downloads = os.path.join(cls.tmp, "downloads")
        os.makedirs(cls.downloads)
        cls.driver = browser(cls.downloads)
        cls.url = pathlib.Path(PAGE).resolve().as_uri()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def file(self, name, text):
        path = os.path.join(self.tmp, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def render(self, *args):
        out = os.path.join(self.tmp, f"r-{len(os.listdir(self.tmp))}.png")
        done = subprocess.run([RENDER, *args, "--out", out], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return hashlib.sha256(rgba_of_png(out)).hexdigest()

    def apply_text(self, text):
        self.js("document.getElementById('PatchText').value = arguments[0];"
                "document.getElementById('PatchText').dispatchEvent(new Event('input'));", text)
        self.element("ApplyPatches").click()

    def slide(self, value):
        self.js("const s = document.getElementById('JoinSlider'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('input'));", value)

    def message(self):
        return self.element("PatchMessage").text

    def test_the_text_starts_as_the_printed_data_set(self):
        self.open()
        printed = subprocess.run([RENDER, "--print-patches"], capture_output=True, text=True).stdout
        self.assertEqual(self.text("PatchText"), printed)
        self.assertEqual(self.text("JoinSlider"), "1")

    def test_applied_text_and_the_slider_draw_what_the_render_tool_draws(self):
        self.open()
        data = random_file(3, 0.8)
        path = self.file("mine.txt", data)
        self.apply_text(data)
        self.assertEqual(self.message(), "")
        self.assertEqual(self.digest(), self.render("--patches", path))
        # The slider redraws at once, as an angle does; the text follows.
        for k in ("0.4", "0", "1", "1.37"):
            self.slide(k)
            self.assertEqual(self.digest(), self.render("--patches", path, "--join", k), k)
        self.assertIn("\njoin 1.37\n", self.text("PatchText"))
        # "Start" draws from the data in use.
        self.element("Start_Button").click()
        self.assertEqual(self.digest(), self.render("--patches", path, "--join", "1.37"))

    def test_a_bad_text_is_named_and_the_data_stays(self):
        self.open()
        path = self.file("good.txt", random_file(4, 1.2))
        self.apply_text(random_file(4, 1.2))
        shown = self.digest()
        bad = "join 0.5\n1 2 3\n1 2 0x10\n"
        self.apply_text(bad)
        self.assertEqual(self.message(),
                         "text:3:5: '0x10' is not a decimal number; hexadecimal is not read")
        self.assertEqual(self.element("PatchMessage").get_attribute("role"), "alert")
        self.assertEqual(self.digest(), shown)
        self.assertEqual(self.text("PatchText"), bad)
        self.element("Start_Button").click()
        self.assertEqual(self.digest(), self.render("--patches", path))
        self.assertIsNone(self.fault_text())

    def test_a_loaded_file_draws_and_downloads_as_the_render_tool_prints_it(self):
        self.open()
        path = self.file("loaded.txt", random_file(5, 0.25).replace("\n", "\r\n"))
        self.element("PatchFile").send_keys(path)
        self.assertEqual(self.digest(), self.render("--patches", path))
        self.element("SavePatches").click()
        saved = self.wait_for_download("quiltmere-patches.txt")
        printed = subprocess.run([RENDER, "--patches", path, "--print-patches"],
                                 capture_output=True, text=True).stdout
        with open(saved, encoding="utf-8") as f:
            self.assertEqual(f.read(), printed)
        os.remove(saved)
        # A bad file names itself.
        bad = self.file("nul.txt", "1 2 3\n4\0 5 6\n")
        self.element("PatchFile").send_keys(bad)
        self.assertEqual(self.message(), "nul.txt:2:2: a NUL byte; a patch file is text")
        self.assertEqual(self.digest(), self.render("--patches", path))

    def test_a_link_carries_the_data_and_k(self):
        self.open()
        self.element("CopyLink").click()
        self.assertEqual(self.text("ViewLink"), self.url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300")
        self.slide("0.4")
        self.element("CopyLink").click()
        self.assertEqual(self.text("ViewLink"),
                         self.url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300&join=0.4")
        data = random_file(6, 1.9)
        path = self.file("linked.txt", data)
        self.apply_text(data)
        self.element("CopyLink").click()
        link = self.text("ViewLink")
        self.assertIn("&patches=", link)
        self.open(link[len(self.url):])
        self.assertEqual(self.digest(), self.render("--patches", path))
        self.assertEqual(self.text("PatchText"),
                         subprocess.run([RENDER, "--patches", path, "--print-patches"],
                                        capture_output=True, text=True).stdout)
        # A link whose data do not read draws nothing and says why.
        self.open("#alfa=20&join=abc")
        self.assertEqual(self.message(), "link:1:6: 'abc' is not a number (an optional sign, "
                         "digits with an optional fraction and an optional exponent, such as "
                         "-12.5 or 3e-4)")
        self.assertEqual(self.digest(), hashlib.sha256(test_page.WHITE).hexdigest())

    def test_the_section_has_names_a_screen_reader_announces(self):
        self.open()
        self.assertIn("24 points", self.element("PatchText").accessible_name)
        self.assertEqual(self.element("JoinSlider").accessible_name, "Join K")
        self.assertEqual(self.element("PatchText").get_attribute("aria-describedby"), "PatchMessage")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PAGE, RENDER = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)

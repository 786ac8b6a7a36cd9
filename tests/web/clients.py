"""The browsers the page tests run in, each behind the same few calls, so
that test_page.py holds its cases once for every engine.

  chromium  Debian's chromium, headless, through chromium-driver (Selenium);
            it alone can emulate a phone's screen and send touches (through
            its DevTools protocol) and save downloads to a folder.
  firefox   Debian's firefox-esr, headless, over WebDriver BiDi: Debian has
            no geckodriver, so bidi_client.js (puppeteer-core from npm)
            carries the calls.
  webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (Selenium); it
            needs an X display (run it under xvfb-run).

Keys are given by name ("ArrowUp", "Tab", "Backspace", "Escape", "PageUp"), "+Shift"
and "-Shift" hold and let go of a modifier, anything else is typed.
"""
import json
import os
import shutil
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1100, 800

SELENIUM_KEYS = {
    "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "ArrowLeft": Keys.ARROW_LEFT,
    "ArrowRight": Keys.ARROW_RIGHT, "Tab": Keys.TAB, "Backspace": Keys.BACK_SPACE,
    "Escape": Keys.ESCAPE, "Enter": Keys.ENTER, "Shift": Keys.SHIFT, "Control": Keys.CONTROL,
    "Alt": Keys.ALT, "PageUp": Keys.PAGE_UP, "PageDown": Keys.PAGE_DOWN,
}
BUTTONS = {"left": MouseButton.LEFT, "middle": MouseButton.MIDDLE, "right": MouseButton.RIGHT}


class SeleniumClient:
    can = frozenset()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def open(self, url):
        self.driver.get("about:blank")
        self.driver.get(url)

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            if key[:1] in "+-" and key[1:] in SELENIUM_KEYS:
                (chain.key_down if key[0] == "+" else chain.key_up)(SELENIUM_KEYS[key[1:]])
            else:
                chain.send_keys(SELENIUM_KEYS.get(key, key))
        chain.perform()

    def click(self, selector):
        # Scrolled into the viewport first, as a user would: WebKit's driver
        # moves to no element outside it.
        element = self.driver.find_element("css selector", selector)
        self.driver.execute_script(
            "arguments[0].scrollIntoView({ block: 'nearest', inline: 'nearest' })", element)
        ActionChains(self.driver).move_to_element(element).click().perform()

    def pointer(self, selector, steps):
        """Mouse steps at offsets from the element's centre, in one go:
        ("down", x, y, button), ("move", x, y), ("up", button)."""
        # From the viewport, the element scrolled into it first: an element
        # behind a modal box is no target for WebKit's driver, but the
        # pointer may still move over it.
        x, y = self.js("""const e = document.querySelector(arguments[0]);
                          e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                          const r = e.getBoundingClientRect();
                          return [r.left + r.width / 2, r.top + r.height / 2];""", selector)
        actions = ActionBuilder(self.driver, duration=0)
        for step in steps:
            if step[0] == "down":
                actions.pointer_action.move_to_location(round(x + step[1]), round(y + step[2]))
                actions.pointer_action.pointer_down(BUTTONS[step[3]])
            elif step[0] == "move":
                actions.pointer_action.move_to_location(round(x + step[1]), round(y + step[2]))
            else:
                actions.pointer_action.pointer_up(BUTTONS[step[1]])
        actions.perform()

    def set_file(self, selector, path):
        """Chooses the file at PATH in the file input, as its picker would."""
        self.driver.find_element("css selector", selector).send_keys(path)

    def resize(self, width, height):
        self.driver.set_window_size(width, height)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()


class Chromium(SeleniumClient):
    can = frozenset({"download", "emulate", "touch"})

    def __init__(self, downloads):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         f"--window-size={WIDTH},{HEIGHT}", "--force-device-scale-factor=1",
                         "--disable-extensions"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {
            "download.default_directory": downloads, "download.prompt_for_download": False})
        self.driver = webdriver.Chrome(
            service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
            options=options)
        self.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def emulate(self, width, height, ratio, mobile):
        """A screen of WIDTH x HEIGHT CSS pixels at RATIO device pixels per
        CSS pixel; a mobile one has touch and its viewport meta applies."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=mobile)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)

    def plain_screen(self):
        self.cdp("Emulation.clearDeviceMetricsOverride")
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=False)

    def touch(self, points, hold=0.0):
        """One finger down at the first (x, y) in CSS pixels of the
        viewport, through the others, and up: a drag or a long press."""
        first, *rest = points
        self.cdp("Input.dispatchTouchEvent", type="touchStart",
                 touchPoints=[{"x": first[0], "y": first[1]}])
        for x, y in rest:
            self.cdp("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
        if hold:
            time.sleep(hold)
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


class WebKit(SeleniumClient):
    def __init__(self, downloads):
        options = webdriver.WebKitGTKOptions()
        options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
        options.add_argument("--automation")
        self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver",
                                          options=options)
        self.driver.set_window_rect(0, 0, WIDTH, HEIGHT)

    # Now and then, on a busy machine, WebKitWebDriver answers a script or
    # a click with a bare protocol error ("Could not parse script result",
    # or no message at all) before the page has seen it. Such an answer is
    # asked once more; anything the page answered, and every failed check,
    # counts at once.
    @staticmethod
    def _again(call):
        try:
            return call()
        except WebDriverException as error:
            if type(error) is not WebDriverException or \
                    (error.msg or "") not in ("", "Could not parse script result"):
                raise
            time.sleep(0.3)
            return call()

    def js(self, script, *args):
        return self._again(lambda: SeleniumClient.js(self, script, *args))

    def click(self, selector):
        return self._again(lambda: SeleniumClient.click(self, selector))


class Firefox:
    can = frozenset()

    def __init__(self, downloads):
        self.process = subprocess.Popen(
            ["node", os.path.join(HERE, "bidi_client.js"), "/usr/bin/firefox-esr", str(WIDTH),
             str(HEIGHT)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def call(self, op, **fields):
        self.process.stdin.write(json.dumps(dict(fields, op=op)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox client ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(answer["error"])
        return answer["value"]

    def js(self, script, *args):
        return self.call("js", script=script, args=list(args))

    def js_async(self, script, *args):
        return self.call("jsAsync", script=script, args=list(args))

    def open(self, url):
        self.call("open", url=url)

    def keys(self, *keys):
        self.call("keys", keys=list(keys))

    def click(self, selector):
        self.call("click", selector=selector)

    def pointer(self, selector, steps):
        self.call("pointer", selector=selector, steps=[list(step) for step in steps])

    def set_file(self, selector, path):
        self.call("setFile", selector=selector, path=path)

    def resize(self, width, height):
        self.call("resize", width=width, height=height)

    def screenshot(self, path):
        self.call("screenshot", path=path)

    def quit(self):
        try:
            self.call("quit")
        finally:
            self.process.wait(timeout=30)


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}

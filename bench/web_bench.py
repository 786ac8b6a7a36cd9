"""Speed of the page in headless Chromium (a benchmark, not a test).

    python3 bench/web_bench.py [PAGE.html] [--loads N] [--keys N]

Prints three figures:
  - opening: from the start of navigation to the first picture of "Start"
    (the page opened with a link to the default view, which runs "Start"
    as soon as the engine is ready), median over N loads;
  - keystroke: from an Up or Down key event in an angle's spin edit to the
    canvas holding the new picture, measured in the page with
    performance.now(), median and 90th percentile over N keys; once from
    the event's time stamp (with the time it waited in the browser's
    queue) and once from the start of its handler;
  - the HTML file's size.
Goals: opening within 300 ms, keystroke within 4 ms (median), 400 KB.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default="build-web/quiltmere.html")
    parser.add_argument("--loads", type=int, default=15)
    parser.add_argument("--keys", type=int, default=200)
    args = parser.parse_args()

    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1100,800"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    url = pathlib.Path(args.page).resolve().as_uri()
    try:
        opening = []
        for i in range(args.loads):
            driver.get("about:blank")
            driver.get(url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300")
            WebDriverWait(driver, 10).until(
                lambda d: d.execute_script("return window.Quiltmere && Quiltmere.timing.firstPicture"))
            opening.append(driver.execute_script("return Quiltmere.timing.firstPicture"))

        driver.find_element(By.ID, "SpinEditAlfa").click()
        keystroke, work = [], []
        for i in range(args.keys):
            # Between 20 and 85, so that every key changes the angle.
            key = Keys.ARROW_UP if (i // 13) % 2 == 0 else Keys.ARROW_DOWN
            webdriver.ActionChains(driver).send_keys(key).perform()
            redraw, handled = driver.execute_script(
                "return [Quiltmere.timing.lastKeyRedraw, Quiltmere.timing.lastKeyWork]")
            keystroke.append(redraw)
            work.append(handled)
    finally:
        driver.quit()

    keystroke.sort()
    work.sort()
    size = os.path.getsize(args.page)
    print(f"opening -> first picture: median {statistics.median(opening):.1f} ms, "
          f"min {min(opening):.1f} ms, max {max(opening):.1f} ms ({len(opening)} loads)")
    print(f"keystroke -> canvas updated: median {statistics.median(keystroke):.2f} ms, "
          f"p90 {keystroke[int(0.9 * len(keystroke))]:.2f} ms ({len(keystroke)} keys)")
    print(f"key handler -> canvas updated: median {statistics.median(work):.2f} ms, "
          f"p90 {work[int(0.9 * len(work))]:.2f} ms")
    print(f"page file: {size} bytes ({size / 1024:.1f} KB)")


if __name__ == "__main__":
    main()

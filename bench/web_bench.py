"""Speed of the page in each browser engine (a benchmark, not a test).

    python3 bench/web_bench.py [--engines chromium,firefox,webkit] [--page PAGE.html]
                               [--bench build/quiltmere-bench] [--loads N] [--keys N] [--redraws N]
                               [--scale N] [--motions N]

(webkit needs an X display: run the whole under xvfb-run -a.) For each
engine, driven as the page tests drive it (tests/web/clients.py), it prints:
  - opening: from the start of navigation to the first picture of "Start"
    (the page opened with a link to the default view, which runs "Start"
    as soon as the engine is ready), median over N loads;
  - keystroke: from an Up or Down key event in an angle's spin edit to the
    canvas holding the new picture, measured in the page with
    performance.now(), median and 90th percentile over N keys;
  - redraw: N redraws for an angle in one go inside the page, per redraw:
    all of it, the engine's drawing, its copying of the bitmap into RGBA
    bytes, handing the bytes to the canvas, and the rest (the page's
    script);
  - drag motion: a control point dragged on the picture in edit mode (real
    pointer events from the driver, N motions): from the page handling a
    motion to the canvas holding the new picture, the marks painted over it
    and the Patches text showing the data, median and 90th percentile;
With --scale 2 or 3 the window is made large enough for the page to show
the picture at that many pixels per picture pixel (checked), else it is the
page tests' window (scale 1). And once, in the same run, the native Redraw of build/quiltmere-bench (the
same picture drawn by the desktop build), with the WebAssembly engine's
redraw as a multiple of it.
Goals: opening within 300 ms, keystroke and drag motion within 4 ms
(median) at scales 1 and 3, the page's whole redraw within 3 x the native
one and the engine's part of it within 2 x, the page within 400 KB.
"""
import argparse
import json
import math
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import clients  # noqa: E402

# Angles the redraw batch steps through: every one a different picture.
BATCH = """
    const count = arguments[0], t = Quiltmere.timing;
    const engine = t.engineMs, copy = t.copyMs, upload = t.uploadMs;
    const begun = performance.now();
    for (let i = 0; i < count; ++i) Quiltmere.setSpinText('SpinEditAlfa', String(20 + (i % 40)));
    return [(performance.now() - begun) / count, (t.engineMs - engine) / count,
            (t.copyMs - copy) / count, (t.uploadMs - upload) / count];"""


def wait(client, script, seconds=10):
    deadline = time.time() + seconds
    while not client.js(script):
        if time.time() > deadline:
            raise RuntimeError(f"waited in vain: {script}")
        time.sleep(0.01)


# Windows in which the page shows the picture at 1, 2 and 3 pixels per
# picture pixel (as the page tests check).
WINDOWS = {1: (clients.WIDTH, clients.HEIGHT), 2: (1600, 1250), 3: (2300, 1800)}


def measure(client, url, loads, keys, redraws, scale):
    client.resize(*WINDOWS[scale])
    opening = []
    for _ in range(loads):
        client.open(url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300")
        wait(client, "return window.Quiltmere && Quiltmere.timing.firstPicture")
        opening.append(client.js("return Quiltmere.timing.firstPicture"))
    shown = client.js("return QuiltmereScale.scale")
    if shown != scale:
        raise RuntimeError(f"the page shows the picture at {shown}, not {scale}")

    client.click("#SpinEditAlfa")
    keystroke = []
    for i in range(keys):
        # Between 20 and 85, so that every key changes the angle.
        client.keys("ArrowUp" if (i // 13) % 2 == 0 else "ArrowDown")
        keystroke.append(client.js("return Quiltmere.timing.lastKeyRedraw"))

    client.js(BATCH, 10)  # warm up
    whole, engine, copy, upload = client.js(BATCH, redraws)
    return {"opening": opening, "keystroke": sorted(keystroke),
            "redraw": whole, "draw": engine - copy, "copy": copy, "upload": upload}


def drag_motions(client, url, motions):
    """The page's time for each motion of a point's drag, in ms, sorted."""
    client.open(url + "#alfa=20&beta=30&x1=-300&x2=300&y1=-300")
    wait(client, "return window.Quiltmere && Quiltmere.timing.firstPicture")
    client.click("#EditPoints")
    # From the picture's centre to an inner point of the first patch's
    # net, then round a circle about it, so that every motion moves it.
    x, y = client.js("""const c = document.getElementById('Image'), r = c.getBoundingClientRect();
                        const s = r.width / c.width, m = QuiltmerePoints.marks()[5];
                        return [m[0] * s - r.width / 2, m[1] * s - r.height / 2];""")
    client.pointer("#Image", [("down", x, y, "left")])
    for i in range(motions):
        angle = 2 * math.pi * i / 40
        client.pointer("#Image", [("move", x + 20 * math.cos(angle) - 20, y + 20 * math.sin(angle))])
    client.pointer("#Image", [("up", "left")])
    # The page follows the latest motion once a frame: motions that come
    # within one frame are followed once.
    times = client.js("return Quiltmere.timing.dragRedraws")
    if len(times) < 10:
        raise RuntimeError(f"only {len(times)} of {motions} motions were followed")
    return sorted(times)


def native_redraw(bench):
    """The native Redraw's median time in ms, from Google Benchmark."""
    done = subprocess.run([bench, "--benchmark_filter=^Redraw$", "--benchmark_repetitions=5",
                           "--benchmark_format=json"], capture_output=True, text=True, check=True)
    runs = [b for b in json.loads(done.stdout)["benchmarks"] if b.get("aggregate_name") == "median"]
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[runs[0]["time_unit"]]
    return runs[0]["real_time"] * unit


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engines", default="chromium,firefox,webkit")
    parser.add_argument("--page", default="build-web/quiltmere.html")
    parser.add_argument("--bench", default="build/quiltmere-bench")
    parser.add_argument("--loads", type=int, default=15)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--redraws", type=int, default=400)
    parser.add_argument("--scale", type=int, choices=sorted(WINDOWS), default=1)
    parser.add_argument("--motions", type=int, default=200)
    args = parser.parse_args()

    url = pathlib.Path(args.page).resolve().as_uri()
    native = native_redraw(args.bench)
    size = os.path.getsize(args.page)
    print(f"native Redraw (quiltmere-bench): median {native:.3f} ms")
    print(f"page file: {size} bytes ({size / 1024:.1f} KB)")
    for engine in args.engines.split(","):
        with tempfile.TemporaryDirectory() as downloads:
            client = clients.ENGINES[engine](downloads)
            try:
                m = measure(client, url, args.loads, args.keys, args.redraws, args.scale)
                motions = drag_motions(client, url, args.motions)
            finally:
                client.quit()
        keys = m["keystroke"]
        print(f"{engine} (scale {args.scale}):")
        print(f"  opening -> first picture: median {statistics.median(m['opening']):.1f} ms, "
              f"min {min(m['opening']):.1f}, max {max(m['opening']):.1f} ({len(m['opening'])} loads)")
        print(f"  keystroke -> canvas updated: median {statistics.median(keys):.2f} ms, "
              f"p90 {keys[int(0.9 * len(keys))]:.2f} ms ({len(keys)} keys)")
        print(f"  redraw in the page: {m['redraw']:.3f} ms per redraw (x{m['redraw'] / native:.2f} native, "
              f"{args.redraws} redraws): "
              f"drawing {m['draw']:.3f} ms (x{m['draw'] / native:.2f} native), "
              f"copy into RGBA {m['copy']:.3f} ms, canvas {m['upload']:.3f} ms, "
              f"the rest {m['redraw'] - m['draw'] - m['copy'] - m['upload']:.3f} ms")
        print(f"  drag motion -> picture, marks and data shown: median {statistics.median(motions):.2f} ms, "
              f"p90 {motions[int(0.9 * len(motions))]:.2f} ms ({len(motions)} motions followed)")


if __name__ == "__main__":
    main()

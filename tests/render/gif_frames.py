#!/usr/bin/python3
"""quiltmere-render's animated GIF decoded by Pillow, not by our encoder:
every frame is the exact picture of the numbered PNG of the same view,
faulting views are left out in order, with the delay, loop and scale
asked for.  Usage: gif_frames.py QUILTMERE_RENDER"""
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageSequence

RENDER = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def run(folder, *args):
    p = subprocess.run([RENDER, *args], cwd=folder, capture_output=True, text=True)
    return p.returncode, p.stderr


def frames(path):
    """Each frame as the viewer shows it (drawn over the ones before)."""
    with Image.open(path) as gif:
        shown = [(f.convert("RGB"), f.info.get("duration")) for f in ImageSequence.Iterator(gif)]
        return shown, gif.info.get("loop")


def same(a, b):
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


def turntable(folder, angles, scale, frame_ms, delay_ms, warned):
    """The GIF against the numbered PNGs of the same run."""
    extra = ["--scale", str(scale)] + (["--frame-ms", frame_ms] if frame_ms else [])
    status, err = run(folder, *angles, *extra, "--out", "t.gif")
    png_status, png_err = run(folder, *angles, *extra[:2], "--out", "f-%03d.png")
    # The views that faulted, from the numbered run's messages.
    faulted = {int(m) for m in re.findall(r"^f-(\d{3})\.png \(alfa", png_err, re.M)}
    numbered = sorted(n for n in os.listdir(folder) if n.startswith("f-"))
    kept = [n for k, n in enumerate(numbered) if k not in faulted]
    label = " ".join(angles + extra)
    check(status == (3 if faulted else 0) and png_status == status, f"{label}: status {status}")
    check(err.count("The view is left out.") == len(faulted), f"{label}: stderr {err!r}")
    for k in faulted:
        alfa_beta = re.search(rf"^f-{k:03d}\.png (\(alfa [^)]*\))", png_err, re.M).group(1)
        check(f"t.gif {alfa_beta}: Invalid floating point operation." in err,
              f"{label}: view {k} {alfa_beta} not named in {err!r}")
    check(("warning: --frame-ms" in err) == warned, f"{label}: warning {err!r}")
    shown, loop = frames(os.path.join(folder, "t.gif"))
    check(loop == 0, f"{label}: loop {loop}")
    check(len(shown) == len(kept), f"{label}: {len(shown)} frames for {len(kept)} views")
    for (frame, duration), name in zip(shown, kept):
        with Image.open(os.path.join(folder, name)) as png:
            check(same(frame, png.convert("RGB")), f"{label}: frame for {name} differs")
        check(duration == delay_ms, f"{label}: {name} shown for {duration} ms")
    return len(faulted)


def main():
    # A turntable with faulting views (Alfa 90 and 180 at Beta 30), one at
    # three times the size, and a second turntable tilted further.
    cases = [
        (["--alfa", "30:210:30", "--beta", "25:30:5"], 1, "75", 80, True),
        (["--alfa", "10:70:30", "--beta", "40"], 3, None, 40, False),
        (["--alfa", "350:-10:-45", "--beta", "60:89:29"], 1, "100", 100, False),
    ]
    faults = 0
    for angles, scale, frame_ms, delay_ms, warned in cases:
        with tempfile.TemporaryDirectory() as folder:
            faults += turntable(folder, angles, scale, frame_ms, delay_ms, warned)
    check(faults > 0, "no case left out a faulting view")

    with tempfile.TemporaryDirectory() as folder:
        # One view: a one-frame GIF of the PNG's picture.
        status, err = run(folder, "--alfa", "35", "--beta", "20", "--out", "one.gif")
        run(folder, "--alfa", "35", "--beta", "20", "--out", "one.png")
        shown, _ = frames(os.path.join(folder, "one.gif"))
        with Image.open(os.path.join(folder, "one.png")) as png:
            check(status == 0 and err == "" and len(shown) == 1 and
                  same(shown[0][0], png.convert("RGB")), f"single view: {status} {err!r}")

        # Every view faults: no file at all, and the reason.
        status, err = run(folder, "--alfa", "90:270:90", "--beta", "30", "--out", "none.gif")
        check(status == 3 and not os.path.exists(os.path.join(folder, "none.gif")) and
              "every view faulted" in err, f"all faulting: {status} {err!r}")

    if failures:
        sys.exit(1)
    print("all GIF frames match")


main()

#!/usr/bin/env python3
"""quiltmere.draw() at scale 1 against the native "Start" of the same view
(quiltmere-bench's FreshStart), medians of the same run. Run by hand:

    cmake --build build --target quiltmere-bench _quiltmere
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build

The two are timed in turns, ten times each; prints the medians of both by
the wall clock and in CPU time, and the median of the ten ratios; the
target is draw() within 1.5 times the native Start.
"""

import json
import pathlib
import statistics
import subprocess
import sys
import time

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build")
sys.path.insert(0, str(build / "python"))
import quiltmere  # noqa: E402

REPETITIONS = 10


def native():
    """One median of FreshStart, by the wall clock and in CPU time."""
    out = subprocess.run([str(build / "quiltmere-bench"), "--benchmark_filter=^FreshStart$",
                          "--benchmark_min_time=0.3", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    [run] = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return {clock: run[f"{clock}_time"] * scale for clock in ("real", "cpu")}


def python(calls=1000):
    """The mean of calls draw()s, by the wall clock and in CPU time."""
    wall, cpu = time.perf_counter(), time.thread_time()
    for _ in range(calls):
        quiltmere.draw()
    return {"real": (time.perf_counter() - wall) / calls, "cpu": (time.thread_time() - cpu) / calls}


def main():
    # Taken in turns, so that both see the same load on a shared machine.
    quiltmere.draw()
    runs = [(native(), python()) for _ in range(REPETITIONS)]
    for clock in ("real", "cpu"):
        start_native = statistics.median(n[clock] for n, _ in runs)
        start_python = statistics.median(p[clock] for _, p in runs)
        ratio = statistics.median(p[clock] / n[clock] for n, p in runs)
        print(f"{clock:4} native FreshStart {start_native * 1e6:8.1f} us, "
              f"quiltmere.draw() {start_python * 1e6:8.1f} us, "
              f"median ratio {ratio:.2f} (target: at most 1.5)")


if __name__ == "__main__":
    main()

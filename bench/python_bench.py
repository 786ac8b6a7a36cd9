#!/usr/bin/env python3
"""quiltmere.draw() at scale 1 against the native "Start" of the same view
(quiltmere-bench's FreshStart), medians of the same run. Run by hand:

    cmake --build build --target quiltmere-bench _quiltmere
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build

Prints the medians of both by the wall clock and in CPU time, and their
ratios; the target is draw() within 1.5 times the native Start.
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
    out = subprocess.run([str(build / "quiltmere-bench"), "--benchmark_filter=^FreshStart$",
                          f"--benchmark_repetitions={REPETITIONS}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return {clock: statistics.median(b[f"{clock}_time"] * scale[b["time_unit"]] for b in runs)
            for clock in ("real", "cpu")}


def python(calls=1000):
    quiltmere.draw()
    times = {"real": [], "cpu": []}
    for _ in range(REPETITIONS):
        for clock, now in (("real", time.perf_counter), ("cpu", time.thread_time)):
            start = now()
            for _ in range(calls):
                quiltmere.draw()
            times[clock].append((now() - start) / calls)
    return {clock: statistics.median(t) for clock, t in times.items()}


def main():
    start_native = native()
    start_python = python()
    for clock in ("real", "cpu"):
        print(f"{clock:4} native FreshStart {start_native[clock] * 1e6:8.1f} us, "
              f"quiltmere.draw() {start_python[clock] * 1e6:8.1f} us, "
              f"ratio {start_python[clock] / start_native[clock]:.2f} (target: at most 1.5)")


if __name__ == "__main__":
    main()

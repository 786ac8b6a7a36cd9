#!/usr/bin/env python3
"""quiltmere.draw() at scale 1 against the native "Start" of the same view
(quiltmere-bench's FreshStart), medians of the same run. Run by hand:

    cmake --build build --target quiltmere-bench _quiltmere
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build

Prints both medians and their ratio; the target is draw() within 1.5 times
the native Start.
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
    return statistics.median(b["real_time"] * scale[b["time_unit"]] for b in runs)


def python(calls=2000):
    quiltmere.draw()
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        for _ in range(calls):
            quiltmere.draw()
        times.append((time.perf_counter() - start) / calls)
    return statistics.median(times)


def main():
    start_native = native()
    start_python = python()
    print(f"native FreshStart   {start_native * 1e6:8.1f} us")
    print(f"quiltmere.draw()    {start_python * 1e6:8.1f} us")
    print(f"draw / FreshStart   {start_python / start_native:8.2f}  (target: at most 1.5)")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
# Only the programs; scripts/test.sh builds the tests and benchmarks.
cmake --build build --target quiltmere quiltmere-render
# Without a display the program says so in one line, with how to use xvfb-run.
exec ./build/quiltmere

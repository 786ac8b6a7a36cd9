#!/usr/bin/env bash
# Installs what building and running the programs needs, builds the desktop
# program and the render tool, and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh program
# A first configuration leaves out what needs the test command's packages
# (the tests, the benchmarks, the Python package, the page); a build folder
# the test command has configured keeps them. The objects are the same
# either way, so neither command compiles the other's again.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja
else
  cmake -S . -B build -G Ninja -DQUILTMERE_BUILD_TESTS=OFF -DQUILTMERE_BUILD_BENCH=OFF \
    -DQUILTMERE_BUILD_PYTHON=OFF -DQUILTMERE_BUILD_PAGE=OFF
fi
cmake --build build --target quiltmere quiltmere-render
# Without a display the program says so in one line, with how to use xvfb-run.
exec ./build/quiltmere

#!/usr/bin/env bash
# Builds the engine and its Qt-free tests for WebAssembly (Emscripten, with
# GoogleTest compiled from Debian's sources by em++) and runs them under
# Node. One of them compares every 5th "Start" of a grid of views and windows
# with the desktop build's, line by line.
#   bash scripts/wasm-tests.sh [desktop build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=${1:-build}
# Emscripten's optimizer needs acorn, which Debian keeps outside Node's own
# search path.
export NODE_PATH=/usr/share/nodejs
cmake --build "$desktop" --target start_parity
# This Node loads a module's .wasm through fetch unless told not to.
node=$(command -v node)
# The engine is compiled at -O3 (the page's at -O2, the tests' own code at
# -O1: the arithmetic is the same at each, as no flag here relaxes it); linking at -O1 leaves out
# the whole-module optimiser, which takes most of the build's time here and
# hardly speeds the tests (the page's own build keeps it).
emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=-O1 \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" \
  "-DQUILTMERE_NATIVE_START_PARITY=$(realpath "$desktop")/tests/core/start_parity"
cmake --build build-wasm
ctest --test-dir build-wasm --output-on-failure --parallel "$(nproc)"

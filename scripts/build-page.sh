#!/usr/bin/env bash
# Compiles the page from what is installed (Emscripten and node-acorn):
# the engine (src/core) and the page's handlers (web/) compiled to
# WebAssembly and put, with the page's script, into one self-contained HTML
# file. scripts/web.sh installs what it needs first; the CMake build calls
# this directly, to install the page with the programs.
#
#   bash scripts/build-page.sh OUT_DIR        (writes OUT_DIR/quiltmere.html)
#   bash scripts/build-page.sh OUT_DIR node   (only the module, OUT_DIR/engine.js
#                                              and engine.wasm, for Node: the
#                                              engine's benchmark)
set -euo pipefail
out=$(realpath -m "${1:?usage: build-page.sh OUT_DIR [node]}")
environment=${2:-web}
cd "$(dirname "$0")/.."
mkdir -p "$out"
# Debian's Node looks for node-acorn, which the optimizer needs, here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The same arithmetic flags as the desktop build, so the pictures are the
# same. The module goes into the page as base64 and is handed to the
# script, so nothing is fetched (the page forbids every connection). Its
# memory grows, so that a text of any length the user pastes fits.
# Link-time optimisation inlines the drawing's calls across the engine's
# files. No bulk memory and no SIMD: a module that uses them does not start
# at all in a browser whose WebAssembly lacks them (an iPad that stays on
# an older system), and the page must start everywhere.
em++ -std=c++20 -O2 -flto -fexceptions -ffp-contract=off -Wall -Wextra \
  -Isrc/core src/core/*.cpp web/*.cpp \
  -sMODULARIZE=1 -sEXPORT_NAME=QuiltmereEngine -sENVIRONMENT="$environment" -sALLOW_MEMORY_GROWTH=1 \
  -sFILESYSTEM=0 -sEXPORTED_RUNTIME_METHODS=cwrap \
  -o "$out/engine.js"
[ "$environment" = web ] || exit 0

cat web/page.js web/patches.js web/points.js web/scale.js > "$out/glue.js"
python3 web/assemble.py web/page.html "$out/engine.js" "$out/engine.wasm" "$out/glue.js" \
  "$out/quiltmere.html"
echo "build-page.sh: $out/quiltmere.html ($(stat -c %s "$out/quiltmere.html") bytes)"

#!/usr/bin/env bash
# Builds the page: the engine (src/core) and the page's handlers (web/)
# compiled to WebAssembly with Emscripten and put, with the page's script,
# into one self-contained HTML file.
#
#   bash scripts/web.sh [OUT_DIR]     (default build-web; writes quiltmere.html)
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten and node-acorn, on a fresh machine too.
bash scripts/install-deps.sh
out=${1:-build-web}
mkdir -p "$out"
# Debian's Node looks for node-acorn, which the optimizer needs, here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The same arithmetic flags as the desktop build, so the pictures are the
# same. The module goes into the page as base64 and is handed to the
# script, so nothing is fetched (the page forbids every connection). Its
# memory grows, so that a text of any length the user pastes fits.
em++ -std=c++20 -O2 -fexceptions -ffp-contract=off -Wall -Wextra \
  -Isrc/core src/core/*.cpp web/*.cpp \
  -sMODULARIZE=1 -sEXPORT_NAME=QuiltmereEngine -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 \
  -sFILESYSTEM=0 -sEXPORTED_RUNTIME_METHODS=cwrap \
  -o "$out/engine.js"

cat web/page.js web/patches.js > "$out/glue.js"
python3 web/assemble.py web/page.html "$out/engine.js" "$out/engine.wasm" "$out/glue.js" \
  "$out/quiltmere.html"
echo "web.sh: $out/quiltmere.html ($(stat -c %s "$out/quiltmere.html") bytes)"

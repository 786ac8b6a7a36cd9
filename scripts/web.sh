#!/usr/bin/env bash
# Builds the page: the engine (src/core) and the page's handlers (web/)
# compiled to WebAssembly with Emscripten and put, with the page's script,
# into one self-contained HTML file (scripts/build-page.sh), after
# installing what that needs.
#
#   bash scripts/web.sh [OUT_DIR]     (default build-web; writes quiltmere.html)
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten and node-acorn, on a fresh machine too.
bash scripts/install-deps.sh
bash scripts/build-page.sh "${1:-build-web}"

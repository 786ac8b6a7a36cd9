#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
./build/quiltmere-render --out build/quiltmere.png
echo "Picture written to build/quiltmere.png"

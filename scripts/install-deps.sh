#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need
# (libgif-dev encodes the animated pictures and python3-pil decodes them in
# the tests; qpdf checks the structure of the PDFs written; librsvg2-bin draws the window icon, help2man writes the manual pages;
# man-db, lintian and appstream check the package; clang-tidy and cppcheck
# are the static analysis of scripts/test.sh; emscripten with node-acorn
# builds the web page, which chromium, chromium-driver, python3-selenium and
# python3-pil test, and with the googletest sources and nodejs builds and runs
# the engine's tests as WebAssembly; libxdamage-dev lets the drag latency
# benchmark see the screen change).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev python3-pil
  xvfb xauth xdotool x11-utils imagemagick libxdamage-dev
  librsvg2-bin poppler-utils qpdf
  fonts-dejavu-core
  clang libclang-rt-dev clang-tidy cppcheck python3
  dpkg-dev fakeroot file desktop-file-utils
  librsvg2-bin help2man man-db lintian appstream
  emscripten nodejs node-acorn googletest
  chromium chromium-driver python3-selenium python3-pil
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

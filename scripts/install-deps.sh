#!/usr/bin/env bash
# Installs the Debian packages Quiltmere needs, in two parts:
#
#   bash scripts/install-deps.sh program   what building and running the
#                                          desktop program and the render
#                                          tool needs (scripts/run.sh)
#   bash scripts/install-deps.sh           that and everything the tests, the
#                                          benchmarks, the page and the Python
#                                          package need (scripts/test.sh)
#
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

# Building and running the programs: the compiler, CMake and Ninja, Qt 6
# (Widgets and Svg), libgif-dev for the animated pictures, dpkg-dev for the
# hardening flags of Debian's own builds (without it the build would differ
# from the test command's), librsvg2-bin to draw the window icon and
# help2man for the manual pages.
program_packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgif-dev librsvg2-bin help2man fonts-dejavu-core
)
# Everything else (the tests, the benchmarks, the page, the Python package,
# the package checks): libgtest-dev, libgmock-dev and libbenchmark-dev;
# python3-pil decodes the animated pictures in the tests; qpdf checks the
# structure of the PDFs written; man-db, lintian and appstream check the
# package; clang-tidy and cppcheck are the static analysis, clang with its
# runtimes builds the fuzz targets; emscripten with node-acorn builds the
# web page, which chromium with chromium-driver, firefox-esr and WebKitGTK's
# webkit2gtk-driver (under xvfb), python3-selenium and python3-pil test, and
# with the googletest sources and nodejs builds and runs the engine's tests
# as WebAssembly; libxdamage-dev lets the drag latency benchmark see the
# screen change; xdotool, xclip, python3-pyatspi with at-spi2-core and dbus
# drive the real program on Xvfb and read its texts from outside;
# pybind11-dev, python3-pybind11, python3-dev and python3-numpy build the
# Python package, python3-pytest tests it, python3-nbclient with
# python3-ipykernel runs the example notebook headless, python3-nbconvert
# renders it to HTML for the README's picture, and python3-ipywidgets gives
# the package's sliders. The two test clients Debian lacks come from the npm
# registry at the versions tests/web/package-lock.json pins: puppeteer-core,
# which drives Firefox over WebDriver BiDi (it downloads no browser), and
# the accessibility checker axe-core.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-pil
  xvfb xauth xdotool x11-utils imagemagick libxdamage-dev
  xclip python3-pyatspi at-spi2-core dbus
  poppler-utils qpdf
  clang libclang-rt-dev clang-tidy cppcheck python3
  fakeroot file desktop-file-utils
  man-db lintian appstream
  emscripten nodejs node-acorn googletest
  chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver
  pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pytest
  python3-nbclient python3-ipykernel python3-nbconvert python3-ipywidgets
)

part=${1:-all}
case "$part" in
  program) packages=("${program_packages[@]}") ;;
  all) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: bash scripts/install-deps.sh [program]" >&2; exit 2 ;;
esac
# npm comes with some builds of nodejs, and as a package of its own with
# Debian's.
[ "$part" = program ] || command -v npm >/dev/null || packages+=(npm)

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

[ "$part" = program ] && exit 0
# The page tests' npm clients, exactly as locked; again only when missing.
web_tests="$(dirname "$0")/../tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$web_tests" --no-audit --no-fund --loglevel=error
  cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"
fi

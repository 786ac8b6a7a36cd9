#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need
# (libgif-dev encodes the animated pictures and python3-pil decodes them in
# the tests; qpdf checks the structure of the PDFs written; librsvg2-bin draws the window icon, help2man writes the manual pages;
# man-db, lintian and appstream check the package; clang-tidy and cppcheck
# are the static analysis of scripts/test.sh; emscripten with node-acorn
# builds the web page, which chromium with chromium-driver, firefox-esr and
# WebKitGTK's webkit2gtk-driver (under xvfb), python3-selenium and
# python3-pil test, and with the googletest sources and nodejs builds and runs
# the engine's tests as WebAssembly; libxdamage-dev lets the drag latency
# benchmark see the screen change; xclip pastes into the real program and
# python3-pyatspi with at-spi2-core and dbus reads its texts from outside in
# the panel walk on Xvfb; pybind11-dev, python3-pybind11, python3-dev and
# python3-numpy build the Python package, python3-pytest tests it,
# python3-nbclient with python3-ipykernel runs the example notebook
# headless, python3-nbconvert renders it to HTML for the README's picture,
# and python3-ipywidgets gives the package's sliders). The two test clients Debian lacks come
# from the npm registry at the versions tests/web/package-lock.json pins:
# puppeteer-core, which drives Firefox over WebDriver BiDi (it downloads no
# browser), and the accessibility checker axe-core.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev python3-pil
  xvfb xauth xdotool x11-utils imagemagick libxdamage-dev
  xclip python3-pyatspi at-spi2-core dbus
  librsvg2-bin poppler-utils qpdf
  fonts-dejavu-core
  clang libclang-rt-dev clang-tidy cppcheck python3
  dpkg-dev fakeroot file desktop-file-utils
  librsvg2-bin help2man man-db lintian appstream
  emscripten nodejs node-acorn googletest
  chromium chromium-driver python3-selenium python3-pil
  firefox-esr webkit2gtk-driver
  pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pytest
  python3-nbclient python3-ipykernel python3-nbconvert python3-ipywidgets
)
# npm comes with some builds of nodejs, and as a package of its own with
# Debian's.
command -v npm >/dev/null || packages+=(npm)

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

# The page tests' npm clients, exactly as locked; again only when missing.
web_tests="$(dirname "$0")/../tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$web_tests" --no-audit --no-fund --loglevel=error
  cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"
fi

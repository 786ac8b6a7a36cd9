#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: first the normal
# build, then the engine's tests built for WebAssembly under Node (with the
# desktop and the WebAssembly pictures compared), then the web page in
# Chromium, Firefox and WebKit at once, then static analysis (clang-tidy and cppcheck), then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short run of every fuzz target.
#
#   FUZZ_SECONDS=N  seconds per fuzz target (default 30; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
bash scripts/wasm-tests.sh build
bash scripts/web.sh build-web
bash scripts/page-tests.sh build-web/quiltmere.html build/quiltmere-render
bash scripts/static-analysis.sh build

# Sanitizers: any report ends the process that made it, so its test fails.
# Reports also go to files, so that one from a process whose end no test
# looks at (a program started in the background) still fails the run.
# Leaks count as reports, except the few that libraries below us keep until
# exit on purpose (tests/robust/lsan.supp).
cmake -S . -B build-asan -G Ninja -DQUILTMERE_SANITIZE=ON
cmake --build build-asan
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/tests/robust/lsan.supp:print_suppressions=0"
suite=0
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" || suite=$?
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  echo "test.sh: sanitizer reports (above)" >&2
  exit 1
fi
[ "$suite" -eq 0 ] || exit "$suite"

fuzz_seconds=${FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" -gt 0 ]; then
  bash scripts/fuzz.sh "$fuzz_seconds"
fi

#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: first the normal
# build, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of every fuzz target.
#
#   FUZZ_SECONDS=N  seconds per fuzz target (default 30; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure

# Sanitizers: any report ends the process that made it, so the test fails.
# Leaks are reported too, except the few that the libraries below us keep
# until exit on purpose (tests/robust/lsan.supp).
cmake -S . -B build-asan -G Ninja -DQUILTMERE_SANITIZE=ON
cmake --build build-asan
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/robust/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

fuzz_seconds=${FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" -gt 0 ]; then
  bash scripts/fuzz.sh "$fuzz_seconds"
fi

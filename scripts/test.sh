#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: first the normal
# build, then the engine's tests built for WebAssembly under Node (with the
# desktop and the WebAssembly pictures compared), then the web page the
# normal build made in Chromium, Firefox and WebKit at once, with static
# analysis (clang-tidy and cppcheck) beside these three, then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# run of every fuzz target.
#
#   FUZZ_SECONDS=N  seconds per fuzz target (default 30; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."

# Where the minutes go: each phase's wall-clock time and the processor time
# (user + system) of the processes it waited for, listed at the end.
processor_seconds() {
  # This shell's reaped children's user and system time, in clock ticks
  # (fields 16 and 17 of /proc/PID/stat; the name in field 2 has no spaces).
  local stat
  read -r -a stat </proc/$$/stat
  echo $(((stat[15] + stat[16]) / $(getconf CLK_TCK)))
}
phases=()
phase_start=$SECONDS
phase_processor=$(processor_seconds)
phase() {
  local processor
  processor=$(processor_seconds)
  phases+=("$(printf '%4d s %5d s  %s' $((SECONDS - phase_start)) $((processor - phase_processor)) "$1")")
  phase_start=$SECONDS
  phase_processor=$processor
}
# Static analysis runs in the background (below); a run that ends early
# ends it too.
analysis=
trap '[ -z "$analysis" ] || kill -- "-$analysis" 2>/dev/null
      printf "test.sh: time per phase (wall clock, processor)\n"; printf "  %s\n" "${phases[@]}"
      printf "  %4d s %5d s  in all\n" "$SECONDS" "$(processor_seconds)"' EXIT

bash scripts/install-deps.sh
phase "installing packages"
# Everything, also where scripts/run.sh configured the build folder without
# what needs the test packages.
cmake -S . -B build -G Ninja -DQUILTMERE_BUILD_TESTS=ON -DQUILTMERE_BUILD_BENCH=ON \
  -DQUILTMERE_BUILD_PYTHON=ON -DQUILTMERE_BUILD_PAGE=ON
cmake --build build
phase "normal build"
# Static analysis needs only the normal build's compile commands, and a few
# minutes of both cores; the suite, the WebAssembly tests and above all the
# page tests leave a core idle much of the time. So it runs beside them at
# the lowest priority, which takes next to nothing from them, in a session
# of its own (so that the trap above can end all of it), and the command
# waits for it after the page tests. Where the kernel groups each session's
# processes for the scheduler (autogroup), a nice value counts only within
# the group, and the new session would take half of the processor from the
# tests whatever its nice value: the group itself is set to the lowest
# priority too.
analysis_log=build/static-analysis.log
setsid --wait bash -c '[ ! -w /proc/self/autogroup ] || echo 19 >/proc/self/autogroup
                       exec nice -n 19 bash scripts/static-analysis.sh build' >"$analysis_log" 2>&1 &
analysis=$!
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
phase "normal suite"
bash scripts/wasm-tests.sh build
phase "WebAssembly build and tests"
# The normal build has built the page (web/CMakeLists.txt) for installing:
# the page tests test that one.
bash scripts/page-tests.sh build/web/quiltmere.html build/quiltmere-render
phase "page tests"
analysis_status=0
wait "$analysis" || analysis_status=$?
analysis=
cat "$analysis_log"
[ "$analysis_status" -eq 0 ] || exit "$analysis_status"
phase "static analysis (what was left of it after the page tests)"

# Sanitizers: any report ends the process that made it, so its test fails.
# Reports also go to files, so that one from a process whose end no test
# looks at (a program started in the background) still fails the run.
# Leaks count as reports, except the few that libraries below us keep until
# exit on purpose (tests/robust/lsan.supp).
# The benchmarks have no tests: the sanitized build leaves them out.
cmake -S . -B build-asan -G Ninja -DQUILTMERE_SANITIZE=ON -DQUILTMERE_BUILD_BENCH=OFF
cmake --build build-asan
phase "sanitized build"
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
phase "sanitized suite"

fuzz_seconds=${FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" -gt 0 ]; then
  bash scripts/fuzz.sh "$fuzz_seconds"
  phase "fuzzing"
fi

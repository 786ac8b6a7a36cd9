#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each one
# for a while, starting from its seed corpus under fuzz/corpus/<target>/.
#
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]
#
# SECONDS_PER_TARGET defaults to 10; the targets default to all of them.
# Inputs found along the way go to build-fuzz/corpus/<target>/, never into
# the repository; a failing input is kept as build-fuzz/crashes/<target>-*
# and the script fails. Rerun one with: build-fuzz/fuzz/<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text_to_real start_path patch_file)
case "$seconds" in
  '' | *[!0-9]*) echo "fuzz.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac

build=build-fuzz
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DQUILTMERE_FUZZ=ON > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target fuzz-targets

for target in "${targets[@]}"; do
  [ -d "fuzz/corpus/$target" ] || { echo "fuzz.sh: no target '$target'" >&2; exit 2; }
  mkdir -p "$build/corpus/$target" "$build/crashes"
  echo "== fuzzing $target for $seconds s"
  # A single input may take at most 10 s: anything slower counts as a hang.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="fuzz/$target.dict" -artifact_prefix="$build/crashes/$target-" \
    -print_final_stats=1 "$build/corpus/$target" "fuzz/corpus/$target" \
    > "$build/$target.log" 2>&1 ||
    { tail -n 60 "$build/$target.log" >&2; echo "fuzz.sh: $target failed (log: $build/$target.log)" >&2; exit 1; }
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/$target.log"
done

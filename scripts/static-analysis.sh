#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) and cppcheck over src/ with the
# compile commands of a configured build. Any finding fails the run; a
# finding that is wrong for this code is suppressed where it stands, with
# its reason on the same line.
#
#   bash scripts/static-analysis.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] ||
  { echo "static-analysis: $build/compile_commands.json missing; configure first" >&2; exit 2; }

# Only our own sources under src/, not what moc and rcc generate.
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
python3 - "$build/compile_commands.json" "$db/compile_commands.json" "$PWD/src/" <<'PY'
import json, sys
entries = [e for e in json.load(open(sys.argv[1]))
           if e["file"].startswith(sys.argv[3]) and "_autogen" not in e["file"]]
json.dump(entries, open(sys.argv[2], "w"))
PY

status=0
echo "== clang-tidy"
run-clang-tidy -p "$db" -quiet -j "$(nproc)" "$PWD/src/" >"$db/tidy.log" 2>&1 || status=1
grep -E 'warning:|error:' "$db/tidy.log" | grep -v 'warnings generated' || true
[ "$status" -eq 0 ] || { echo "static-analysis: clang-tidy found problems (above)" >&2; }

echo "== cppcheck"
cppcheck --project="$db/compile_commands.json" --enable=warning,performance,portability \
  --inline-suppr --quiet --error-exitcode=1 -j "$(nproc)" \
  --suppress=missingIncludeSystem || { status=1; echo "static-analysis: cppcheck found problems (above)" >&2; }

[ "$status" -eq 0 ] && echo "static-analysis: clean"
exit "$status"

#!/usr/bin/env bash
# Runs the page's tests (tests/web/test_page.py) in each browser engine at
# once, one browser per engine for the whole table; fails if any engine
# fails, and shows each engine's report when it is done.
#
#   bash scripts/page-tests.sh PAGE.html QUILTMERE_RENDER [ENGINE...]
#
# ENGINE: chromium, firefox, webkit (default: all three). WebKit runs under
# xvfb-run, as its MiniBrowser needs an X display.
set -uo pipefail
cd "$(dirname "$0")/.."
page=$1 render=$2
shift 2
engines=("$@")
[ ${#engines[@]} -gt 0 ] || engines=(chromium firefox webkit)

logs=$(mktemp -d)
declare -A jobs
for engine in "${engines[@]}"; do
  run=(/usr/bin/python3 tests/web/test_page.py "$engine" "$page" "$render")
  [ "$engine" = webkit ] && run=(xvfb-run -a "${run[@]}")
  "${run[@]}" >"$logs/$engine.log" 2>&1 &
  jobs[$engine]=$!
done

failed=()
for engine in "${engines[@]}"; do
  if wait "${jobs[$engine]}"; then status=passed; else status=FAILED; failed+=("$engine"); fi
  echo "== page tests in $engine: $status"
  cat "$logs/$engine.log"
done
rm -rf "$logs"
if [ ${#failed[@]} -gt 0 ]; then
  echo "page-tests.sh: failed in ${failed[*]}" >&2
  exit 1
fi

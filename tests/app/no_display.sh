#!/usr/bin/env bash
# The real program without a display: one clear line on stderr, status 1.
set -u
program=$1
failures=0

check() {  # check WHAT EXPECTED-WORDS COMMAND...
  local what=$1 words=$2
  shift 2
  local err status lines
  err=$(timeout 30 "$@" 2>&1 >/dev/null)
  status=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q -- "$words" <<<"$err" ||
     ! grep -q "xvfb-run" <<<"$err"; then
    echo "FAIL: $what: status $status, stderr:"
    printf '%s\n' "$err"
    failures=$((failures + 1))
  else
    echo "ok: $what: $err"
  fi
}

check "no display set" "no display found" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"

# A display number with no server behind it.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
check "display :$n not there" "cannot open the display \":$n\"" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n" "$program"

[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Both programs answer --help, --version and a bad option from a terminal
# without a display: nothing may try to open a window before that.
#
# Usage: command_line.sh QUILTMERE QUILTMERE_RENDER VERSION
set -u
quiltmere=$1 render=$2 version=$3
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number with no server behind it: a program that tried to open
# it would fail, not answer.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

# expect STATUS STDOUT-PATTERN STDERR-PATTERN PROGRAM ARGS...
# An empty pattern means that stream must be empty.
expect() {
  local status=$1 out_pattern=$2 err_pattern=$3
  shift 3
  local what="${*##*/}" got display
  for display in unset ":$n"; do
    if [ "$display" = unset ]; then
      timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
        >"$work/out" 2>"$work/err"
    else
      timeout 30 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$@" \
        >"$work/out" 2>"$work/err"
    fi
    got=$?
    local problem=
    [ "$got" -eq "$status" ] || problem="status $got, expected $status"
    if [ -z "$out_pattern" ]; then
      [ -s "$work/out" ] && problem="$problem; stdout not empty"
    else
      grep -Eq -- "$out_pattern" "$work/out" || problem="$problem; stdout lacks /$out_pattern/"
    fi
    if [ -z "$err_pattern" ]; then
      [ -s "$work/err" ] && problem="$problem; stderr not empty"
    else
      grep -Eq -- "$err_pattern" "$work/err" || problem="$problem; stderr lacks /$err_pattern/"
    fi
    if [ -n "$problem" ]; then
      echo "FAIL: $what (DISPLAY $display): ${problem#; }"
      sed 's/^/  stdout: /' "$work/out"
      sed 's/^/  stderr: /' "$work/err"
      failures=$((failures + 1))
    fi
  done
  echo "ok: $what -> $status"
}

v=${version//./\\.}
for p in "$quiltmere" "$render"; do
  name=${p##*/}
  expect 0 "^Usage: $name " "" "$p" --help
  expect 0 "^$name $v\$" "" "$p" --version
  expect 2 "" "^$name: .*bogus" "$p" --bogus
done
expect 0 "^Usage: quiltmere " "" "$quiltmere" -h
expect 0 "^Usage: quiltmere-render " "" "$render" -h
expect 0 "^quiltmere $v\$" "" "$quiltmere" -v
expect 0 "Qt's common options" "" "$quiltmere" --help
expect 2 "" "Try 'quiltmere --help'" "$quiltmere" --bogus
expect 2 "" "^quiltmere: unexpected argument 'stray'" "$quiltmere" stray
expect 2 "" "^quiltmere: .*-platform" "$quiltmere" -platform
# Qt's own options are accepted and left for Qt.
expect 0 "^quiltmere $v\$" "" "$quiltmere" -platform offscreen -style fusion --version
expect 1 "" "no display found" env -u DISPLAY "$quiltmere" -reverse -style fusion
# Qt's X11 options too, each with its value.
expect 0 "^quiltmere $v\$" "" "$quiltmere" -name x -title x -icon x -visual 0x21 -testability \
  -display :0 -geometry 300x200+10+10 -style fusion -sync -nograb --version
expect 2 "" "^quiltmere: .*-name" "$quiltmere" -name
expect 2 "" "^quiltmere: unexpected argument 'stray'" "$quiltmere" -title x stray
# A patch file that does not read is told before any window opens; one that
# reads gets as far as the display.
printf 'join 0.5\n1 2 3\n' > "$work/short.txt"
"$render" --print-patches > "$work/good.txt"
expect 2 "" "^quiltmere: $work/short.txt:3:1: the file ends after 1 point" \
  "$quiltmere" --patches "$work/short.txt"
expect 2 "" "^quiltmere: cannot open '$work/none.txt'" "$quiltmere" --patches "$work/none.txt"
expect 2 "" "^quiltmere: .*patches" "$quiltmere" --patches
expect 1 "" "no display found" env -u DISPLAY "$quiltmere" --patches "$work/good.txt"

[ "$failures" -eq 0 ]

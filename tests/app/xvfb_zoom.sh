#!/usr/bin/env bash
# The view window's zoom on a real X server, driven with xdotool: Ctrl++
# twice shows the picture at three screen pixels per picture pixel, held
# block for block against `quiltmere-render --scale 3`; a drag turns a
# degree for every two pixels as at zoom 1; Ctrl+0 gives back the described
# window; F11 shows the picture alone on the whole screen at the largest
# zoom it holds, and F11 again goes back.
set -u
program=$1 render=$2 xscreen=$3

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/xserver.sh"

# Room for zoom 3 beside the panel: 350 + 1500 across, 90 + 1515 down.
start_xserver 2000x1700

# Waits until the screen region X Y W H equals the top left of the picture
# in FILE.
wait_for() {  # wait_for WHAT FILE X Y W H
  local what=$1
  shift
  for _ in $(seq 50); do
    "$xscreen" compare "$@" >"$work/compare" 2>&1 && { echo "ok: $what"; return; }
    sleep 0.2
  done
  "$xscreen" save "$work/screen.png"
  fail "$what: $(cat "$work/compare")"
}

wait_for_size() {  # wait_for_size WHAT WxH
  for _ in $(seq 50); do
    xdotool getwindowgeometry "$view" | grep -q "Geometry: $2\$" && { echo "ok: $1"; return; }
    sleep 0.2
  done
  fail "$1: $(xdotool getwindowgeometry "$view")"
}

"$program" >"$work/app.log" 2>&1 &
app=$!
panel=$(window_of "Quiltmere - Control Panel")
view=$(window_of "Quiltmere of Beziere Bicubic Plane")
[ -n "$panel" ] && [ -n "$view" ] || fail "the windows did not appear"
wait_for_size "the described window" 500x505
# "Start" at 45 + 216, 89 + 95.
xdotool mousemove 261 184 click 1
# The picture shows from (351, 91) inside the bevel; its last column and row
# lie under the bevel.
wait_for "Start at zoom 1" "$(reference start)" 351 91 499 504

xdotool windowfocus --sync "$view" key ctrl+plus
wait_for_size "Ctrl++ doubles the window" 1000x1010
xdotool key ctrl+equal
wait_for_size "Ctrl+= makes it three times" 1500x1515
wait_for "zoom 3: every pixel a 3 x 3 block" "$(reference start3 --scale 3)" 351 91 1499 1514

# 20 pixels right: Alfa 20 - 10, whatever the zoom.
drag 1000 700 20 0
wait_for "a drag at zoom 3 turns a degree per two pixels" \
  "$(reference a10 --alfa 10 --scale 3)" 351 91 1499 1514

xdotool windowfocus --sync "$view" key ctrl+0
wait_for_size "Ctrl+0 gives back the described window" 500x505
wait_for "zoom 1 again" "$(reference a10-1 --alfa 10)" 351 91 499 504

# Full screen: 2000 x 1700 holds zoom 3, centred: (250, 92).
xdotool windowfocus --sync "$view" key F11
wait_for_size "F11 fills the screen" 2000x1700
wait_for "full screen at zoom 3, centred" "$work/a10.png" 251 93 1499 1514
xdotool key F11
wait_for_size "F11 again goes back" 500x505
wait_for "back at zoom 1" "$work/a10-1.png" 351 91 499 504

xdotool windowfocus --sync "$view" key ctrl+q
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: the program ends with status 0"

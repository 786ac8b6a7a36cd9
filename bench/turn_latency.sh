#!/usr/bin/env bash
# The latency of turning the view by dragging, at the X server: the program
# runs on a private Xvfb, "Start" is clicked, the left button is pressed on
# the picture, and xturn-latency moves the pointer one degree at a time and
# times each motion until the server reports the view window's picture
# changed. With ZOOM, the view window is zoomed to it first (Ctrl++). With
# MODE "point", edit mode is turned on (E) and the button pressed on the mark
# of point 11 (patch 1, row 2, column 2), so each motion moves that point and
# draws the data again; the patch file the program opened must have that
# point moved, and no other, when Ctrl+S saves it at the end.
#   bash bench/turn_latency.sh [BUILD_DIR] [SAMPLES] [ZOOM] [turn|point]
set -euo pipefail
build=${1:-build} samples=${2:-200} zoom=${3:-1} mode=${4:-turn}
case $mode in turn | point) ;; *) echo "MODE is turn or point, not $mode" >&2; exit 2 ;; esac
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -x "$build/bench/xturn-latency" ] || { echo "build the target xturn-latency first" >&2; exit 1; }

work=$(mktemp -d)
xvfb= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Room for zoom 3 beside the panel.
Xvfb -displayfd 3 -screen 0 2000x1700x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

"$build/quiltmere-render" --print-patches >"$work/patches.txt"
cp "$work/patches.txt" "$work/opened.txt"
"$build/quiltmere" --patches "$work/opened.txt" >/dev/null 2>&1 &
app=$!
view=$(timeout 20 xdotool search --sync --onlyvisible --name "^Quiltmere of Beziere Bicubic Plane\$" | head -n 1)
timeout 20 xdotool search --sync --onlyvisible --name "^Quiltmere - Control Panel\$" >/dev/null
# "Start" on the panel at 45, 89; the picture from 351, 91 on the screen.
xdotool mousemove 261 184 click 1
sleep 0.5
for ((i = 1; i < zoom; i++)); do xdotool windowfocus --sync "$view" key ctrl+plus; done
sleep 0.5
xdotool getwindowgeometry "$view" | grep -q "Geometry: $((500 * zoom))x$((505 * zoom))\$" ||
  { echo "the view window did not zoom to $zoom" >&2; exit 1; }
# Point 11's mark at the designed view lies at picture pixel (199.95, 213.52).
if [ "$mode" = point ]; then
  x=$((351 + 19995 * zoom / 100)) y=$((91 + 21352 * zoom / 100))
  xdotool windowfocus --sync "$view" key e
  sleep 0.3
else
  x=600 y=300
fi
xdotool mousemove "$x" "$y" mousedown 1
sleep 0.2
"$build/bench/xturn-latency" "$view" "$x" "$y" "$samples" | tail -n 1
# The last motion may have put the point back where it was: a longer one
# moves it for sure before the check below.
[ "$mode" = point ] && xdotool mousemove "$((x - 20 * zoom))" "$y" && sleep 0.3
xdotool mouseup 1
if [ "$mode" = point ]; then
  xdotool windowfocus --sync "$view" key ctrl+s
  sleep 0.5
  [ "$(diff "$work/patches.txt" "$work/opened.txt" | grep -c '^>')" = 1 ] ||
    { echo "the press grabbed no point, or moved more than one" >&2; exit 1; }
fi

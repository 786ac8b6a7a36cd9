#!/usr/bin/env bash
# Regenerates the pictures in docs/images:
#   quiltmere-windows.png  both windows after "Start", taken under Xvfb
#   default-view.png       the picture quiltmere-render draws with its defaults
#   join-1.png, join-0.4.png, join-0.png
#                          the same with the join factors 1, 0.4 and 0
#   edit-points.png        the view window in edit mode, a point the join
#                          derives being dragged
# Usage: scripts/screenshots.sh [BUILD_DIR]     (default: build)
# Builds quiltmere and quiltmere-render there first if needed. Needs Xvfb,
# xdotool and ImageMagick (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
out=docs/images
panel_caption="Quiltmere - Control Panel"
view_caption="Quiltmere of Beziere Bicubic Plane"
# Centre of "Start" in the panel's client area.
start_x=216
start_y=95

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null ||
    { echo "screenshots: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target quiltmere quiltmere-render
mkdir -p "$out"

tmp=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  local pid
  for pid in $app_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

"$build/quiltmere-render" --out "$tmp/default-view.png"
for k in 1 0.4 0; do "$build/quiltmere-render" --join "$k" --out "$out/join-$k.png"; done

# A private X server; it picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$tmp/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY

# The picture must not depend on the caller's Qt settings.
env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
  QT_QPA_PLATFORM=xcb "$build/quiltmere" >"$tmp/app.log" 2>&1 &
app_pid=$!

find_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "screenshots: no window \"$1\"" >&2
  cat "$tmp/app.log" >&2
  return 1
}
panel=$(find_window "$panel_caption")
view=$(find_window "$view_caption")

# Geometry of a window's client area as "X Y W H" in root coordinates.
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { print x, y, w, h }'
}
read -r px py pw ph < <(geometry "$panel")
read -r vx vy vw vh < <(geometry "$view")

xdotool mousemove --sync $((px + start_x)) $((py + start_y)) click 1

# Wait until the view shows what quiltmere-render draws: that both agree is
# the point of putting the two pictures side by side in the README. The
# picture sits inside the view window's one-pixel bevel, so its last column
# and row are hidden; the rest must match pixel for pixel.
convert "$tmp/default-view.png" -crop 499x504+0+0 +repage -alpha off "$tmp/expected.ppm"
differing() {
  compare -metric AE "$tmp/view.ppm" "$tmp/expected.ppm" null: 2>&1 || true
}
drawn=""
for _ in $(seq 50); do
  import -display "$DISPLAY" -window root "$tmp/root.png"
  convert "$tmp/root.png" -crop "499x504+$((vx + 1))+$((vy + 1))" +repage -alpha off "$tmp/view.ppm"
  if [ "$(differing)" = 0 ]; then
    drawn=yes
    break
  fi
  sleep 0.2
done
if [ -z "$drawn" ]; then
  echo "screenshots: after \"Start\" the view window does not show the picture" \
       "quiltmere-render draws (differing pixels: $(differing))" >&2
  cp "$tmp/root.png" "$out/screenshot-failed.png"
  echo "screenshots: the screen is saved in $out/screenshot-failed.png" >&2
  exit 1
fi

# No window manager runs under Xvfb, so the windows have no frames: put each
# client area on a plain background with a thin border and its real caption
# above it, at the positions the program gave them.
margin=16
title=18
left=$(( (px < vx ? px : vx) - margin ))
top=$(( (py < vy ? py : vy) - title - margin ))
right=$(( (px + pw > vx + vw ? px + pw : vx + vw) + margin ))
bottom=$(( (py + ph > vy + vh ? py + ph : vy + vh) + margin ))
convert "$tmp/root.png" -crop "${pw}x${ph}+$px+$py" +repage "$tmp/panel.png"
convert "$tmp/root.png" -crop "${vw}x${vh}+$vx+$vy" +repage "$tmp/viewwin.png"
convert -size "$((right - left))x$((bottom - top))" xc:'#dfe3e8' \
  -font DejaVu-Sans -pointsize 12 \
  -fill '#3c4a5c' -stroke '#3c4a5c' \
  -draw "rectangle $((px - left - 1)),$((py - top - title - 1)) $((px - left + pw)),$((py - top + ph))" \
  -draw "rectangle $((vx - left - 1)),$((vy - top - title - 1)) $((vx - left + vw)),$((vy - top + vh))" \
  -fill white -stroke none \
  -annotate "+$((px - left + 6))+$((py - top - 5))" "$(xdotool getwindowname "$panel")" \
  -annotate "+$((vx - left + 6))+$((vy - top - 5))" "$(xdotool getwindowname "$view")" \
  "$tmp/panel.png" -geometry "+$((px - left))+$((py - top))" -composite \
  "$tmp/viewwin.png" -geometry "+$((vx - left))+$((vy - top))" -composite \
  -strip -define png:exclude-chunks=date,time "$tmp/windows.png"

# Edit mode (E), and the round mark of the second patch's row 1, column 1
# (at picture pixel 303.90, 257.48 in the designed view) dragged down and to
# the left, taken while the button is still down.
xdotool windowfocus --sync "$view" key e
sleep 0.3
mark_x=$((vx + 1 + 303)) mark_y=$((vy + 1 + 257))
xdotool mousemove --sync "$mark_x" "$mark_y" mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((mark_x - 6 * step)) $((mark_y + 5 * step))
  sleep 0.05
done
sleep 0.3
import -display "$DISPLAY" -window root "$tmp/editing.png"
xdotool mouseup 1
convert "$tmp/editing.png" -crop "${vw}x${vh}+$vx+$vy" +repage \
  -strip -define png:exclude-chunks=date,time "$tmp/edit-points.png"
if [ "$(compare -metric AE "$tmp/edit-points.png" "$tmp/viewwin.png" null: 2>&1 || true)" = 0 ]; then
  echo "screenshots: edit mode and the drag changed nothing in the view window" >&2
  exit 1
fi

# The pictures only replace the committed ones once everything worked.
cp "$tmp/default-view.png" "$out/default-view.png"
mv "$tmp/windows.png" "$out/quiltmere-windows.png"
mv "$tmp/edit-points.png" "$out/edit-points.png"
rm -f "$out/screenshot-failed.png"
echo "wrote $out/quiltmere-windows.png, $out/edit-points.png and $out/default-view.png"

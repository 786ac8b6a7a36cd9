#!/usr/bin/env bash
# Runs the real program on a private X server and uses it as a person would:
# click "Start", type an angle, press Up, copy the picture with Ctrl+C, save
# it from the right-click menu and with Ctrl+Alt+S, click "Exit"; then, in a
# second run, close the panel and the view window; then end it with Ctrl+Q
# from an edit of the panel, and from the view window alone. After each step
# the picture on the screen must equal the render tool's picture for the
# same panel values, pixel for pixel, the clipboard and the saved files must
# hold what the render tool writes, and the program must end with status 0.
# Both windows carry the program's icon and the window class its launcher
# names. Qt's X11 options (-display, -name, -title, ...) reach Qt.
set -u
program=$1 render=$2 xscreen=$3

for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/xserver.sh"

start_xserver 1024x768

# Screen positions: without a window manager the client areas sit at the
# windows' positions, the panel at 45, 89 and the view window at 350, 90.
# The picture shows from (351, 91) inside the view window's bevel; its last
# column and row lie under the bevel.
picture=(351 91 499 504)
at_panel() { echo $((45 + $1)) $((89 + $2)); }
start_button=$(at_panel 216 95)
exit_button=$(at_panel 262 95)
alfa_text=$(at_panel 120 43)

start_program() {
  "$program" >"$work/app.log" 2>&1 &
  app=$!
  panel=$(window_of "Quiltmere - Control Panel")
  view=$(window_of "Quiltmere of Beziere Bicubic Plane")
  [ -n "$panel" ] && [ -n "$view" ] || fail "the windows did not appear"
  xdotool getwindowgeometry "$view" | grep -q "Position: 350,90" || fail "view window misplaced"
  xdotool getwindowgeometry "$view" | grep -q "Geometry: 500x505" || fail "view window size"
  xdotool getwindowgeometry "$panel" | grep -q "Position: 45,89" || fail "panel misplaced"
  local w
  for w in "$panel" "$view"; do
    xprop -id "$w" WM_CLASS | grep -q '= "quiltmere", "quiltmere"$' ||
      fail "window class: $(xprop -id "$w" WM_CLASS)"
    xprop -id "$w" _NET_WM_ICON | grep -q 'Icon (48 x 48)' || fail "a window has no icon"
  done
}

# Waits until the picture on the screen equals what COMMAND shows.
wait_for() {  # wait_for WHAT xscreen-arguments...
  local what=$1
  shift
  for _ in $(seq 50); do
    "$xscreen" "$@" "${picture[@]}" >"$work/compare" 2>&1 && { echo "ok: $what"; return; }
    sleep 0.2
  done
  "$xscreen" save "$work/screen.png"
  fail "$what: $(cat "$work/compare")"
}

# Answers the save dialog with a file name and waits for the file.
save_as() {  # save_as FILE
  local dialog
  dialog=$(window_of "Save Picture") || true
  [ -n "$dialog" ] || fail "no save dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key ctrl+a type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 50); do
    [ -s "$1" ] && ! xdotool search --onlyvisible --name "^Save Picture\$" >/dev/null && return
    sleep 0.2
  done
  fail "the dialog did not save $1"
}

same_file() {  # same_file WHAT GOT EXPECTED
  cmp -s "$2" "$3" || { diff "$2" "$3" | head -20; fail "$1: $2 differs from $3"; }
  echo "ok: $1"
}

wait_for_end() {
  for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$app" 2>/dev/null && fail "$1: the program is still running"
  wait "$app"
  local status=$?
  app=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  echo "ok: $1 ends the program with status 0"
}

click() { xdotool mousemove $1 $2 click 1; }

# Run 1: Start, an angle typed, Up, Exit.
start_program
wait_for "white at start-up" fill ffffff
click $start_button
wait_for "Start draws the default picture" compare "$(reference start)"
click $alfa_text
xdotool key ctrl+a type --delay 50 45
wait_for "typed angle 45 redraws" compare "$(reference alfa45 --alfa 45)"
xdotool key Up
wait_for "Up steps to 50" compare "$(reference alfa50 --alfa 50)"

# Copy and save in the view window: the keys and the right-click menu.
xdotool windowfocus --sync "$view"
xdotool key ctrl+c
for _ in $(seq 25); do
  "$xscreen" clipboard "$work/alfa50.png" >"$work/compare" 2>&1 && break
  sleep 0.2
done
"$xscreen" clipboard "$work/alfa50.png" >"$work/compare" 2>&1 ||
  fail "Ctrl+C: $(cat "$work/compare")"
echo "ok: Ctrl+C copies the picture"
"$render" --alfa 50 --out "$work/alfa50.svg" || fail "render tool failed for the SVG"
xdotool mousemove $((picture[0] + 200)) $((picture[1] + 200)) click 3
# "s" chooses the menu's "Save Picture As..." once the menu is up; before
# that the view window takes it and does nothing.
for _ in $(seq 25); do
  sleep 0.2
  xdotool key s
  xdotool search --onlyvisible --name "^Save Picture\$" >/dev/null && break
done
save_as "$work/saved.svg"
same_file "the right-click menu saves the SVG the render tool writes" "$work/saved.svg" "$work/alfa50.svg"
xdotool windowfocus --sync "$view"
xdotool key ctrl+alt+s
save_as "$work/saved.png"
same_file "Ctrl+Alt+S saves the PNG the render tool writes" "$work/saved.png" "$work/alfa50.png"
wait_for "the picture is unchanged" compare "$work/alfa50.png"
click $exit_button
wait_for_end "Exit"

# Run 2: closing the panel only hides it; closing the view window ends it.
start_program
"$xscreen" close "$panel"
sleep 1
kill -0 "$app" 2>/dev/null || fail "closing the panel ended the program"
xdotool search --onlyvisible --name "^Quiltmere - Control Panel\$" >/dev/null &&
  fail "the panel is still shown"
"$xscreen" close "$view"
wait_for_end "closing the view window"

# Run 3: Ctrl+Q typed into an edit of the panel.
start_program
click $(at_panel 213 43)
xdotool key ctrl+q
wait_for_end "Ctrl+Q in the panel"

# Run 4: Ctrl+Q in the view window, the panel closed.
start_program
"$xscreen" close "$panel"
sleep 1
xdotool windowfocus --sync "$view" key ctrl+q
wait_for_end "Ctrl+Q in the view window"

# Run 5: Qt's X11 options reach Qt. The server comes from -display alone,
# -name gives the window class, -title and -geometry apply to the first
# window shown (the view window); -visual, -testability and -style are taken
# without complaint.
visual=$(xdpyinfo 2>/dev/null | awk '/default visual id/ { print $4 }')
env -u DISPLAY "$program" -display "$DISPLAY" -name quiltmere-x11 -title "Titled by Qt" \
  -geometry 500x505+360+100 -visual "${visual:-0x21}" -testability -style fusion \
  >"$work/app.log" 2>&1 &
app=$!
titled=$(window_of "Titled by Qt")
[ -n "$titled" ] || fail "-title did not reach Qt"
xprop -id "$titled" WM_CLASS | grep -q '= "quiltmere-x11", "quiltmere"$' ||
  fail "-name: $(xprop -id "$titled" WM_CLASS)"
xdotool getwindowgeometry "$titled" | grep -q "Position: 360,100" || fail "-geometry"
echo "ok: Qt's X11 options reach Qt"
xdotool windowfocus --sync "$titled" key ctrl+q
wait_for_end "Ctrl+Q after Qt's X11 options"

# Run 6: turning the view by dragging the picture and with the arrow keys.
no_box() {  # the fault report's box never came up
  xdotool search --onlyvisible --name "^Quiltmere\$" >/dev/null && fail "$1: an error box came up"
  echo "ok: $1 without an error box"
}
start_program
drag 600 300 -40 30
sleep 0.5
wait_for "a drag before Start turns nothing" fill ffffff
click $start_button
wait_for "Start" compare "$work/start.png"
drag 600 300 20 0
wait_for "dragging right 20 pixels turns to Alfa 10" compare "$(reference a10b30 --alfa 10)"
drag 600 300 0 20
wait_for "dragging down 20 pixels turns to Beta 40" compare "$(reference a10b40 --alfa 10 --beta 40)"
xdotool windowfocus --sync "$view"
xdotool key Right Right Down
wait_for "Right, Right, Down turn to 20, 35" compare "$(reference a20b35 --alfa 20 --beta 35)"
xdotool key Down
wait_for "Down turns to Beta 30" compare "$work/start.png"
drag 840 300 -142 0
wait_for "dragging left across Alfa 90 at Beta 30 passes on to 91" \
  compare "$(reference a91 --alfa 91)"
no_box "crossing 90"
drag 840 300 -178 0
wait_for "across 180 to 181" compare "$(reference a181 --alfa 181)"
no_box "crossing 180"
drag 840 300 -178 0
wait_for "across 270 to 271" compare "$(reference a271 --alfa 271)"
no_box "crossing 270"
drag 400 300 4 0
wait_for "back across 270 to 269" compare "$(reference a269 --alfa 269)"
no_box "crossing 270 back"
click $start_button
wait_for "Start draws the turned angles" compare "$work/a269.png"
click $exit_button
wait_for_end "Exit after turning"
echo "all steps passed"

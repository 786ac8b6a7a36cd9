# Sourced by the tests that run the real program on a private X server:
# their scratch folder ($work), the server and the program ended at exit,
# fail, the server started, the windows found by title and the render
# tool's pictures, and a drag. The sourcing script sets $render first.

work=$(mktemp -d)
xvfb= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log"
  exit 1
}

# Starts Xvfb with one screen of SIZE (WxH) on a display number it picks and
# writes when ready, and makes it this script's display.
start_xserver() {  # start_xserver WxH
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  grep -q . "$work/display" || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
}

window_of() {  # the id of the visible window titled exactly $1
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

reference() {  # reference NAME render-arguments...
  local name=$1
  shift
  "$render" "$@" --out "$work/$name.png" || fail "render tool failed for $name"
  echo "$work/$name.png"
}

# Presses at X, Y, moves by DX, DY in steps of 2 pixels (the program sees
# every whole degree on the way) and lets go.
drag() {  # drag X Y DX DY
  local x=$1 y=$2 dx=$3 dy=$4 n i args=()
  n=$(( (${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 2 ))
  for ((i = 1; i <= n; i++)); do
    args+=(mousemove $((x + dx * i / n)) $((y + dy * i / n)) sleep 0.01)
  done
  xdotool mousemove "$x" "$y" mousedown 1 "${args[@]}" mouseup 1
}

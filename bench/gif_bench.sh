#!/usr/bin/env bash
# A turntable of 360 views (--alfa 1:360:1 --beta 25) as one GIF from one
# quiltmere-render process, against ImageMagick's plain conversion of the
# same views written as numbered PNGs. Prints the render's wall and CPU
# time (median of the runs) and both file sizes.
#   bash bench/gif_bench.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
render=$(realpath "$build/quiltmere-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
  /usr/bin/time -f '%e %U %S' -o times -a "$render" --alfa 1:360:1 --beta 25 --out t.gif
done
wall=$(awk '{ print $1 }' times | median)
cpu=$(awk '{ print $2 + $3 }' times | median)
gif=$(stat -c %s t.gif)

"$render" --alfa 1:360:1 --beta 25 --out f-%03d.png
/usr/bin/time -f '%e' -o convert-time convert -delay 4 -loop 0 f-*.png im.gif
magick=$(stat -c %s im.gif)

printf '360 frames, one GIF, one process: %.2f s wall, %.2f s CPU (median of %d)\n' \
  "$wall" "$cpu" "$runs"
printf 'quiltmere-render GIF: %d bytes\n' "$gif"
printf 'ImageMagick convert -delay 4 -loop 0 of the PNGs: %d bytes (%.1f s)\n' \
  "$magick" "$(cat convert-time)"
awk -v g="$gif" -v m="$magick" 'BEGIN { printf "GIF / ImageMagick = %.3f\n", g / m }'

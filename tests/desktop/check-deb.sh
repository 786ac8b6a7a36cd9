#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what a fresh machine gets
# from it: the control data, the file list, the libraries the programs link
# against the declared dependencies, the launcher and the icon. The package is
# unpacked into a scratch folder with dpkg -x; nothing is installed system-wide.
#
# Usage: check-deb.sh CPACK BUILD_DIR WORK_DIR VERSION
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 CPACK BUILD_DIR WORK_DIR VERSION" >&2
  exit 2
fi
cpack=$1 build=$2 work=$3 version=$4

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
die() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  die "cpack -G DEB failed"
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || die "expected one .deb in $work/out, found ${#debs[@]}"
deb=${debs[0]}
echo "package: $deb"

# --- control data -----------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || fail "control field $1 is '$got', expected '$2'"
}
expect_field Package quiltmere
expect_field Version "$version"
expect_field Architecture "$(dpkg --print-architecture)"
for f in Maintainer Section Description Installed-Size; do
  [ -n "$(field "$f")" ] || fail "control field $f is missing or empty"
done

depends=$(field Depends)
echo "Depends: $depends"
# Package names only: alternatives split, versions and arch qualifiers dropped.
mapfile -t dep_names < <(tr ',|' '\n' <<<"$depends" |
  sed -E 's/\(.*\)//; s/[[:space:]]//g; s/:[a-z0-9]+$//' | grep -v '^$' || true)
has_dep() { printf '%s\n' "${dep_names[@]}" | grep -qxF -- "$1"; }
for p in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  has_dep "$p" || fail "Depends does not name the Qt runtime package $p"
done

# --- file list --------------------------------------------------------------
mapfile -t entries < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
has_entry() { printf '%s\n' "${entries[@]}" | grep -qxF -- "$1"; }
for e in ./usr/bin/quiltmere ./usr/bin/quiltmere-render \
         ./usr/share/applications/quiltmere.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quiltmere.svg; do
  has_entry "$e" || fail "the package lacks $e"
done
for e in "${entries[@]}"; do
  case "$e" in
    ./ | ./usr/ | ./usr/*) ;;
    *) fail "the package installs outside /usr: $e" ;;
  esac
done

# --- unpacked into a scratch root ---------------------------------------------
root=$work/root
dpkg -x "$deb" "$root"

bins=()
for f in "$root"/usr/bin/*; do bins+=("$f"); done
[ ${#bins[@]} -eq 2 ] ||
  fail "usr/bin should hold quiltmere and quiltmere-render only, holds: ${bins[*]##*/}"

# Every library a program links must come from a package that Depends names.
owner() {
  local p out
  for p in "$1" "/usr$1" "${1#/usr}" "$(readlink -f "$1")"; do
    if out=$(dpkg-query -S "$p" 2>/dev/null); then
      out=${out%%: /*}
      out=${out%%,*}
      echo "${out%%:*}"
      return 0
    fi
  done
  return 1
}
for b in "${bins[@]}"; do
  name=${b##*/}
  [ -x "$b" ] || { fail "$name is not executable"; continue; }
  file -b "$b" | grep -q '^ELF' || { fail "$name is not an ELF program"; continue; }
  while read -r lib; do
    path=$(ldd "$b" | awk -v l="$lib" '$1 == l && $2 == "=>" { print $3 }')
    if [ -z "$path" ] || [ "$path" = not ]; then
      fail "$name needs $lib, which is not found on this machine"
      continue
    fi
    if ! pkg=$(owner "$path"); then
      fail "$name needs $lib ($path), which no Debian package ships"
      continue
    fi
    has_dep "$pkg" || fail "$name links $lib from package $pkg, which Depends does not name"
  done < <(objdump -p "$b" | awk '$1 == "NEEDED" { print $2 }')
done

# The packaged render tool runs and draws (it needs no display).
render=$root/usr/bin/quiltmere-render
if [ -x "$render" ]; then
  if "$render" --out "$work/default.png" 2>"$work/render.err"; then
    file -b "$work/default.png" | grep -q 'PNG image data, 500 x 505' ||
      fail "quiltmere-render from the package wrote no 500 x 505 PNG"
  else
    fail "quiltmere-render from the package failed: $(cat "$work/render.err")"
  fi
fi

# --- launcher and icon ------------------------------------------------------
desktop=$root/usr/share/applications/quiltmere.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/quiltmere.svg
if [ -f "$desktop" ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 ||
      fail "desktop-file-validate rejects the launcher: $(cat "$work/validate.log")"
  else
    echo "note: desktop-file-validate not installed; only the checks below ran"
  fi
  key() { sed -n "/^\[Desktop Entry\]/,/^\[/ s/^$1=//p" "$desktop" | head -n 1; }
  [ "$(key Type)" = Application ] || fail "launcher Type is '$(key Type)'"
  [ "$(key Name)" = Quiltmere ] || fail "launcher Name is '$(key Name)'"
  [ -n "$(key Comment)" ] || fail "launcher has no Comment"
  exec_cmd=$(key Exec)
  exec_cmd=${exec_cmd%% *}
  if [ -z "$exec_cmd" ] || [ ! -x "$root/usr/bin/$exec_cmd" ]; then
    fail "launcher Exec '$exec_cmd' is not a program in the package"
  fi
  [ "$(key Icon)" = quiltmere ] || fail "launcher Icon is '$(key Icon)', expected quiltmere"
  categories=";$(key Categories)"
  for c in Education Graphics; do
    [[ $categories == *";$c;"* ]] || fail "launcher Categories lack $c"
  done
fi
if [ -f "$icon" ]; then
  [ "$(file -b --mime-type "$icon")" = image/svg+xml ] || fail "the icon is not an SVG image"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $deb" >&2
  exit 1
fi
echo "package OK: ${#entries[@]} entries, Depends and launcher checked"

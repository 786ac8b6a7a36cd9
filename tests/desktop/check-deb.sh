#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what a fresh machine gets
# from it: lintian's verdict, the control data, the file list, the libraries
# and plugins the programs load against the declared dependencies, the
# manual pages, the copyright and changelog, the launcher, the AppStream
# metadata and the icon. The package is unpacked into a scratch folder with
# dpkg -x; nothing is installed system-wide.
#
# Usage: check-deb.sh CPACK BUILD_DIR WORK_DIR VERSION SOURCE_DIR
set -euo pipefail

if [ $# -ne 5 ]; then
  echo "usage: $0 CPACK BUILD_DIR WORK_DIR VERSION SOURCE_DIR" >&2
  exit 2
fi
cpack=$1 build=$2 work=$3 version=$4 source=$5

for tool in lintian appstreamcli desktop-file-validate man dpkg-parsechangelog; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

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

# --- lintian ------------------------------------------------------------------
# No error and no warning. Of the informational and pedantic tags, only these
# may remain, each for the reason given:
allowed_tags=(
  # The page (usr/share/quiltmere/quiltmere.html) is the program itself, run
  # in a browser or copied to a course site, not documentation; it lies
  # where programs keep their data, so that it can be found to be copied.
  package-contains-documentation-outside-usr-share-doc
)
lintian --pedantic --display-info --tag-display-limit 0 "$deb" \
  >"$work/lintian.log" 2>"$work/lintian.err" || true
sed 's/^/lintian: /' "$work/lintian.log"
while read -r kind _ tag rest; do
  case "$kind" in
    E: | W:) fail "lintian: $kind $tag $rest" ;;
    I: | P:)
      printf '%s\n' "${allowed_tags[@]}" | grep -qxF -- "$tag" ||
        fail "lintian: $kind $tag $rest (not among the tags allowed to stay)"
      ;;
    *) fail "lintian: unexpected line: $kind $tag $rest" ;;
  esac
done <"$work/lintian.log"
grep -v 'running with root privileges' "$work/lintian.err" | grep . &&
  fail "lintian wrote to stderr (above)"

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
for p in libqt6core6 libqt6gui6 libqt6widgets6; do
  has_dep "$p" || fail "Depends does not name the Qt runtime package $p"
done
# The Python package runs on Debian's python3 with its NumPy.
for p in python3 python3-numpy; do
  has_dep "$p" || fail "Depends does not name $p, which the Python package needs"
done
# In Debian 12 qt6-qpa-plugins holds only the VNC plugin: nothing we load.
has_dep qt6-qpa-plugins && fail "Depends names qt6-qpa-plugins, which holds no plugin we load"
recommends=$(field Recommends)
echo "Recommends: $recommends"
tr ',|' '\n' <<<"$recommends" | sed -E 's/\(.*\)//; s/[[:space:]]//g' | grep -qx qt6-wayland ||
  fail "Recommends does not name qt6-wayland, the Wayland platform plugin"

# --- file list --------------------------------------------------------------
mapfile -t entries < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
has_entry() { printf '%s\n' "${entries[@]}" | grep -qxF -- "$1"; }
for e in ./usr/bin/quiltmere ./usr/bin/quiltmere-render \
         ./usr/share/applications/quiltmere.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quiltmere.svg \
         ./usr/share/metainfo/org.example.quiltmere.metainfo.xml \
         ./usr/share/man/man1/quiltmere.1.gz ./usr/share/man/man1/quiltmere-render.1.gz \
         ./usr/share/doc/quiltmere/copyright ./usr/share/doc/quiltmere/changelog.gz \
         ./usr/share/quiltmere/quiltmere.html \
         ./usr/lib/python3/dist-packages/quiltmere/__init__.py; do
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
extensions=("$root"/usr/lib/python3/dist-packages/quiltmere/_quiltmere.cpython-*.so)
[ ${#extensions[@]} -eq 1 ] || fail "the Python package should hold one extension, holds ${#extensions[@]}"
for b in "${bins[@]}" "${extensions[@]}"; do
  name=${b##*/}
  [ -x "$b" ] || [[ "$name" == *.so ]] || { fail "$name is not executable"; continue; }
  file -b "$b" | grep -q '^ELF' || { fail "$name is not an ELF object"; continue; }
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

# Both programs name this version.
for b in "${bins[@]}"; do
  name=${b##*/}
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$b" --version 2>&1 | head -n 1)
  [ "$got" = "$name $version" ] || fail "$name --version says '$got'"
done

# The platform plugin Qt really loads must come from a package that Depends
# names: run the packaged program on a private X server and read what it has
# mapped. Other plugins (image formats, input methods) Qt only tries when
# they happen to be installed; they are listed, not required.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb \
    "$root/usr/bin/quiltmere" >"$work/app.log" 2>&1 &
  app=$!
  if DISPLAY=":$(head -n 1 "$work/display")" timeout 20 \
       xdotool search --sync --onlyvisible --name '^Quiltmere - Control Panel$' >/dev/null; then
    mapfile -t plugins < <(awk '$6 ~ /\/qt6\/plugins\// { print $6 }' "/proc/$app/maps" | sort -u)
    printf '%s\n' "${plugins[@]}" | grep -q '/platforms/libqxcb\.so$' ||
      fail "quiltmere on X11 did not load the xcb platform plugin: ${plugins[*]}"
    for plugin in "${plugins[@]}"; do
      if ! pkg=$(owner "$plugin"); then
        fail "quiltmere loads $plugin, which no Debian package ships"
        continue
      fi
      case "$plugin" in
        */platforms/*)
          echo "needs ${plugin##*/} from $pkg"
          has_dep "$pkg" || fail "quiltmere needs $plugin from $pkg, which Depends does not name"
          ;;
        *) echo "tries ${plugin##*/} from $pkg" ;;
      esac
    done
  else
    fail "the packaged quiltmere showed no window on X11: $(cat "$work/app.log")"
  fi
  kill "$app" "$xvfb" 2>/dev/null || true
  wait "$app" "$xvfb" 2>/dev/null || true
else
  echo "note: Xvfb or xdotool not installed; the loaded plugins were not checked"
fi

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

# The packaged Python package, on Debian's python3 from where the package
# puts it, draws the packaged render tool's picture byte for byte.
if [ ${#extensions[@]} -eq 1 ] && [ -f "$work/default.png" ]; then
  if PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
       'import sys, quiltmere; sys.stdout.buffer.write(quiltmere.draw().encode("png"))' \
       >"$work/python.png" 2>"$work/python.err"; then
    cmp -s "$work/python.png" "$work/default.png" ||
      fail "quiltmere.draw() from the package differs from quiltmere-render's picture"
  else
    fail "the packaged Python package failed: $(cat "$work/python.err")"
  fi
fi
page=$root/usr/share/quiltmere/quiltmere.html
if [ -f "$page" ]; then
  head -c 512 "$page" | grep -qi '<!doctype html' || fail "quiltmere.html is not an HTML page"
fi

# --- launcher and icon ------------------------------------------------------
desktop=$root/usr/share/applications/quiltmere.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/quiltmere.svg
if [ -f "$desktop" ]; then
  # Not even a hint.
  status=0
  desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/validate.log" ] ||
    fail "desktop-file-validate on the launcher: status $status: $(cat "$work/validate.log")"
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
  [ "$(key Categories)" = "Education;Math;" ] ||
    fail "launcher Categories are '$(key Categories)', expected one main category, Education;Math;"
  [ "$(key StartupWMClass)" = quiltmere ] ||
    fail "launcher StartupWMClass is '$(key StartupWMClass)', expected the program's class quiltmere"
  [ -n "$(key Keywords)" ] || fail "launcher has no Keywords"
fi
if [ -f "$icon" ]; then
  [ "$(file -b --mime-type "$icon")" = image/svg+xml ] || fail "the icon is not an SVG image"
fi

# --- AppStream metadata ------------------------------------------------------
metainfo=$root/usr/share/metainfo/org.example.quiltmere.metainfo.xml
if [ -f "$metainfo" ]; then
  # Not even a pedantic remark.
  status=0
  appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 || status=$?
  sed 's/^/appstream: /' "$work/appstream.log"
  [ "$status" -eq 0 ] && ! grep -Eq '^[EWIP]: ' "$work/appstream.log" ||
    fail "appstreamcli validate --no-net --pedantic: status $status (above)"
  status=0
  appstreamcli validate-tree --no-net --pedantic "$root" >"$work/appstream-tree.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] && ! grep -Eq '^[EWIP]: ' "$work/appstream-tree.log" ||
    fail "appstreamcli validate-tree (metainfo with launcher and icon): $(cat "$work/appstream-tree.log")"
  for element in '<launchable type="desktop-id">quiltmere.desktop</launchable>' \
                 '<content_rating type="oars-1.1"' '<project_license>MIT</project_license>' \
                 '<screenshot type="default">' "<release version=\"$version\""; do
    grep -qF -- "$element" "$metainfo" || fail "the metainfo lacks $element"
  done
fi

# --- manual pages -------------------------------------------------------------
for b in "${bins[@]}"; do
  name=${b##*/}
  page=$root/usr/share/man/man1/$name.1.gz
  [ -f "$page" ] || continue
  if ! MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/$name.man" 2>"$work/$name.man.err" ||
     [ -s "$work/$name.man.err" ]; then
    fail "man -l $name.1.gz: $(cat "$work/$name.man.err")"
  fi
  grep -Eq "^ +$name - [a-z]" "$work/$name.man" || fail "$name(1) has no NAME line '$name - ...'"
  for heading in SYNOPSIS DESCRIPTION OPTIONS "SEE ALSO"; do
    grep -qx "$heading" "$work/$name.man" || fail "$name(1) has no $heading section"
  done
  # Every option the program's --help lists is in the page.
  while read -r option; do
    grep -qF -- "$option" "$work/$name.man" || fail "$name(1) does not mention $option"
  done < <("$b" --help | grep -oE '^ +(-[a-z], )?--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+')
done

# --- copyright and changelog --------------------------------------------------
copyright=$root/usr/share/doc/quiltmere/copyright
if [ -f "$copyright" ]; then
  head -n 1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
  grep -qx 'License: Expat' "$copyright" || fail "copyright names no Expat (MIT) licence"
  # The licence text is the one at the root of the source, word for word.
  tac "$copyright" | sed '/^License: Expat$/q' | tac | tail -n +2 | sed 's/^ //; s/^\.$//' \
    >"$work/licence"
  sed '1,/^Copyright (c) /d' "$source/LICENSE" | sed '/./,$!d' >"$work/licence.expected"
  diff -q "$work/licence" "$work/licence.expected" >/dev/null ||
    fail "the licence in copyright differs from LICENSE: $(diff "$work/licence.expected" "$work/licence")"
  grep -q '^Copyright: .*The Quiltmere developers$' "$copyright" ||
    fail "copyright does not name The Quiltmere developers"
fi
changelog=$root/usr/share/doc/quiltmere/changelog.gz
if [ -f "$changelog" ]; then
  zcat "$changelog" >"$work/changelog"
  got=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1 || true)
  [ "$got" = "$version" ] || fail "the newest changelog entry is for '$got', not $version"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $deb" >&2
  exit 1
fi
echo "package OK: ${#entries[@]} entries; lintian, AppStream, launcher, manual pages, Depends checked"

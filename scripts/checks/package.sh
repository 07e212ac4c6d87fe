#!/usr/bin/env bash
# Builds the Debian package from KELMO_BUILD_DIR, unpacks it into a scratch
# root and checks it as a user would meet it: every file in its place, the
# desktop entry and the AppStream data valid, and the installed `kelmo`
# command, started from a scratch folder under a real X server, drawing the
# bundled model and, given a mesh, exactly that mesh's edges.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../lib/xvfb.sh
. "$root/scripts/lib/xvfb.sh"
build="${KELMO_BUILD_DIR:-$root/build/plain}"
build="$(cd "$build" && pwd)"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kelmo-package.XXXXXX")"
xvfb_pid=""
viewer_pid=""
cleanup() {
  if [ -n "$viewer_pid" ]; then kill "$viewer_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "package: FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "package: ok: $*"; }

# ---- build the package ----
cmake --build "$build" --target kelmo >/dev/null
(cd "$build" && cpack -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  echo "package: cpack failed" >&2
  exit 1
}
debs=("$scratch"/pkg/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package: expected one .deb, found: ${debs[*]}" >&2
  exit 1
fi
deb="${debs[0]}"
pass "built $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kelmo ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = graphics ] || fail "section is '$(field Section)'"
[ "$(field Maintainer)" = "Kelmo developers <kelmo@example.org>" ] || fail "maintainer is '$(field Maintainer)'"
project_version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ "$(field Version)" = "$project_version" ] || fail "version '$(field Version)' is not '$project_version'"
depends="$(field Depends)"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libassimp5; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
# Video export links FFmpeg's libraries; their package names carry the ABI version.
for dep in libavcodec libavformat libavutil libswscale; do
  grep -qE "(^|, )$dep[0-9]+( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[ -n "$(field Description)" ] || fail "no description"

# ---- unpack and check the files ----
dpkg-deb -x "$deb" "$scratch/root"
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
inst="$scratch/root$prefix"
bindir="$inst/bin"
share="$inst/share"

viewer="$inst/libexec/kelmo/kelmo-viewer"
[ -x "$bindir/kelmo" ] || fail "$prefix/bin/kelmo missing or not executable"
[ -x "$viewer" ] || fail "$prefix/libexec/kelmo/kelmo-viewer missing or not executable"
file -b "$viewer" | grep -q ", stripped" || fail "viewer is not stripped: $(file -b "$viewer")"
[ "$("$bindir/kelmo" --version)" = "kelmo $project_version" ] || fail "kelmo --version says '$("$bindir/kelmo" --version)'"
[ -s "$share/kelmo/Kelmo.dat" ] || fail "bundled model share/kelmo/Kelmo.dat missing"
compgen -G "$share/kelmo/*.ani" >/dev/null || fail "no demo animation in share/kelmo"
# The help lookup folds letter case, so any spelling of each name will do;
# the start-up help file KELMO.HLP is Kelmo.hlp under another spelling.
for help in kelmovwr.hlp Kelmo.hlp; do
  find "$share/kelmo" -maxdepth 2 -iname "$help" | grep -q . || fail "help file $help missing in share/kelmo"
done
desktop="$share/applications/kelmo.desktop"
metainfo="$share/metainfo/io.github.kelmo.Kelmo.metainfo.xml"
[ -f "$desktop" ] || fail "desktop entry missing"
[ -f "$metainfo" ] || fail "metainfo missing"
for page in kelmo kelmo-viewer; do
  gzip -t "$share/man/man1/$page.1.gz" 2>/dev/null || fail "compressed man page $page.1.gz missing"
done
[ -f "$share/mime/packages/kelmo.xml" ] || fail "MIME types of the mesh formats missing"
[ -f "$share/doc/kelmo/copyright" ] || fail "copyright file missing"
gzip -t "$share/doc/kelmo/changelog.gz" 2>/dev/null || fail "compressed changelog missing"
for size in 16 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/kelmo.png"
  if [ ! -f "$icon" ]; then
    fail "icon ${size}x${size} missing"
  elif ! file -b "$icon" | grep -q "PNG image data, $size x $size"; then
    fail "icon ${size}x${size} is $(file -b "$icon")"
  fi
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/kelmo.svg" 2>/dev/null || fail "scalable icon missing"
stray="$(find "$scratch/root" -type f ! -path "$scratch/root$prefix/*")"
[ -z "$stray" ] || fail "files outside $prefix: $stray"
pass "file layout under $prefix"

# ---- one command-line render of the installed program, with no display at all ----
render="$scratch/render-check.png"
# The launcher copies the bundled files into the user's data folder: a home
# of its own keeps the real one untouched.
mkdir -p "$scratch/render-home"
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$scratch/render-home" \
  XDG_CONFIG_HOME="$scratch/render-config" \
  "$bindir/kelmo" "$share/kelmo/Kelmo.dat" --output "$render" --size 320x200 --mode red-green \
  >"$scratch/render.log" 2>&1; then
  if file -b "$render" | grep -q "PNG image data, 320 x 200"; then
    pass "installed program renders a PNG without a display"
  else
    fail "command-line render wrote $(file -b "$render" 2>&1)"
  fi
else
  fail "command-line render without a display failed: $(tr '\n' ' ' <"$scratch/render.log")"
fi

# ---- lintian: every tag it has, pedantic ones and hints included, fails ----
if out="$(lintian -EviIL +pedantic "$deb" 2>&1)" &&
  ! grep -qE "^[EWIPX]: " <<<"$out"; then
  pass "lintian -EviIL +pedantic"
else
  fail "lintian: $(grep -E "^[EWIPX]: " <<<"$out" || echo "$out")"
fi

# ---- metadata validators: hints, infos and pedantic notes pass, warnings and errors fail ----
if [ -f "$desktop" ]; then
  if out="$(desktop-file-validate "$desktop" 2>&1)" && ! grep -qE "(error|warning):" <<<"$out"; then
    pass "desktop-file-validate${out:+ (${out##*: })}"
  else
    fail "desktop-file-validate: $out"
  fi
  grep -qx 'Exec=kelmo %f' "$desktop" || fail "desktop entry does not pass a file: $(grep '^Exec=' "$desktop")"
  for type in model/obj model/stl model/gltf+json model/gltf-binary model/x-ply; do
    grep -q "^MimeType=.*$type;" "$desktop" || fail "desktop entry lacks MIME type $type"
  done
  exec_cmd="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
  [ -x "$bindir/$exec_cmd" ] || fail "Exec=$exec_cmd is not an installed program"
  icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
  [ -f "$share/icons/hicolor/256x256/apps/$icon_name.png" ] || fail "Icon=$icon_name is not installed"
fi
if [ -f "$metainfo" ]; then
  if out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" && ! grep -qE "^[EW]:" <<<"$out"; then
    pass "appstreamcli validate --no-net"
  else
    fail "appstreamcli validate: $out"
  fi
  launchable="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
  [ -f "$share/applications/$launchable" ] || fail "launchable $launchable is not installed"
fi

# ---- start the installed viewer under Xvfb ----
start_xvfb "$scratch" || {
  echo "package: Xvfb did not start" >&2
  exit 1
}
unset XDG_DATA_HOME XDG_CONFIG_HOME || true
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The window title comes from the settings and is set only after the model has
# loaded, so a window with this title proves a clean start; the message box of
# a missing model has the caption "KELMO - kELMO" and appears instead.
check_title="Kelmo package check"
write_settings() {  # $1 = config home
  mkdir -p "$1/kelmo"
  printf '[Datafile]\nMainTitle=%s\n[Options]\nSaveOnExit=0\n' "$check_title" >"$1/kelmo/Kelmo.ini"
}

# Visible windows of the viewer with exactly this title; waits up to $2 seconds.
wait_window() {  # $1 = title, $2 = seconds
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -le $deadline ]; do
    if ! kill -0 "$viewer_pid" 2>/dev/null; then
      return 1
    fi
    if xdotool search --all --onlyvisible --pid "$viewer_pid" --name "^$1\$" 2>/dev/null | grep -q .; then
      return 0
    fi
    sleep 0.2
  done
  return 1
}
visible_windows() { xdotool search --all --onlyvisible --pid "$viewer_pid" --name '.' 2>/dev/null | wc -l; }

stop_viewer() {
  if [ -n "$viewer_pid" ]; then
    kill "$viewer_pid" 2>/dev/null || true
    wait "$viewer_pid" 2>/dev/null || true
    viewer_pid=""
  fi
}

main_window() {  # $1 = title, the check's own by default
  xdotool search --all --onlyvisible --pid "$viewer_pid" --name "^${1:-$check_title}\$" | head -n1
}

# Opens the Viewing page, which draws, and counts the black pixels in the
# middle of the window, where only the picture is.
drawn_pixels() {  # $1 = file for the screenshot, $2 = the window's title (the check's own by default)
  local win
  win="$(main_window "${2:-}")"
  xdotool windowfocus --sync "$win" key alt+w
  sleep 1
  import -window "$win" "$1"
  convert "$1" -gravity center -crop 60%x60%+0+0 +repage -threshold 50% -negate \
    -format '%[fx:round(w*h*mean)]' info:
}

# Case 1: a fresh user types `kelmo` in some folder; the command copies the
# bundled files, and the spacecraft loads and is drawn.
home1="$scratch/home1"
elsewhere="$scratch/some folder"
mkdir -p "$home1" "$elsewhere"
write_settings "$home1/.config"
(cd "$elsewhere" && exec env HOME="$home1" "$bindir/kelmo") >"$scratch/run1.log" 2>&1 &
viewer_pid=$!
if wait_window "$check_title" 15; then
  sleep 2  # stays up, and no error box follows the main window
  if ! kill -0 "$viewer_pid" 2>/dev/null; then
    fail "installed viewer exited soon after its start"
  elif [ "$(visible_windows)" -ne 1 ]; then
    fail "fresh start shows $(visible_windows) windows instead of the main window only"
  elif [ "$(drawn_pixels "$scratch/spacecraft.png")" -lt 500 ]; then
    fail "the Viewing page shows no spacecraft (see $scratch/spacecraft.png)"
  else
    pass "kelmo typed in another folder shows the bundled spacecraft"
  fi
else
  fail "installed viewer did not show its main window (log: $(tr '\n' ' ' <"$scratch/run1.log"))"
fi
stop_viewer
[ ! -e "$elsewhere/kelmo.ps" ] || fail "the viewer wrote into the folder it was started from"
userdata="$home1/.local/share/kelmo"
cmp -s "$share/kelmo/Kelmo.dat" "$userdata/Kelmo.dat" || fail "launcher did not copy the model to $userdata"
for ani in "$share"/kelmo/*.ani; do
  [ -f "$userdata/$(basename "$ani")" ] || fail "launcher did not copy $(basename "$ani")"
done

# Case 2: the launcher never replaces a file the user has, and honours XDG_DATA_HOME.
printf '0 0 0\n1 1 1\n' >"$userdata/Kelmo.dat"
rm -f "$userdata"/*.ani
HOME="$home1" "$bindir/kelmo" >"$scratch/run2.log" 2>&1 &
viewer_pid=$!
wait_window "$check_title" 15 || fail "second start did not show the main window"
stop_viewer
[ "$(cat "$userdata/Kelmo.dat")" = "$(printf '0 0 0\n1 1 1')" ] || fail "launcher replaced the user's model"
compgen -G "$userdata/*.ani" >/dev/null || fail "launcher did not restore missing animations"
xdg_data="$scratch/xdg-data"
HOME="$home1" XDG_DATA_HOME="$xdg_data" "$bindir/kelmo" >"$scratch/run3.log" 2>&1 &
viewer_pid=$!
wait_window "$check_title" 15 || fail "start with XDG_DATA_HOME did not show the main window"
stop_viewer
[ -f "$xdg_data/kelmo/Kelmo.dat" ] || fail "launcher ignored XDG_DATA_HOME"
pass "launcher keeps user files and honours XDG_DATA_HOME"

# Case 2b: `kelmo cube.obj` in a folder of one's own, with PostScript on: the
# picture is the cube's 12 edges, each drawn once, and nothing else.
cp "$root/tests/fixtures/mesh/cube.obj" "$elsewhere/cube.obj"
rm -f "$userdata/kelmo.ps"
(cd "$elsewhere" && exec env HOME="$home1" "$bindir/kelmo" cube.obj) >"$scratch/run-cube.log" 2>&1 &
viewer_pid=$!
# A model named on the command line puts its file name before the title.
if wait_window "cube.obj - $check_title" 15; then
  win="$(main_window "cube.obj - $check_title")"
  xdotool windowfocus --sync "$win" key alt+v
  sleep 0.5
  xdotool key c
  sleep 0.5
  drawn_pixels "$scratch/cube.png" "cube.obj - $check_title" >/dev/null
  for _ in $(seq 25); do [ -s "$userdata/kelmo.ps" ] && break; sleep 0.2; done
  if [ ! -s "$userdata/kelmo.ps" ]; then
    fail "kelmo cube.obj: no kelmo.ps written (log: $(tr '\n' ' ' <"$scratch/run-cube.log"))"
  else
    # Each picture (one flat, two in stereo) starts by moving the origin.
    per_picture="$(awk '/^ +0\.0 +[-0-9.]+ translate/ { c[++n] = 0 }
                        / lineto/ { c[n]++ } END { for (i = 1; i <= n; i++) printf "%s%d", (i > 1 ? " " : ""), c[i] }' \
                   "$userdata/kelmo.ps")"
    if [ -z "$per_picture" ] || grep -qvE '^12( 12)?$' <<<"$per_picture"; then
      fail "kelmo cube.obj: lines per picture are '$per_picture', not 12"
    elif ! gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage "$userdata/kelmo.ps" >/dev/null 2>&1; then
      fail "kelmo cube.obj: Ghostscript cannot read kelmo.ps"
    else
      pass "kelmo cube.obj draws exactly the cube's 12 edges in each picture ($per_picture)"
    fi
  fi
else
  fail "kelmo cube.obj did not show the main window (log: $(tr '\n' ' ' <"$scratch/run-cube.log"))"
fi
stop_viewer

# Case 3: without the model the same detector must see the failure.
home2="$scratch/home2"
work2="$scratch/missing-model"
mkdir -p "$home2" "$work2"
write_settings "$home2/.config"
cp "$share"/kelmo/*.ani "$work2/"
cp "$share/kelmo/Kelmo.dat" "$work2/Kelmo.dat.renamed"
(cd "$work2" && exec env HOME="$home2" "$viewer") >"$scratch/run4.log" 2>&1 &
viewer_pid=$!
if wait_window "KELMO - kELMO" 15; then
  box="$(xdotool search --all --onlyvisible --pid "$viewer_pid" --name '^KELMO - kELMO$' | head -n1)"
  box_width="$(xdotool getwindowgeometry --shell "$box" | sed -n 's/^WIDTH=//p')"
  if wait_window "$check_title" 1; then
    fail "missing model: main window has its settings title although the model is missing"
  elif [ "${box_width:-0}" -ge 600 ]; then
    fail "missing model: the window titled KELMO - kELMO is $box_width wide, not a message box"
  else
    pass "missing model is detected (message box, no main window title)"
  fi
else
  fail "missing model: no message box seen, so the start check could not tell a failure"
fi
stop_viewer

if [ "$failures" -ne 0 ]; then
  echo "package: $failures check(s) failed" >&2
  exit 1
fi
echo "package: all checks passed"

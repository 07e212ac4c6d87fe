#!/usr/bin/env bash
# Makes the pictures in docs/screenshots: the viewer runs under Xvfb on a
# copy of data/ with its own settings file per picture, xdotool picks the
# pages and ImageMagick's import takes the window.
#   KELMO_BUILD_DIR   use this build instead of configuring build/screenshots
#   KELMO_SHOTS_DIR   write the pictures here instead of docs/screenshots
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=lib/xvfb.sh
. "$root/scripts/lib/xvfb.sh"
out="${KELMO_SHOTS_DIR:-$root/docs/screenshots}"
mkdir -p "$out"

if [ -n "${KELMO_BUILD_DIR:-}" ]; then
  build="$KELMO_BUILD_DIR"
else
  build="$root/build/screenshots"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELMO_BUILD_TESTS=OFF -DKELMO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kelmo >/dev/null
build="$(cd "$build" && pwd)"
viewer="$build/src/app/kelmo"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kelmo.XXXXXX")"
xvfb_pid=""
viewer_pid=""
cleanup() {
  if [ -n "$viewer_pid" ]; then kill "$viewer_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb "$scratch" || exit 1
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The animation shown in the editor picture: orbit.ani when it exists, else
# the first demo animation.
animation="orbit.ani"
if [ ! -f "$root/data/$animation" ]; then
  animation="$(find "$root/data" -maxdepth 1 -name '*.ani' -printf '%f\n' | sort | head -n1)"
fi

# Starts the viewer in a fresh copy of data/ with the given [Display] lines
# and sets window to its main window.
window=""
start_viewer() {  # $1 = name, $2... = lines of the [Display] section
  local name="$1"
  shift
  # The editor shows the animation's full path, so keep it short.
  local work="$scratch/kelmo" config="$scratch/config-$name"
  rm -rf "$work"
  mkdir -p "$work" "$config/kelmo"
  cp -r "$root/data/." "$work/"
  rm -rf "$work/icons"
  {
    printf '[InitialData]\nAngleRoll=%s\nAnglePitch=%s\nAngleYaw=%s\n' ${KELMO_SHOTS_POSE:-0 -40 30}
    printf '[Display]\n'
    printf '%s\n' "$@"
    printf '[Options]\nSaveOnExit=0\n'
  } >"$config/kelmo/Kelmo.ini"
  (cd "$work" && exec env XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config/state" "$viewer" \
    ${KELMO_SHOTS_MODEL:+"$KELMO_SHOTS_MODEL"}) >"$scratch/$name.log" 2>&1 &
  viewer_pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(xdotool search --all --onlyvisible --pid "$viewer_pid" --name '.' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    cat "$scratch/$name.log" >&2
    echo "screenshots: the viewer did not show a window" >&2
    exit 1
  fi
  sleep 1
  xdotool windowfocus --sync "$window"
}

stop_viewer() {
  kill "$viewer_pid" 2>/dev/null || true
  wait "$viewer_pid" 2>/dev/null || true
  viewer_pid=""
}

shoot() {  # $1 = file name without .png
  sleep "${2:-1.5}"
  import -window "$window" "$out/$1.png"
  echo "screenshots: $out/$1.png"
}

key() { xdotool key --window "$window" "$@"; }

# Red-green stereo: settings page as it opens, then the view page.
start_viewer red-green "Dimensions=3" "Brillentyp=1" "Fluchtpunkt=1"
shoot settings 0.5
key alt+w
shoot red-green

# The editor page from the view page: Ctrl+Tab moves to the next tab, which
# asks for an animation file while none is loaded.
if [ -n "$animation" ]; then
  key ctrl+Tab
  dialog=""
  for _ in $(seq 50); do
    dialog="$(xdotool search --all --onlyvisible --pid "$viewer_pid" --name '.' 2>/dev/null | grep -vx "$window" | head -n1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  if [ -n "$dialog" ]; then
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool type --window "$dialog" --delay 20 "$animation"
    xdotool key --window "$dialog" Return
    xdotool windowfocus --sync "$window"
    sleep 1
    # A cell of the third key frame, so the preview shows its pose.
    xdotool mousemove --window "$window" 350 338 click 1
    shoot editor 2
  else
    echo "screenshots: no open-file dialog appeared, editor picture skipped" >&2
  fi
fi
stop_viewer

# Flat picture.
start_viewer flat "Dimensions=2" "Fluchtpunkt=1"
key alt+w
shoot flat
stop_viewer

# A mesh of one's own: a torus of quads, written here, opened from the
# command line and drawn flat as a wireframe of its own polygons.
awk 'BEGIN {
  n = 24; m = 12; R = 3; r = 1; pi = atan2(0, -1)
  for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
    u = 2 * pi * i / n; v = 2 * pi * j / m
    printf "v %.5f %.5f %.5f\n", (R + r * cos(v)) * cos(u), r * sin(v), (R + r * cos(v)) * sin(u)
  }
  for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
    a = i * m + j; b = ((i + 1) % n) * m + j; c = ((i + 1) % n) * m + (j + 1) % m; d = i * m + (j + 1) % m
    printf "f %d %d %d %d\n", a + 1, b + 1, c + 1, d + 1
  }
}' >"$scratch/torus.obj"
KELMO_SHOTS_MODEL="$scratch/torus.obj" start_viewer mesh "Dimensions=2" "Fluchtpunkt=1"
key alt+w
shoot mesh
stop_viewer

# Hidden lines and depth cue: two linked tori of 5120 triangles, written
# here and drawn by the program itself, flat and red-green, without and with.
awk 'BEGIN {
  n = 64; m = 20; R = 3; r = 0.9; pi = atan2(0, -1); base = 0
  for (t = 0; t < 2; t++) {
    for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
      u = 2 * pi * i / n; v = 2 * pi * j / m
      x = (R + r * cos(v)) * cos(u); y = r * sin(v); z = (R + r * cos(v)) * sin(u)
      if (t == 0) printf "v %.5f %.5f %.5f\n", x, y, z
      else printf "v %.5f %.5f %.5f\n", x + R, z, y
    }
    for (i = 0; i < n; i++) for (j = 0; j < m; j++) {
      a = i * m + j; b = ((i + 1) % n) * m + j; c = ((i + 1) % n) * m + (j + 1) % m; d = i * m + (j + 1) % m
      printf "f %d %d %d %d\n", base + a + 1, base + b + 1, base + c + 1, base + d + 1
    }
    base += n * m
  }
}' >"$scratch/links.obj"
for mode in flat red-green; do
  for drawing in plain hidden; do
    extra=()
    name="links-$mode"
    if [ "$drawing" = hidden ]; then extra=(--hidden-lines --depth-cue); name="$name-hidden"; fi
    env -u DISPLAY XDG_CONFIG_HOME="$scratch/links-config" "$viewer" "$scratch/links.obj" --output "$out/$name.png" \
      --size 640x400 --mode "$mode" --projection vanishing --roll 0 --pitch -25 --yaw 30 --zoom 110 "${extra[@]}"
    echo "screenshots: $out/$name.png"
  done
done

# Turning by hand: the view page before and after a drag across the picture,
# to the right and a little down.
start_viewer drag "Dimensions=3" "Brillentyp=1" "Fluchtpunkt=1"
key alt+w
shoot drag-before
xdotool mousemove --window "$window" 220 280 mousedown 1
for step in $(seq 1 20); do
  xdotool mousemove --window "$window" $((220 + step * 8)) $((280 + step * 2))
  sleep 0.02
done
xdotool mouseup 1
shoot drag-after
stop_viewer

# The README's animation, made by the program itself without a window.
env -u DISPLAY XDG_CONFIG_HOME="$scratch/gif-config" "$viewer" "$root/data/Kelmo.dat" --output "$out/turn.gif" \
  --increments 0,0,10 --frames 36 --size 480x270 --fps 12 --mode red-green --roll 0 --pitch -10 --yaw 140 --zoom 120
echo "screenshots: $out/turn.gif"

# One small picture of each stereo format, by the command line; the two
# full-size pairs nearer, as each half is a picture of half the width.
for mode in red-cyan green-magenta yellow-blue side-by-side side-by-side-half top-bottom top-bottom-half \
  rows columns checkerboard; do
  zoom=120
  case "$mode" in side-by-side | top-bottom) zoom=200 ;; esac
  env -u DISPLAY "$viewer" "$root/data/Kelmo.dat" --no-settings --output "$out/format-$mode.png" \
    --size 320x180 --mode "$mode" --yaw 140 --pitch -10 --zoom "$zoom"
  echo "screenshots: $out/format-$mode.png"
done

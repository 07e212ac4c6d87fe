# Sourced by scripts that drive the real viewer: starts a private Xvfb
# (1024 x 768 x 24) whose display number the server picks itself, then sets
# DISPLAY and QT_QPA_PLATFORM. Sets xvfb_pid for the caller's cleanup.
#   start_xvfb SCRATCH_DIR   (returns non-zero when the server does not come up)
start_xvfb() {
  local scratch="$1"
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$scratch/display" ]; then
    cat "$scratch/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$scratch/display")"
  export DISPLAY
  export QT_QPA_PLATFORM=xcb
}

#!/bin/sh
# The installed `kelmo` command: starts the viewer in the user's own data
# folder, from a terminal or the desktop menu, with the arguments given.
#
# The viewer reads "Kelmo.dat" and writes "kelmo.ps" in its working folder,
# and the installed data folder is not writable for users. So the bundled
# model, animations and help files are copied into
# ${XDG_DATA_HOME:-$HOME/.local/share}/kelmo and the viewer works there
# (--folder), while a model named on the command line stays relative to the
# folder the command was typed in. A file the user already has (a changed
# model, an own animation) is never replaced: only missing files are copied.
set -eu

launcher_dir=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)

# The bundled files, found relative to this script first so that a package
# unpacked under another root works as well as an installed one.
bundled="$launcher_dir/@KELMO_LAUNCH_REL_DATA_DIR@"
if [ ! -d "$bundled" ]; then
  bundled="@KELMO_DATA_DIR@"
fi

viewer="$launcher_dir/@KELMO_LAUNCH_REL_VIEWER@"
if [ ! -x "$viewer" ]; then
  viewer="@KELMO_VIEWER_PATH@"
fi

# Answers that need no data folder.
case "${1:-}" in
  -h | --help | -V | --version) exec "$viewer" "$@" ;;
esac

if [ -z "${HOME:-}" ] && [ -z "${XDG_DATA_HOME:-}" ]; then
  echo "kelmo: neither XDG_DATA_HOME nor HOME is set" >&2
  exit 1
fi
data_home=${XDG_DATA_HOME:-}
# A relative XDG_DATA_HOME is invalid and must be ignored.
case "$data_home" in
  /*) ;;
  *) data_home="$HOME/.local/share" ;;
esac
workdir="$data_home/kelmo"

if ! mkdir -p -- "$workdir"; then
  echo "kelmo: cannot create $workdir" >&2
  exit 1
fi

# Copy each missing file through a temporary name, so an interrupted copy
# never leaves a half file that a later start would take for the user's own.
copy_missing() {
  src=$1
  dest=$2
  [ -e "$dest" ] && return 0
  mkdir -p -- "$(dirname -- "$dest")"
  tmp="$dest.kelmo-copy.$$"
  if cp -- "$src" "$tmp"; then
    if [ -e "$dest" ]; then
      rm -f -- "$tmp"
    else
      mv -f -- "$tmp" "$dest"
    fi
  else
    rm -f -- "$tmp"
    echo "kelmo: could not copy $src" >&2
  fi
}

if [ -d "$bundled" ]; then
  (cd -- "$bundled" && find . -type f) | while IFS= read -r rel; do
    rel=${rel#./}
    copy_missing "$bundled/$rel" "$workdir/$rel"
  done
else
  echo "kelmo: bundled data not found in $bundled" >&2
fi

exec "$viewer" --folder "$workdir" "$@"

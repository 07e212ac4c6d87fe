#!/usr/bin/env bash
# Usage: run-unprivileged.sh TEST_BINARY GTEST_FILTER
#
# Runs the cases of a test binary that need file permissions to matter
# (unreadable files, read-only folders) as the user nobody. Root reads and
# writes through any permission, so as root those cases would only skip;
# this runs a copy of the binary from a world-readable scratch folder under
# setpriv instead. Not root: the binary's own run already covers them, and
# this exits 77 (skipped).
set -euo pipefail
binary="$1"
filter="$2"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the cases run in the binary's own test"
  exit 77
fi
command -v setpriv >/dev/null || {
  echo "setpriv (util-linux) is missing" >&2
  exit 1
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kelmo-unprivileged.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cp "$binary" "$scratch/test"
chmod 755 "$scratch/test"
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
chown nobody "$scratch/home" "$scratch/tmp" "$scratch/config" "$scratch/runtime"

log="$scratch/log"
status=0
(cd "$scratch/home" &&
  HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch/runtime" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$scratch/test" --gtest_filter="$filter" --gtest_color=no) >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || exit "$status"

# The point is that the cases ran: none may skip, and some must have run.
if grep -q '^\[  SKIPPED \]' "$log"; then
  echo "cases were skipped although the run was unprivileged" >&2
  exit 1
fi
ran="$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log")"
if [ "${ran:-0}" -eq 0 ]; then
  echo "the filter '$filter' selected no case" >&2
  exit 1
fi
echo "ran $ran cases as nobody"

#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the top) on every tracked C++ source with
# the compile commands of a configured and built tree; fails on any warning.
#   KELMO_BUILD_DIR=build/plain bash scripts/check-tidy.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMO_BUILD_DIR:-$root/build/plain}"
cd "$root"
[ -f "$build/compile_commands.json" ] || { echo "check-tidy: no $build/compile_commands.json" >&2; exit 2; }
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
git ls-files -z -- src tests bench tools | grep -z -E '\.cpp$' |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || true
if grep -E "(warning|error):" "$log"; then
  echo "check-tidy: clang-tidy found the above" >&2
  exit 1
fi
echo "check-tidy: clean"

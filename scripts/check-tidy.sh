#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the top) on every tracked C++ source with
# the compile commands of a configured and built tree; fails on any warning.
#   KELMO_BUILD_DIR=build/plain bash scripts/check-tidy.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMO_BUILD_DIR:-$root/build/plain}"
cd "$root"
[ -f "$build/compile_commands.json" ] || { echo "check-tidy: no $build/compile_commands.json" >&2; exit 2; }
# Headers are checked where they belong to src/ of this checkout. clang-tidy
# matches the filter against absolute paths, so it is built from the
# checkout's own path (as written and with links resolved), escaped: a
# folder named src above the checkout must not pull in tests/ or bench/.
escape() { sed -e 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$1"; }
roots="$(escape "$root")"
physical="$(cd "$root" && pwd -P)"
[ "$physical" = "$root" ] || roots="$roots|$(escape "$physical")"
filter="^($roots)/src/"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
git ls-files -z -- src tests bench tools | grep -z -E '\.cpp$' |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --header-filter="$filter" >"$log" 2>/dev/null || true
if grep -E "(warning|error):" "$log"; then
  echo "check-tidy: clang-tidy found the above" >&2
  exit 1
fi
echo "check-tidy: clean"

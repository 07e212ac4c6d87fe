#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a plain build and one with AddressSanitizer and UndefinedBehaviorSanitizer.
# Afterwards every scripts/checks/*.sh runs against the plain build
# (packaging, format, short fuzz runs), with KELMO_BUILD_DIR set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_suite() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== plain build"
run_suite "$root/build/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BUILD_BENCH=OFF

for check in "$root"/scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  echo "== $(basename "$check" .sh)"
  KELMO_BUILD_DIR="$root/build/plain" bash "$check"
done

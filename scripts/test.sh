#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a plain build and one with AddressSanitizer and UndefinedBehaviorSanitizer.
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

for step in "$root"/scripts/test.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $(basename "$step")"
  bash "$step"
done

echo "== plain build"
run_suite "$root/build/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BUILD_BENCH=OFF

#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a plain build and one with AddressSanitizer and UndefinedBehaviorSanitizer.
# Afterwards every scripts/checks/*.sh runs against the plain build
# (packaging, format, short fuzz runs), with KELMO_BUILD_DIR set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

passed=0
failed=0
run_suite() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  local log="$dir/ctest.log" status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || status=$?
  # "100% tests passed, 0 tests failed out of 36"
  local line total bad
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  bad="$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")"
  total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
  passed=$((passed + ${total:-0} - ${bad:-0}))
  failed=$((failed + ${bad:-0}))
  return "$status"
}

echo "== plain build"
run_suite "$root/build/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BUILD_BENCH=OFF

for check in "$root"/scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  echo "== $(basename "$check" .sh)"
  KELMO_BUILD_DIR="$root/build/plain" bash "$check"
  passed=$((passed + 1))
done

echo "kelmo: $passed passed, $failed failed"

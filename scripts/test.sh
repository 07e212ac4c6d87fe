#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a plain build and one with AddressSanitizer and UndefinedBehaviorSanitizer.
# Afterwards every scripts/checks/*.sh runs against the plain build
# (packaging, format, short fuzz runs), with KELMO_BUILD_DIR set.
#
# Every suite and every check runs even after one has failed; the last line
# counts them ("kelmo: N passed, N failed") and the exit status is non-zero
# when anything failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" test || exit 1
jobs="$(nproc)"

# The three builds (plain, sanitizer, fuzz) and the package take about 4.5 GiB.
# A full disk otherwise shows up only as scattered "No space left on device"
# lines in the middle of a build log, so say it first.
free_kib="$(df -Pk "$root" | awk 'NR == 2 { print $4 }')"
if [ -n "$free_kib" ] && [ "$free_kib" -lt $((5 * 1024 * 1024)) ]; then
  echo "kelmo: warning: only $((free_kib / 1024)) MiB free under $root; the builds need about 4.5 GiB"
fi

passed=0
failed=0
failures=()

# One suite: configure, build, ctest. Its tests count one by one; a suite
# that does not build, or whose ctest ends without its summary line, counts
# as one failure.
run_suite() {
  local name="$1" dir="$2"
  shift 2
  if ! cmake -S "$root" -B "$dir" -G Ninja "$@" || ! cmake --build "$dir" -j "$jobs"; then
    failed=$((failed + 1))
    failures+=("$name build")
    return
  fi
  local log="$dir/ctest.log" status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || status=$?
  # "100% tests passed, 0 tests failed out of 36"
  local line total bad
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    failures+=("$name ctest (no summary, exit $status)")
    return
  fi
  bad="$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")"
  total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  if [ "$bad" -ne 0 ]; then
    failures+=("$name: $bad of $total tests")
  elif [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    failures+=("$name ctest (exit $status)")
  fi
}

echo "== plain build"
run_suite plain "$root/build/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMO_WERROR=ON
echo "== sanitizer build"
run_suite sanitizer "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BUILD_BENCH=OFF -DKELMO_WERROR=ON

for check in "$root"/scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  name="$(basename "$check" .sh)"
  echo "== $name"
  if KELMO_BUILD_DIR="$root/build/plain" bash "$check"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("check $name")
  fi
done

for f in "${failures[@]}"; do echo "kelmo: failed: $f"; done
echo "kelmo: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

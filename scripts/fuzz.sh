#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(model animation ini)
dir="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMO_BUILD_FUZZ=ON -DKELMO_BUILD_TESTS=OFF -DKELMO_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz -j "$(nproc)"
for t in "${targets[@]}"; do
  seeds="$root/fuzz/seeds/$t"
  work="$dir/corpus/$t"
  mkdir -p "$work"
  echo "-- fuzz_$t for ${seconds}s"
  # The seed folder is read, never written; new inputs go to the work corpus.
  ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 "$work" "$seeds" 2>&1 | tail -n 12
done

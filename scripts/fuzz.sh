#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60),
# all targets at the same time. A finding is saved under
# build/fuzz/findings/<target>/ and makes the script fail.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(model model_chunked animation ini mesh mesh_off mesh_obj raster)
dir="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMO_BUILD_FUZZ=ON -DKELMO_BUILD_TESTS=OFF -DKELMO_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz -j "$(nproc)"

# The INI target writes a file per input: a memory-backed folder runs it
# several times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR="$(mktemp -d -p /dev/shm kelmo-fuzz.XXXXXX)"
  trap 'rm -rf "$TMPDIR"' EXIT
fi

pids=()
for t in "${targets[@]}"; do
  seeds="$root/fuzz/seeds/$t"
  work="$dir/corpus/$t"
  findings="$dir/findings/$t"
  mkdir -p "$work" "$findings"
  echo "-- fuzz_$t for ${seconds}s"
  # The seed folder is read, never written; new inputs go to the work corpus.
  ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "$seeds" >"$dir/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    result=ok
  else
    result="FAILED (see $dir/fuzz_$t.log and $dir/findings/$t/)"
    status=1
  fi
  # The last progress line holds the coverage; the stats the executions.
  cov="$(grep -E '^#[0-9]+' "$dir/fuzz_$t.log" | tail -n 1 || true)"
  runs="$(grep -E '^stat::number_of_executed_units' "$dir/fuzz_$t.log" | awk '{print $2}' || true)"
  echo "-- fuzz_$t: $result; runs ${runs:-?}; ${cov:-no progress line}"
  [ "$result" = ok ] || tail -n 40 "$dir/fuzz_$t.log"
done
exit $status

#!/usr/bin/env bash
# Builds the benchmarks (Release), runs them and prints the table of times
# and targets, then measures memory per model point. Arguments go to
# kelmo_bench: --rounds N and case-name filters ("name$" for one case), e.g.
#   bench/run-benchmarks.sh --rounds 9 redgreen load/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${KELMO_BENCH_BUILD_DIR:-$root/build/bench}"

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --target kelmo_bench kelmo_bench_memory kelmo_bench_drag -j "$(nproc)"

"$dir/bench/kelmo_bench" "$@"

echo
echo "Memory per model point (1M segments)"
model="$(mktemp --suffix=.dat)"
trap 'rm -f "$model"' EXIT
"$dir/bench/kelmo_bench_memory" generate "$model" 1000000
"$dir/bench/kelmo_bench_memory" measure "$model"

echo
echo "Turning by hand: a recorded drag replayed in the window, all cores, then 8 cores"
"$dir/bench/kelmo_bench_drag" --rounds 5
taskset -c 0-7 "$dir/bench/kelmo_bench_drag" --rounds 5 1M-

#!/usr/bin/env bash
# Builds the benchmarks (Release), runs them and prints the table of times
# and targets, then measures memory per model point, the real window (start
# to shown window, one view-page draw, start to first pixels read back from
# an X server, a replayed drag). Arguments go to
# kelmo_bench: --rounds N and case-name filters ("name$" for one case), e.g.
#   bench/run-benchmarks.sh --rounds 9 redgreen load/
# except these, which ask for the model of about 100 million points too
# (about 2.3 GB of text in a scratch folder under $TMPDIR, removed at the end;
# some 4 minutes on an idle 15-core machine):
#   --large                   that section as well
#   --large-only              that section alone
#   --large-segments N        its size (default 100000000)
#   --large-load-rounds N     its load rounds (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${KELMO_BENCH_BUILD_DIR:-$root/build/bench}"

large=no
large_segments=100000000
large_load_rounds=5
rounds=7
bench_args=()
while (($#)); do
  case "$1" in
    --large) large=yes ;;
    --large-only) large=only ;;
    --large-segments) large_segments="$2"; shift ;;
    --large-load-rounds) large_load_rounds="$2"; shift ;;
    --rounds) rounds="$2"; bench_args+=("$1" "$2"); shift ;;
    *) bench_args+=("$1") ;;
  esac
  shift
done

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --target kelmo_bench kelmo_bench_memory kelmo_bench_drag kelmo_bench_startup \
  kelmo_bench_large kelmo_bench_first_pixels -j "$(nproc)"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kelmo-bench.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# The real window under a virtual X server when there is one, else on Qt's
# offscreen platform.
real_window() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  else
    QT_QPA_PLATFORM=offscreen "$@"
  fi
}

if [[ $large != only ]]; then
  "$dir/bench/kelmo_bench" "${bench_args[@]}"

  echo
  echo "Memory per model point (1M segments)"
  "$dir/bench/kelmo_bench_memory" generate "$scratch/1M.dat" 1000000
  "$dir/bench/kelmo_bench_memory" measure "$scratch/1M.dat"
  rm -f "$scratch/1M.dat"

  echo
  echo "The real program: start to shown window, one view-page draw"
  real_window "$dir/bench/kelmo_bench_startup" --rounds "$rounds"

  echo
  echo "Start-up from outside: spawn to the main window's first pixels on an X server"
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$dir/bench/kelmo_bench_first_pixels" --rounds "$rounds"
  else
    echo "skipped: no xvfb-run"
  fi

  echo
  echo "Turning by hand: a recorded drag replayed in the window, all cores, then 8 cores"
  "$dir/bench/kelmo_bench_drag" --rounds 5
  taskset -c 0-7 "$dir/bench/kelmo_bench_drag" --rounds 5 1M-
fi

if [[ $large != no ]]; then
  echo
  echo "A model of $large_segments segments, generated into $scratch"
  need=$((large_segments / 1000 * 24 * 1000 + (1 << 30)))
  free=$(($(df --output=avail -B1 "$scratch" | tail -1)))
  if ((free < need)); then
    echo "skipped: $scratch has $((free >> 20)) MiB free, the file needs about $((need >> 20)) MiB"
  else
    start=$SECONDS
    "$dir/bench/kelmo_bench_large" generate "$scratch/large.dat" "$large_segments"
    "$dir/bench/kelmo_bench_large" measure "$scratch/large.dat" --rounds "$rounds" \
      --load-rounds "$large_load_rounds"
    echo
    echo "Turning the large model by hand: the recorded drag, red-green at 1920x1080, 8 cores"
    taskset -c 0-7 "$dir/bench/kelmo_bench_drag" --rounds "$large_load_rounds" --huge "$scratch/large.dat" huge/
    rm -f "$scratch/large.dat"
    echo "the large-model section took $((SECONDS - start)) s"
  fi
fi

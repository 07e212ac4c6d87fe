#!/usr/bin/env bash
# Installs what is missing, builds Kelmo and starts it on the bundled model.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMO_BUILD_TESTS=OFF -DKELMO_BUILD_BENCH=OFF
cmake --build "$root/build" --target kelmo
# The viewer reads "Kelmo.dat" and writes "kelmo.ps" in its working folder;
# a model given here stays relative to the folder this script was run from.
exec "$root/build/src/app/kelmo" --folder "$root/data" "$@"

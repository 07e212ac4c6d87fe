#!/usr/bin/env bash
# Short fuzz runs so a regression in a reader shows in every test run: the
# targets run side by side, KELMO_FUZZ_SECONDS (30) each, from their seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$root/scripts/fuzz.sh" "${KELMO_FUZZ_SECONDS:-30}"

#!/usr/bin/env bash
# The code passes the checks of .clang-tidy.
set -euo pipefail
exec bash "$(cd "$(dirname "$0")/.." && pwd)/check-tidy.sh"

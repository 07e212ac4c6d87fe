#!/usr/bin/env bash
# Style never drifts: every C++ file as clang-format makes it.
set -euo pipefail
exec bash "$(cd "$(dirname "$0")/.." && pwd)/check-format.sh"

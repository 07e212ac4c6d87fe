#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# (.clang-format at the top of the tree). Fix with:
#   git ls-files -z -- src tests bench tools fuzz | grep -z -E '\.(cpp|h)$' | xargs -0 clang-format -i
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check-format: $clang_format not found" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- src tests bench tools fuzz | grep -z -E '\.(cpp|h)$' || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files tracked"
  exit 0
fi

# --dry-run --Werror exits non-zero and names every line that would change.
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
  echo "check-format: formatting differs from .clang-format (see above)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted correctly"

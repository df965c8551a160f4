#!/usr/bin/env bash
# Checks that every tracked C++ source follows .clang-format; prints each difference and exits 1
# when there is one. Usage: check_format.sh [REPOSITORY_ROOT] (default: this script's repository).
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "clang-format is not installed (Debian package clang-format)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
"$format" --dry-run -Werror "${files[@]}"

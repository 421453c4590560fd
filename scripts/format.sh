#!/usr/bin/env bash
# Formats the project's C++ sources in place (--check: only report, non-zero exit when something
# would change). The interface declarations and generated tables keep their own layout.
# The layout is pinned to clang-format 14 (Debian 12's): other versions break lines differently,
# so a check with another version would fail on code that is correctly formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly pinned_major=14
if ! command -v clang-format > /dev/null; then
  echo "format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != "$pinned_major" ]; then
  echo "format: clang-format $pinned_major is required, found '$(clang-format --version)'" >&2
  exit 1
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' |
                     grep -v '^platform/' | grep -v '^engine/OscTables.cpp$')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run -Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi

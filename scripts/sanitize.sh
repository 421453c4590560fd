#!/usr/bin/env bash
# One command for a sanitizer run of the whole suite, with debug information:
#   ./scripts/sanitize.sh address   # address, undefined behaviour and leaks, in ./build-address
#   ./scripts/sanitize.sh thread    # data races, in ./build-thread
# Further arguments go to ctest (e.g. -R Processor).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-}"
case "$kind" in
  address|thread) shift ;;
  *) echo "usage: $0 address|thread [ctest arguments]" >&2; exit 2 ;;
esac
export QUORVELINE_BUILD_DIR="build-$kind"
# Leaks that belong to libraries the tests host plug-ins with, each with its reason in the file.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QUORVELINE_BUILD_TYPE=RelWithDebInfo ./scripts/configure.sh -DQUORVELINE_SANITIZE="$kind" -DQUORVELINE_BENCHMARKS=OFF
cmake --build "$QUORVELINE_BUILD_DIR" -j "$(nproc)"
ctest --test-dir "$QUORVELINE_BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"

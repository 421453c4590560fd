#!/usr/bin/env bash
# Installs what is missing and configures the Release build in ./build (or $QUORVELINE_BUILD_DIR).
# Options given here (-DNAME=VALUE ...) are passed to CMake, which then runs again even on a build
# folder configured before; without options an existing configuration is kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir="${QUORVELINE_BUILD_DIR:-build}"
if [ ! -f "$build_dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${QUORVELINE_BUILD_TYPE:-Release}" "$@"
fi

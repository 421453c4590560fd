#!/usr/bin/env bash
# The long run: builds the plug-in and the soak program (Release, ./build) and renders the heaviest
# factory programs for an hour of audio with automation, checking finiteness, the level bound, flat
# time per block (no denormal slowdown) and memory. Arguments go to the program, e.g.
#   ./scripts/soak.sh --seconds 600 --programs 6
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/configure.sh
nice -n 10 cmake --build "${QUORVELINE_BUILD_DIR:-build}" -j "${QUORVELINE_JOBS:-$(nproc)}" --target SoakRun
exec "${QUORVELINE_BUILD_DIR:-build}/benchmarks/plugin/SoakRun" "$@"

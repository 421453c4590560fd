#!/usr/bin/env bash
# Builds every format in Release and installs them for the current user: ~/.vst, ~/.vst3, ~/.lv2,
# and the standalone application in ~/.local/bin with a desktop entry. Other places are set at
# configure time (QUORVELINE_VST2_INSTALL_DIR, ..._VST3_..., ..._LV2_..., ..._APP_..., ..._DESKTOP_...);
# DESTDIR=DIR stages everything under DIR. Options are passed to `cmake --install`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/configure.sh
build_dir="${QUORVELINE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j "$(nproc)" --target QuorvelinePlugin_VST QuorvelinePlugin_VST3 QuorvelinePlugin_LV2 \
  QuorvelinePlugin_Standalone
cmake --install "$build_dir" "$@"
# LV2 hosts find out that the plug-in is an instrument from the LV2 core bundle.
if [ ! -d /usr/lib/lv2/core.lv2 ] && [ ! -d /usr/local/lib/lv2/core.lv2 ]; then
  echo "install: LV2 hosts also need the LV2 core bundle: apt-get install --no-install-recommends lv2-dev" >&2
fi

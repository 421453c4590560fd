#!/usr/bin/env bash
# Builds the plug-in and the host tool, opens the real window under Xvfb through the VST2 editor
# calls and writes the README's screenshots: tabs 1 and 2 open, then tabs 3 and 4 open.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/configure.sh
build_dir="${QUORVELINE_BUILD_DIR:-build}"
cmake --build "$build_dir" --target QuorvelinePlugin_VST quorveline-host -j "${QUORVELINE_JOBS:-$(nproc)}"
plugin=$(find "$build_dir/plugin" -name 'ZEM-Quorveline.so' -path '*VST*' | head -n 1)
out_dir=docs/screenshots
mkdir -p "$out_dir"

shoot() {
  local name=$1 t1=$2 t2=$3 t3=$4 t4=$5
  shift 5
  xvfb-run -a -s "-screen 0 1024x768x24" "$build_dir/tools/host/quorveline-host" window "$plugin" \
    --set 77="$t1" --set 78="$t2" --set 79="$t3" --set 80="$t4" "$@" \
    --seconds 1.5 --screenshot "1.2:$out_dir/$name.png" | grep '^screenshot:'
}

shoot window-tabs-1-2 1 1 0 0
# The envelope editor with a drawn curve, played on the filter while the demo phrase runs: three
# clicks on its empty ground (window pixels; the view starts at 30, 98 with tabs 3 and 4 open)
# add the points, the last one stays selected with its handles.
shoot window-tabs-3-4 0 0 1 1 --set 71=0.142857 --set 72=0.2 --set 73=0.7 \
  --mouse 0.5:press:165,128 --mouse 0.55:release:165,128 \
  --mouse 0.7:press:300,238 --mouse 0.75:release:300,238 \
  --mouse 0.9:press:435,158 --mouse 0.95:release:435,158

#!/usr/bin/env bash
# Instructions per frame of rendering alone (loading excluded), counted by callgrind through the real
# plug-in binary, for the standard rows: six voices on the chord workload, the same through the full
# master chain, the full chain idle, and amsynth on the chords for comparison. Repeatable figures,
# whatever else the machine is doing. Usage: scripts/callgrind-render.sh [seconds, default 4]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${QUORVELINE_BUILD_DIR:-build}"
seconds="${1:-4}"
benchmark="$build_dir/benchmarks/plugin/RenderBenchmark"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

row() {
  local label=$1 workload=$2 plugin=$3 patch=$4
  valgrind --tool=callgrind --toggle-collect='renderSequence*' --callgrind-out-file="$out/cg" \
    "$benchmark" --workload "$workload" --plugin "$plugin" --patch "$patch" --seconds "$seconds" > /dev/null 2>&1
  local total
  total=$(callgrind_annotate "$out/cg" 2> /dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  awk -v t="$total" -v s="$seconds" -v l="$label" \
    'BEGIN { printf "%-34s %10.0f instructions per frame\n", l, t / (s * 44100) }'
}

row "six voices, chords" chords ours sixvoices
row "six voices + full chain, chords" chords ours fullchain
row "full chain, idle" idle ours fullchain
row "amsynth program 0, chords" chords amsynth program0

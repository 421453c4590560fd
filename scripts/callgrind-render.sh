#!/usr/bin/env bash
# Instructions per frame of rendering alone (loading excluded), counted by callgrind through the real
# plug-in binary, for the standard rows: six voices on the chord workload, the same through the full
# master chain, the full chain idle (over 20 s), and amsynth on the chords for comparison. Repeatable figures,
# whatever else the machine is doing. Usage: scripts/callgrind-render.sh [seconds, default 4]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${QUORVELINE_BUILD_DIR:-build}"
seconds="${1:-4}"
benchmark="$build_dir/benchmarks/plugin/RenderBenchmark"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {
  local workload=$1 plugin=$2 patch=$3 seconds=$4
  valgrind --tool=callgrind --toggle-collect='renderSequence*' --callgrind-out-file="$out/cg" \
    "$benchmark" --workload "$workload" --plugin "$plugin" --patch "$patch" --seconds "$seconds" > /dev/null 2>&1
  callgrind_annotate "$out/cg" 2> /dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

row() {
  local label=$1 workload=$2 plugin=$3 patch=$4 seconds=$5
  awk -v t="$(count "$workload" "$plugin" "$patch" "$seconds")" -v s="$seconds" -v l="$label" \
    'BEGIN { printf "%-40s %10.0f instructions per frame\n", l, t / (s * 44100) }'
}

# The frames from `from` to `to` seconds alone: the difference of two runs.
stretch() {
  local label=$1 workload=$2 plugin=$3 patch=$4 from=$5 to=$6
  local early late
  early=$(count "$workload" "$plugin" "$patch" "$from")
  late=$(count "$workload" "$plugin" "$patch" "$to")
  awk -v e="$early" -v l="$late" -v s="$((to - from))" -v n="$label" \
    'BEGIN { printf "%-40s %10.0f instructions per frame\n", n, (l - e) / (s * 44100) }'
}

row "six voices, chords" chords ours sixvoices "$seconds"
row "six voices + full chain, chords" chords ours fullchain "$seconds"
# Idle: the effects fall asleep once their tails have died away, so the first seconds cost more.
row "full chain, idle, first 20 s" idle ours fullchain 20
stretch "full chain, idle, from 5 s to 25 s" idle ours fullchain 5 25
row "amsynth program 0, chords" chords amsynth program0 "$seconds"

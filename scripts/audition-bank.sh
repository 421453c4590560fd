#!/usr/bin/env bash
# Renders every factory program through the real plug-in, each with the phrase of its category (low
# notes for basses, chords for pads, a bent melody for leads, held chords at 120 bpm for sequenced
# sounds...), at 48 kHz, to a WAV file and a spectrogram PNG, and lists peak and RMS in levels.tsv.
#
# usage: scripts/audition-bank.sh OUTDIR [--measure] [FIRST [LAST]]
#   OUTDIR     a folder outside the repository
#   --measure  also write OUTDIR/measurements.tsv: loudness (ITU-R BS.1770), DC, first-note level,
#              tail length and the spectrally nearest program, from the whole-bank test; this is the
#              table tools/bankgen/calibrate_levels.py reads
#   FIRST LAST program numbers to render (default 0 to 255)
# Builds the plug-in and the host tool first if needed (QUORVELINE_BUILD_DIR, default build).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

usage() {
  sed -n '6,12p' "$0" >&2
  exit 2
}
[ $# -ge 1 ] || usage
out="$1"
shift
measure=0
if [ "${1:-}" = "--measure" ]; then
  measure=1
  shift
fi
first="${1:-0}"
last="${2:-255}"

mkdir -p "$out"
out="$(cd "$out" && pwd)"
case "$out/" in
  "$root"/*) echo "audition-bank: $out is inside the repository; choose a folder outside it" >&2; exit 2 ;;
esac

build_dir="${QUORVELINE_BUILD_DIR:-build}"
targets=(QuorvelinePlugin_VST quorveline-host)
[ "$measure" = 1 ] && targets+=(plugin_tests)
if [ ! -f "$build_dir/build.ninja" ]; then
  QUORVELINE_BUILD_DIR="$build_dir" ./scripts/configure.sh
else
  ./scripts/install-deps.sh
fi
nice -n 10 cmake --build "$build_dir" -j1 --target "${targets[@]}" >/dev/null
host="$build_dir/tools/host/quorveline-host"
plugin="$build_dir/plugin/QuorvelinePlugin_artefacts/Release/VST/ZEM-Quorveline.so"

mapfile -t names < <("$host" info "$plugin" 2>/dev/null | sed -n 's/^program \([0-9]*\): //p')

printf 'index\tname\tpeak_dbfs\trms_dbfs\tseconds\n' >"$out/levels.tsv"
for ((i = first; i <= last; i++)); do
  name="${names[$i]}"
  base="$out/$(printf '%03d' "$i")-$(printf '%s' "$name" | tr -c 'A-Za-z0-9\n' '-')"
  report="$(nice -n 10 "$host" render "$plugin" --program "$i" --phrase auto --rate 48000 --bpm 120 \
    --tail 10 --until-silent --out "$base.wav" 2>/dev/null)"
  value() { printf '%s\n' "$report" | sed -n "s/^$1: \([^ ]*\).*/\1/p"; }
  peak="$(printf '%s\n' "$report" | sed -n 's/^peak: .*(\(.*\) dBFS)/\1/p')"
  rms="$(printf '%s\n' "$report" | sed -n 's/^rms: .*(\(.*\) dBFS)/\1/p')"
  printf '%s\t%s\t%s\t%s\t%s\n' "$i" "$name" "$peak" "$rms" "$(value length)" >>"$out/levels.tsv"
  sox -V1 "$base.wav" -n remix 1,2 spectrogram -x 1000 -y 400 -z 100 -t "$i $name" -o "$base.png"
  printf '%3d %-24s peak %7s dBFS  rms %7s dBFS\n' "$i" "$name" "$peak" "$rms"
done

if [ "$measure" = 1 ]; then
  QUORVELINE_BANK_REPORT="$out/measurements.tsv" nice -n 10 "$build_dir/tests/plugin/plugin_tests" \
    --gtest_filter='FactoryBankBinary.*' >"$out/test.log" 2>&1 || true
  grep -E '^(loudness|longest|spectrally)' "$out/test.log" || true
  echo "measurements: $out/measurements.tsv"
fi
echo "renders and spectrograms: $out"

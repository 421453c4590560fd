#!/usr/bin/env bash
# Checks the builds as installed with programs nobody here wrote: lv2ls and lv2info (Debian's
# lilv-utils) on the LV2 bundle, Ardour 7 headless (ardour7-lua on its dummy backend, through
# scripts/check-hosts.lua) with the VST3 and the LV2 build, and the standalone application under
# Xvfb without a sound card. Run by hand, not by the test suite: Ardour is large to install and its
# headless runs take a while. Installs into a home of its own under a temporary folder (the real
# ~/.vst3 and ~/.lv2 stay untouched), prints what each host shows, writes the standalone's
# screenshot to $QUORVELINE_CHECK_DIR (default: that folder) and exits non-zero if a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --hosts
./scripts/configure.sh
build_dir="$(pwd)/${QUORVELINE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j "$(nproc)" --target QuorvelinePlugin_VST QuorvelinePlugin_VST3 QuorvelinePlugin_LV2 \
  QuorvelinePlugin_Standalone quorveline-host

work="$(mktemp -d)"
out="${QUORVELINE_CHECK_DIR:-$work}"
mkdir -p "$out"
DESTDIR="$work/stage" cmake --install "$build_dir" > /dev/null
real_home="$HOME"
export HOME="$work/stage$real_home"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The names the VST2 build (the reference) shows, for the hosts' lists to be held to.
"$build_dir/tools/host/quorveline-host" info "$HOME/.vst/ZEM-Quorveline.so" 2>/dev/null > "$work/vst2.txt"
sed -n 's/^program [0-9]*: //p' "$work/vst2.txt" > "$work/programs.txt"
sed -n 's/^parameter [0-9]*: \(.*\) = .*/\1/p' "$work/vst2.txt" > "$work/parameters.txt"

echo "== LV2: lv2ls, lv2info"
uri="https://zem-kelvorast.example/plugins/quorveline"
lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri"
lv2info "$uri" > "$work/lv2info.txt"
grep -q "Class: *Instrument Plugin" "$work/lv2info.txt" || fail "lv2info: not an instrument"
presets=$(sed -n '/^\tPresets:/,/^\t[A-Z]/p' "$work/lv2info.txt" | grep -cP '^\t {9}\S' || true)
[ "$presets" = 256 ] || fail "lv2info: $presets presets"
# Ports are paragraphs; the MIDI input is the atom input whose events dsp.ttl declares as MIDI.
ports() { awk -v RS= -v a="$1" -v b="$2" '$0 ~ a && $0 ~ b {n++} END {print n + 0}' "$work/lv2info.txt"; }
audio_out=$(ports "#AudioPort" "#OutputPort")
atom_in=$(ports "#AtomPort" "#InputPort")
midi_in=$(grep -c "midi:MidiEvent" "$HOME/.lv2/ZEM-Quorveline.lv2/dsp.ttl" || true)
[ "$audio_out" = 2 ] || fail "lv2info: $audio_out audio outputs"
[ "$atom_in" = 1 ] && [ "$midi_in" -ge 1 ] || fail "lv2info: no MIDI input"
parameters=$(grep -c "a lv2:Parameter" "$HOME/.lv2/ZEM-Quorveline.lv2/dsp.ttl" || true)
[ "$parameters" = 92 ] || fail "dsp.ttl declares $parameters parameters"
echo "lv2info: $(grep 'Class:' "$work/lv2info.txt" | head -1 | xargs), $presets presets, audio outputs: $audio_out," \
  "atom inputs: $atom_in (MIDI events), parameters in dsp.ttl: $parameters"

echo "== Ardour 7 (headless, dummy backend)"
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$HOME/.vst3/ZEM-Quorveline.vst3"
# Ardour 7.3 may hang tearing down a session once the script has reported: the report decides,
# and a run that the time limit ends after it is noted, not failed.
ardour() {
  local log="$work/ardour-$2-$1.txt" status=0
  timeout 90 ardour7-lua scripts/check-hosts.lua "$1" "$2" "$work/ardour-$2" "$work/programs.txt" \
    "$work/parameters.txt" > "$log" 2>&1 || status=$?
  if [ "$status" = 124 ] && grep -q "^failures:" "$log"; then
    echo "note: ardour7-lua hung in its teardown after its report and was ended"
  elif [ "$status" != 0 ]; then
    fail "ardour7-lua stopped ($1, $2, exit $status)"
  fi
  grep -E "^(identity|category|instrument|controls|programs[^:]*|level[^:]*|fail):" "$log" || true
  grep -q "^failures: 0$" "$log" || fail "Ardour with $2 ($1, see $log)"
}
for format in VST3 LV2; do
  echo "-- $format"
  ardour create "$format"
  ardour reopen "$format"
  changed=$(sed -n 's/^level after the change: \(.*\) dBFS/\1/p' "$work/ardour-$format-create.txt")
  reopened=$(sed -n 's/^level after reopening: \(.*\) dBFS/\1/p' "$work/ardour-$format-reopen.txt")
  awk -v a="$changed" -v b="$reopened" 'BEGIN { d = a - b; exit !(a != "" && b != "" && d < 0.5 && d > -0.5) }' ||
    fail "$format: the reopened session sounds different ($changed against $reopened dBFS)"
done

echo "== standalone under Xvfb, no sound card"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  app="$1"; shot="$2"
  "$app" > "$3" 2>&1 &
  pid=$!
  sleep 6
  /usr/bin/import -window root "$shot"
  # The no-device message first (Return closes it), then the close button of the main window,
  # which JUCE draws at the right end of its title bar.
  xdotool key Return; sleep 1
  main=$(xdotool search --name "^ZEM-Quorveline" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + WIDTH - 16)) $((Y + 13)) click 1
  for _ in $(seq 50); do kill -0 $pid 2> /dev/null || break; sleep 0.2; done
  if kill -0 $pid 2> /dev/null; then kill $pid; echo "standalone: still running after its close button"; exit 1; fi
  wait $pid
' _ "$HOME/.local/bin/ZEM-Quorveline" "$out/standalone.png" "$work/standalone.log" || fail "standalone did not quit cleanly"
echo "standalone: screenshot $out/standalone.png; settings: $(ls "$HOME/.config/ZEM-Quorveline.settings" 2>/dev/null || echo none)"

echo "checks failed: $failures (details in $work)"
[ "$failures" = 0 ]

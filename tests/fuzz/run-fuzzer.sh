#!/usr/bin/env bash
# One fuzzing run of a fixed number of inputs from the checked-in seeds, for the test suite:
#   run-fuzzer.sh HARNESS SEED_DIR RUNS MAX_LEN ARTIFACT_DIR
# New inputs go to a scratch folder, not into the seeds; a failing input is kept in ARTIFACT_DIR.
set -u
harness="$1" seeds="$2" runs="$3" max_len="$4" artifacts="$5"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
mkdir -p "$scratch/corpus"
"$harness" -runs="$runs" -seed=1 -max_len="$max_len" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$scratch/corpus" "$seeds" >"$scratch/log" 2>&1
status=$?
# The progress lines are many; the start, the end, the figures and anything that went wrong are kept.
grep -vE "^#[0-9]+\s+(NEW|REDUCE|pulse)|^INFO: " "$scratch/log" | tail -n 60
exit "$status"

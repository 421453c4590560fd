#!/usr/bin/env bash
# The libFuzzer harnesses (clang, address and undefined-behaviour checks), in ./build-fuzz:
#   ./scripts/fuzz.sh                      # build, then the test suite's fixed-size runs (ctest)
#   ./scripts/fuzz.sh long SECONDS [NAME]  # each harness (or only state, xml, preset or stream) for SECONDS,
#                                          # growing build-fuzz/corpus/NAME from the checked-in seeds
# A failing input is written to build-fuzz/tests/fuzz/artifacts (ctest) or build-fuzz/artifacts
# (long runs); replay it with build-fuzz/tests/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
export QUORVELINE_BUILD_DIR=build-fuzz
CC=clang CXX=clang++ QUORVELINE_BUILD_TYPE=Release \
  ./scripts/configure.sh -DQUORVELINE_FUZZ=ON -DQUORVELINE_BENCHMARKS=OFF -DQUORVELINE_WERROR=OFF
nice -n 10 cmake --build build-fuzz -j "${QUORVELINE_JOBS:-$(nproc)}" --target fuzz_state fuzz_xml fuzz_preset fuzz_stream

mode="${1:-ci}"
case "$mode" in
  ci)
    # Verbose: each run prints its figures (inputs executed, coverage, speed).
    ctest --test-dir build-fuzz -V -j1
    ;;
  long)
    seconds="${2:?usage: $0 long SECONDS [state|xml|preset|stream]}"
    names=("${3:-state}")
    [ $# -ge 3 ] || names=(state xml preset stream)
    mkdir -p build-fuzz/artifacts
    for name in "${names[@]}"; do
      case "$name" in state | xml | preset) max_len=16384 ;; stream) max_len=4096 ;;
        *) echo "no harness $name" >&2; exit 2 ;; esac
      mkdir -p "build-fuzz/corpus/$name"
      echo "== $name for $seconds s"
      ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=60 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ \
        "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" 2>&1 |
        grep -vE "^#[0-9]+\s+(NEW|REDUCE|pulse)|^INFO: " | tail -n 40
    done
    ;;
  *) echo "usage: $0 [ci | long SECONDS [state|xml|preset|stream]]" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# Sets up, builds everything as a Release build and runs every test; then builds the library, the batch
# runner, the unit tests and the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit tests there; last the fuzz targets (fuzz/run.sh). Warnings are errors in the gcc
# build, the gate; the clang build shows its own without stopping. Each phase is timed; the table of
# phases ends the output (and goes to $TAVOLEX_PHASE_TIMES when set, for scripts/time-tests).
set -euo pipefail
cd "$(dirname "$0")"
# ccache shares its objects between clones of the repository in other folders (CI builds a fresh one).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc)

# One line per phase: its name and wall seconds; fuzz/run.sh adds its own phases to the same file.
export TAVOLEX_PHASE_TIMES=${TAVOLEX_PHASE_TIMES:-$(mktemp)}
: >"$TAVOLEX_PHASE_TIMES"
source scripts/phases.sh
trap 'print_phases "$TAVOLEX_PHASE_TIMES"' EXIT

phase "setup" scripts/setup
phase "source checks" scripts/check-source

# One optimized build of everything (the library, the desktop, the batch runner, the tests and the
# benchmarks) as a plain Release build, which the optimizer warns about most; run.sh and bench/run.sh use
# the same build folder, so a developer compiles it once.
phase "Release build (Qt, tests, benchmarks)" sh -c \
    'cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOLEX_WERROR=ON -DTAVOLEX_GUI=ON >/dev/null &&
     cmake --build build -j "$0"' "$jobs"
phase "its tests (all labels)" ctest --test-dir build --output-on-failure -j "$jobs"

# The library, the batch runner and the unit tests once more with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, without Qt (which also shows that the core builds without it). The same
# build holds the fuzz targets: their instrumentation differs only by the fuzzer's coverage hooks, which
# the tests carry along, so one sanitizer build serves both.
phase "sanitizer build (clang, ASan + UBSan, no Qt)" fuzz/build.sh
phase "ASan + UBSan unit tests" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L unit

# Every reader of outside data under libFuzzer: the saved regressions, then each target briefly.
fuzz/run.sh

#!/usr/bin/env bash
# Builds the whole sanitizer build in build-fuzz (clang with AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzzer's coverage hooks): the fuzz targets, the unit tests and the batch runner they start.
# ./test.sh runs the unit tests there, then fuzz/run.sh the fuzz targets.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
configure_fuzz_tree
cmake --build "$build" -j "$(nproc)"

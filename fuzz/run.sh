#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz,
# replays every input under fuzz/regressions/<target>/, then fuzzes each target briefly on a working
# corpus in build-fuzz/corpus (the committed seeds stay as they are), as many targets at a time as there
# are processors, each for the same time. Every crash, sanitizer report, round-trip difference or timeout
# is reported with the target and the saved input; the script goes on with the other targets and fails at
# the end.
#   FUZZ_BUDGET   wall seconds of fuzzing in all (default 90), spread evenly over the targets
#   FUZZ_SECONDS  seconds per target instead (the budget is then ignored)
#   FUZZ_JOBS     targets at a time (default: the number of processors)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$root/scripts/phases.sh"
jobs=${FUZZ_JOBS:-$(nproc)}
budget=${FUZZ_BUDGET:-90}
if [ -n "${FUZZ_SECONDS:-}" ]; then
    seconds=$FUZZ_SECONDS
else
    seconds=$((budget * jobs / ${#targets[@]}))
    [ "$seconds" -ge 5 ] || seconds=5
fi

phase "fuzz build (clang, libFuzzer)" build_fuzz_tree || exit 1
mkdir -p "$build/logs"
phase "fuzz: regression inputs replayed" replay_regressions

# One target's run; its exit status goes to a file, read when all have ended.
fuzz_one() {
    local t=$1 corpus
    corpus=$(corpus_of "$t")
    touch "$build/logs/$t.start"
    "$build/fuzz/fuzz_$t" "${common_options[@]}" -max_len="$(len_of "$t")" -max_total_time="$seconds" \
        -artifact_prefix="$build/artifacts/$t/" "$corpus" >"$build/logs/$t.log" 2>&1
    echo $? >"$build/logs/$t.rc"
}

fuzz_all() {
    local t
    for t in "${targets[@]}"; do
        fuzz_one "$t" &
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    done
    wait
}
phase "fuzz: ${#targets[@]} targets × ${seconds} s, $jobs at a time" fuzz_all

for t in "${targets[@]}"; do
    log="$build/logs/$t.log"
    rc=$(cat "$build/logs/$t.rc" 2>/dev/null || echo 1)
    found=$(new_artifacts "$t" "$build/logs/$t.start")
    if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
        fail "$t" "input saved as ${found:-<none>} (log: $log)"
        explain "$log"
    else
        echo "fuzz: ok   $t: $(executions_in "$log") executions in ${seconds} s"
    fi
done

if [ ${#failures[@]} -gt 0 ]; then
    echo "fuzz: ${#failures[@]} failure(s):"
    printf '  %s\n' "${failures[@]}"
    exit 1
fi
echo "fuzz: all targets passed"

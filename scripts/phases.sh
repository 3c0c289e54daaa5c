# Timing the phases of the test command. Sourced by test.sh and fuzz/run.sh, not run.
#   phase NAME COMMAND [ARG ...]   runs the command; its wall seconds go to $TAVOLEX_PHASE_TIMES as
#                                   "NAME<TAB>SECONDS"; the command's failure is the caller's.
#   print_phases FILE              prints the phases of FILE as a table with their total.

phase() {
    local name=$1 start rc
    shift
    start=$(date +%s%N)
    echo "== $name"
    "$@" && rc=0 || rc=$?
    if [ -n "${TAVOLEX_PHASE_TIMES:-}" ]; then
        awk -v n="$name" -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%s\t%.1f\n", n, ns / 1e9 }' \
            >>"$TAVOLEX_PHASE_TIMES"
    fi
    return $rc
}

print_phases() {
    [ -s "$1" ] || return 0
    echo
    awk -F'\t' '{ printf "%-44s %8.1f s\n", $1, $2; total += $2 }
                END { printf "%-44s %8.1f s (%.1f min)\n", "total", total, total / 60 }' "$1"
}

#!/usr/bin/env bash
# `planwork finance SAMPLE.TXT --json` side by side with `planwork print
# SAMPLE.TXT`: the best wall time of 20 runs and the peak memory of each,
# and the printout with and without its financial plan.
#   bench/finance_measure.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/SAMPLE.TXT" "$build/SAMPLE.FIN" "$work/"
mkdir "$work/alone" && cp "$build/SAMPLE.TXT" "$work/alone/"
cd "$work"

# The best of `runs` runs, in milliseconds.
best_ms() {
  local best=
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    local us=$(( (t1 - t0) / 1000 ))
    if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
  done
  printf '%d.%03d' $((best / 1000)) $((best % 1000))
}

# Peak resident memory in kilobytes (GNU time), or "-" without it.
peak_kb() {
  if [ -x /usr/bin/time ]; then /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; else echo -; fi
}

row() {
  local label=$1
  shift
  printf '%-46s %10s ms %10s kB\n' "$label" "$(best_ms "$@")" "$(peak_kb "$@")"
}

printf '%-46s %13s %13s\n' "" "best time" "peak memory"
row "planwork finance SAMPLE.TXT --json" "$build/planwork" finance SAMPLE.TXT --json
row "planwork finance SAMPLE.TXT --csv" "$build/planwork" finance SAMPLE.TXT --csv
row "planwork print SAMPLE.TXT (with SAMPLE.FIN)" "$build/planwork" print SAMPLE.TXT
row "planwork print SAMPLE.TXT (plan alone)" "$build/planwork" print alone/SAMPLE.TXT

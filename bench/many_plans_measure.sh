#!/usr/bin/env bash
# Printing and exporting 1,000 plans (COUNT) in one run of `planwork print`
# and `planwork export`, side by side with one `cat` of the same files and
# with 1,000 runs of one plan each. The goal: 10,000 plans within 4x the cat.
#   bench/many_plans_measure.sh [BUILD_DIR] [COUNT]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
count=${2:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq -w 1 "$count"); do cp "$build/SAMPLE.TXT" "$work/P$i.TXT"; done
cd "$work"

# The best of five runs, in milliseconds.
best_ms() {
  local best=
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    local ms=$(( (t1 - t0) / 1000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  printf '%d.%03d' $((best / 1000)) $((best % 1000))
}

cat_all() { cat P*.TXT > cat.out; }
print_all() { "$build/planwork" print P*.TXT > print.out; }
export_all() { "$build/planwork" export P*.TXT > export.out; }
print_each() { for f in P*.TXT; do "$build/planwork" print "$f"; done > each.out; }

c=$(best_ms cat_all)
p=$(best_ms print_all)
e=$(best_ms export_all)
echo "$count plans of $(stat -c %s "$build/SAMPLE.TXT") bytes"
echo "  cat of the $count files              $c ms"
echo "  planwork print, one run             $p ms   ($(stat -c %s print.out) bytes out)"
echo "  planwork export, one run            $e ms"
echo "  print / cat                         $(awk -v a="$p" -v b="$c" 'BEGIN { printf "%.2f", a / b }')x"
echo "  export / cat                        $(awk -v a="$e" -v b="$c" 'BEGIN { printf "%.2f", a / b }')x"
t0=$(date +%s%N); print_each; t1=$(date +%s%N)
echo "  planwork print, $count runs          $(( (t1 - t0) / 1000000 )) ms"
cmp -s print.out each.out && echo "  (one run and $count runs print the same bytes)"

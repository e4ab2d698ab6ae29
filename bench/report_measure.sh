#!/usr/bin/env bash
# Making the sample plan's typeset document, side by side with its printout
# as a PDF: `planwork report SAMPLE.TXT --pdf` (with the financial plan
# beside it, and of the plan alone), `--md`, and `planwork print --pdf`.
# The best of ten runs of each, in milliseconds, and the files' sizes.
#   bench/report_measure.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/SAMPLE.TXT" "$build/SAMPLE.FIN" "$work/"
mkdir "$work/alone" && cp "$build/SAMPLE.TXT" "$work/alone/"
cd "$work"
export SOURCE_DATE_EPOCH=1797897600

best_ms() {
  local best=
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    local us=$(( (t1 - t0) / 1000 ))
    if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
  done
  echo "$best"
}
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

print_pdf=$(best_ms "$build/planwork" print SAMPLE.TXT --pdf print.pdf)
report_pdf=$(best_ms "$build/planwork" report SAMPLE.TXT --pdf report.pdf)
alone_pdf=$(best_ms "$build/planwork" report alone/SAMPLE.TXT --pdf alone.pdf)
report_md=$(best_ms "$build/planwork" report SAMPLE.TXT --md report.md)

echo "the sample plan, best of $runs runs"
printf '  %-44s %8s ms  %8s bytes  %s pages\n' "planwork print SAMPLE.TXT --pdf" "$(ms "$print_pdf")" \
  "$(stat -c %s print.pdf)" "$(pages print.pdf)"
printf '  %-44s %8s ms  %8s bytes  %s pages\n' "planwork report SAMPLE.TXT --pdf" "$(ms "$report_pdf")" \
  "$(stat -c %s report.pdf)" "$(pages report.pdf)"
printf '  %-44s %8s ms  %8s bytes  %s pages\n' "planwork report (the plan alone) --pdf" "$(ms "$alone_pdf")" \
  "$(stat -c %s alone.pdf)" "$(pages alone.pdf)"
printf '  %-44s %8s ms  %8s bytes\n' "planwork report SAMPLE.TXT --md" "$(ms "$report_md")" "$(stat -c %s report.md)"
echo "  report / print --pdf                  $(awk -v a="$report_pdf" -v b="$print_pdf" 'BEGIN { printf "%.2f", a / b }')x"

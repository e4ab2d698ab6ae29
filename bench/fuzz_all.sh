#!/usr/bin/env bash
# Every libFuzzer target, one after another, SECONDS each (default 600), on
# a corpus of its own that grows from run to run (build-fuzz/corpus/NAME,
# seeded from the project's own files). Builds build-fuzz with clang first.
# Fails, with the end of the target's log, at the first target that finds a
# fault; libFuzzer leaves the input that shows it as crash-* in the present
# folder. CI runs it for 15 seconds a target (.ci/run).
#   bench/fuzz_all.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift $(($# > 0 ? 1 : 0))
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLANWORK_FUZZ=ON -DPLANWORK_TESTS=OFF -DPLANWORK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || for t in build-fuzz/fuzz/*_fuzz; do targets+=("$(basename "$t")"); done
for name in "${targets[@]}"; do
  target=build-fuzz/fuzz/$name
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  case $name in
    screenfile_fuzz) for f in build/*.BUF; do [ -f "$f" ] && cp "$f" "$corpus/"; done ;;
    planfile_fuzz | planscreens_fuzz) [ -f build/SAMPLE.TXT ] && cp build/SAMPLE.TXT "$corpus/" ;;
    planjson_fuzz) cp examples/*.json tests/golden/*.json "$corpus/" 2>/dev/null || true ;;
    companion_fuzz) cp examples/sample-finance.json "$corpus/" ;;
    check_fuzz) [ -f build/SAMPLE.TXT ] && cat build/SAMPLE.TXT examples/sample-finance.json >"$corpus/with-finance" ;;
    rules_fuzz) cp share/planwork/RULES.JSON "$corpus/" ;;
    recovery_fuzz) printf 'time 1700000000\nwhat plan\nfile /home/owner/ACME.TXT\nwhy replaced by a save\nsize 5\n\0ACME.' \
                     >"$corpus/replaced-plan" ;;
    screensource_fuzz) for f in screens/*/*.scr; do cp "$f" "$corpus/$(basename "$(dirname "$f")")-$(basename "$f")"; done ;;
    pdf_fuzz) cp tests/golden/rich_plan.txt "$corpus/" 2>/dev/null || true ;;
    keyscript_fuzz) printf '{Wait 1}x32RICH{Enter}yy66{Enter}{Snap}8x' >"$corpus/print-job" ;;
  esac
  echo "Fuzzing $name for $seconds seconds"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>"build-fuzz/$name.log" ||
    { tail -n 60 "build-fuzz/$name.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "build-fuzz/$name.log" | sed "s/^/  $name: /" || true
done

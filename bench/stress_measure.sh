#!/usr/bin/env bash
# `planwork check` on the sample plan and its financial plan with the five
# stress cases of the shipped rules, side by side with the same check and
# rules without them ("stress": []): hyperfine's mean of each, and the ratio
# (the goal: within 2x).
#   bench/stress_measure.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/SAMPLE.TXT" "$build/SAMPLE.FIN" "$build/RULES.JSON" "$work/"
cd "$work"
python3 - <<'PY'
import json
rules = json.load(open("RULES.JSON"))
rules["stress"] = []
json.dump(rules, open("NOSTRESS.JSON", "w"))
PY
# -i: a check that finds an error exits 1, and is timed all the same.
hyperfine -N -i --warmup 20 --runs "$runs" --export-json times.json \
  -n "check, five stress cases" "$build/planwork check SAMPLE.TXT --rules RULES.JSON" \
  -n "check, no stress case" "$build/planwork check SAMPLE.TXT --rules NOSTRESS.JSON" > /dev/null 2> hyperfine.log \
  || { cat hyperfine.log >&2; exit 1; }
python3 - <<'PY'
import json
r = json.load(open("times.json"))["results"]
for x in r:
    print(f"{x['command']:<28} mean {x['mean'] * 1e3:7.3f} ms  median {x['median'] * 1e3:7.3f} ms  min {x['min'] * 1e3:7.3f} ms")
print(f"five stress cases against none: {r[0]['mean'] / r[1]['mean']:.2f}x (mean), {r[0]['min'] / r[1]['min']:.2f}x (min)")
PY

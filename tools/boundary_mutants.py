#!/usr/bin/env python3
"""The boundary tests of the check, the companion, the workbook and the money
text against their mutants: each mutant is one change that moves a boundary
by one (a share exactly at the rule, a coverage exactly at the floor, cash at
-$1 and at $0, interest-only months of the whole term, a 51st line, a comma
after a comma). Each is put in, the unit tests that guard it are built and
run, and the source is put back; a mutant the tests let through is named.

    python3 tools/boundary_mutants.py build     # the build folder of the tests

Exit status 1 when a mutant survives."""
import pathlib
import subprocess
import sys

MUTANTS = [
 {
  "name": "injection at exactly the share counts as short",
  "file": "src/check/check_finance.cpp",
  "old": "static_cast<__int128>(in.counted) * 1'000'000 >=",
  "new": "static_cast<__int128>(in.counted) * 1'000'000 >",
  "filter": "PlanCheck*:Check*:*Stress*:Workbook*"
 },
 {
  "name": "injection a dollar short counts as enough",
  "file": "src/check/check_finance.cpp",
  "old": "static_cast<__int128>(in.counted) * 1'000'000 >=",
  "new": "(static_cast<__int128>(in.counted) + 100) * 1'000'000 >=",
  "filter": "PlanCheck*:Check*:*Stress*:Workbook*"
 },
 {
  "name": "coverage at exactly the floor counts as under",
  "file": "src/finance/lending.cpp",
  "old": "static_cast<__int128>(c.earned) * 100 < static_cast<__int128>(hundredths) * c.debt_service;",
  "new": "static_cast<__int128>(c.earned) * 100 <= static_cast<__int128>(hundredths) * c.debt_service;",
  "filter": "PlanCheck*:Check*:*Stress*:Workbook*:Lending*"
 },
 {
  "name": "cash at -$1 is not out",
  "file": "src/check/check_finance.cpp",
  "old": "if (f.lowest_cash < 0)",
  "new": "if (f.lowest_cash < -100)",
  "filter": "PlanCheck*:Check*:*Stress*:Workbook*"
 },
 {
  "name": "cash at $0 is out",
  "file": "src/check/check_finance.cpp",
  "old": "if (f.lowest_cash < 0)",
  "new": "if (f.lowest_cash <= 0)",
  "filter": "PlanCheck*:Check*:*Stress*:Workbook*"
 },
 {
  "name": "companion: interest-only months equal to the term taken",
  "file": "src/finance/companion.cpp",
  "old": "if (months < 0 || months >= l.term_months)",
  "new": "if (months < 0 || months > l.term_months)",
  "filter": "Companion*"
 },
 {
  "name": "workbook: a term of the interest-only months taken",
  "file": "src/workbook/sheets.cpp",
  "old": "if (l.interest_only_months >= term)",
  "new": "if (l.interest_only_months > term)",
  "filter": "Workbook*"
 },
 {
  "name": "workbook: interest-only months of the term taken",
  "file": "src/workbook/sheets.cpp",
  "old": "l.interest_only_months, 0, l.term_months - 1,",
  "new": "l.interest_only_months, 0, l.term_months,",
  "filter": "Workbook*"
 },
 {
  "name": "companion: a 51st stream taken",
  "file": "src/finance/companion.cpp",
  "old": "  list(v, where, revenue_streams_max);",
  "new": "  list(v, where, revenue_streams_max + 1);",
  "filter": "Companion*"
 },
 {
  "name": "workbook: a 51st line taken",
  "file": "src/workbook/grid.h",
  "old": "if (list.size() >= most) {",
  "new": "if (list.size() > most) {",
  "filter": "Workbook*"
 },
 {
  "name": "money: a comma after a comma",
  "file": "src/money/money.cpp",
  "old": "if (group == 0 || (grouped ? group != 3 : group > 3)) return {0, Fault::misplaced_comma};",
  "new": "if (grouped ? group != 3 && group != 0 : group > 3) return {0, Fault::misplaced_comma};",
  "filter": "Money*:Check*:ReportFigures*:Workbook*"
 }
]


def main():
    source = pathlib.Path(__file__).resolve().parent.parent
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else source / "build").resolve()
    survived = 0
    for m in MUTANTS:
        path = source / m["file"]
        original = path.read_text()
        if m["old"] not in original:
            print(f"{m['name']}: its line is no longer in {m['file']}; update the mutant")
            survived += 1
            continue
        path.write_text(original.replace(m["old"], m["new"], 1))
        try:
            made = subprocess.run(["cmake", "--build", str(build), "-j8", "--target", "planwork_tests"],
                                  capture_output=True, text=True)
            if made.returncode != 0:
                print(f"{m['name']}: the mutant does not build")
                survived += 1
                continue
            run = subprocess.run([str(build / "tests" / "planwork_tests"), "--gtest_filter=" + m["filter"]],
                                 capture_output=True, text=True, cwd=build)
            caught = run.returncode != 0
            print(f"{m['name']}: {'caught' if caught else 'SURVIVED'}")
            survived += 0 if caught else 1
        finally:
            path.write_text(original)
    subprocess.run(["cmake", "--build", str(build), "-j8", "--target", "planwork_tests"], capture_output=True)
    return 1 if survived else 0


if __name__ == "__main__":
    sys.exit(main())

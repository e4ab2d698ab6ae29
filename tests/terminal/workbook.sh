#!/usr/bin/env bash
# The financial workbook on a real 80x24 terminal (tmux): every screen whole,
# from its title bar on the top row to its key line on the last; a typed
# figure recomputed at once; help; the question on the way out; and a
# hang-up with unsaved changes kept in the recovery store.
source "$(dirname "$0")/common.bash"

start_shell 80 24 tmux-256color
cp "$prog_dir/SAMPLE.TXT" "$prog_dir/SAMPLE.FIN" "$work/" || fail "no sample plan and financial plan"

# row N: line N (0-based) of the terminal.
row() { screen_text | sed -n "$(($1 + 1))p"; }
# whole: the title bar on the top row and `last` on the bottom row.
whole() {
  row 0 | grep -qF "KESTRAVON PLANWORK   Financial Plan" || fail "$1: the title bar is not on the top row"
  row 23 | grep -qF -- "$2" || fail "$1: the last row does not show '$2'"
}

start_workbook() {
  rm -f "$work/exit"
  tm send-keys -l "clear; cd '$work' && sh -c '\"$prog\" finance SAMPLE.TXT 2>\"$work/err\"; echo EXIT=\$? > \"$work/exit.now\"; mv \"$work/exit.now\" \"$work/exit\"'"
  tm send-keys Enter
  wait_for " FINANCIAL PLAN " 15 || fail "the workbook did not open"
  pid=$(pgrep -x -f "$prog finance SAMPLE.TXT" | head -1)
  [ -n "$pid" ] || fail "no planwork process"
}

wait_end() {
  local i
  for ((i = 0; i < 100; i++)); do [ -s "$work/exit" ] && return 0; sleep 0.1; done
  fail "the workbook did not end"
}

start_workbook
row 0 | grep -qF "Tidewater Cycle Works" || fail "the menu's title bar is not on the top row"
screen_text | grep -qF "W. Return" || fail "the menu's last item is not shown"
row 23 | grep -qF "ESC Leave" || fail "the menu's key line is not on the bottom row"

# The revenue sheet: month 1 of the first stream typed, the year recomputed.
tm send-keys c
wait_for "REVENUE STREAMS" 5 || fail "no revenue sheet"
whole "revenue sheet" "ESC Back"
before=$(screen_text | grep -o "Revenue, year 1: [0-9,]*")
tm send-keys -l "1000"
tm send-keys Enter
wait_gone "$before" 5 || fail "the year's revenue was not recomputed"
row 5 | grep -qF " 1,000 " || fail "the typed figure is not in its cell"

tm send-keys F1
wait_for "What the lender reads" 5 || fail "no help page"
whole "help page" "Press any key to continue"
tm send-keys x
wait_for "REVENUE STREAMS" 5 || fail "not back on the sheet"

tm send-keys Escape
wait_for " AT A GLANCE " 5 || fail "not back at the menu"
tm send-keys p
wait_for "Cash at the end of each month" 5 || fail "no chart"
whole "chart" "Any other key Back"
tm send-keys x
wait_for " AT A GLANCE " 5 || fail "not back at the menu after the chart"

# Leaving with the change unsaved: the question, then No.
tm send-keys Escape
wait_for "Save the changes in SAMPLE.FIN? (Y/N)" 5 || fail "no question on the way out"
row 22 | grep -qF "Save the changes" || fail "the question is not on row 22"
tm send-keys n
wait_end
[ "$(cat "$work/exit")" = "EXIT=0" ] || fail "exit: $(cat "$work/exit")"
grep -qF "unsaved work was kept" "$work/err" || fail "no line about the kept work"
cmp -s "$work/SAMPLE.FIN" "$prog_dir/SAMPLE.FIN" || fail "the companion changed without a save"

# A hang-up with a change made: the terminal back, the change kept.
start_workbook
tm send-keys e
wait_for "EXPENSES" 5 || fail "no expenses sheet"
tm send-keys -l "4321"
tm send-keys Enter
sleep 0.3
kill -HUP "$pid"
wait_end
kept=$("$prog" recover 2>&1)
echo "$kept" | grep -qF "financial workbook" || fail "no workbook entry in the recovery store: $kept"
n=$(echo "$kept" | grep -F "financial workbook" | tail -1 | awk '{print $1}')
"$prog" recover "$n" "$work/back.FIN" >/dev/null 2>&1 || fail "recover $n failed"
grep -qF '"monthly": 4321' "$work/back.FIN" || fail "the kept companion lacks the typed figure: $(cat "$work/back.FIN")"
echo "workbook at 80x24: ok"

#!/usr/bin/env bash
# Hang-ups of every shape, with an interactive shell as the session leader
# (tmux): the session killed, the program's pane closed, two hang-ups
# 0.2 ms apart, a hang-up and a kill 0.2 ms after it. Each cuts an
# interview with its third answer half typed, a rewrite at its save
# question, the financial workbook after a change, and the table of
# contents after its first answer; each time the store keeps the work, and
# `planwork recover` gives it back. A kill leaves no time for the program
# to write: then what it kept before (each step, each change) is given back.
source "$(dirname "$0")/common.bash"

cp "$prog_dir/SAMPLE.TXT" "$prog_dir/SAMPLE.FIN" "$work/" || fail "no sample plan"
run=0

# wait_on TEXT [SECONDS]: until the run's pane shows TEXT, or the test fails.
wait_on() {
  wait_for "$@" || fail "run $run ($activity, $shape): '$1' did not show"
}
keys() { tm send-keys -t "$s" "$@"; }

# A fresh session whose leader is an interactive shell, in a work folder of
# its own with a store of its own; for the pane shape a second pane beside.
new_session() {
  run=$((run + 1))
  s="run$run"
  target=$s
  dir="$work/run$run"
  mkdir -p "$dir"
  cp "$work/SAMPLE.TXT" "$dir/PLAN.TXT"
  cp "$work/SAMPLE.TXT" "$dir/SAMPLE.TXT"
  cp "$work/SAMPLE.FIN" "$dir/SAMPLE.FIN"
  tm new-session -d -s "$s" -x 80 -y 32 \
    "cd '$dir' && exec env TERM=tmux-256color LC_ALL=C.UTF-8 PS1='$ ' XDG_STATE_HOME='$dir/state' bash --norc --noprofile -i" ||
    fail "tmux would not start"
  [ "$shape" = pane ] && tm split-window -d -v -l 6 -t "$s" "sleep 600"
  wait_on '$'
}

# The program started from the shell; its process.
start() {
  keys -l "'$prog' $1"
  keys Enter
  if [ -z "$1" ]; then
    wait_on "KESTRAVON PLANWORK" 15
    keys x
    wait_on " BUSINESS PLAN MENU " 20
  fi
  pid=$(pgrep -n -f "^$prog") || fail "no planwork process"
}

# Each activity brought to the moment it is cut.
to_interview() {
  start ""
  keys 1
  wait_on "Enter name of business:"
  keys -l "Acme Tools"
  keys Enter
  wait_on " COMPANY STRUCTURE MENU "
  keys 3
  sleep 0.5
  keys -l "Make tools"
  wait_on "Unused:"
  keys M-0
  sleep 0.5
  keys -l "Fine tools"
  keys M-0
  sleep 0.5
  keys -l "half"
  wait_on "half"
}
to_rewrite() {
  start ""
  keys 2
  wait_on "Please Enter File Name"
  keys -l "PLAN"
  keys Enter
  wait_on "(Y/N)"
  keys y
  wait_on " REWRITE SUBJECT MENU "
  keys 1
  wait_on "Enter new data lines:"
  keys -l "Better bikes"
  keys M-0
  wait_on "Do You Wish To Save This Data ? (Y/N)"
}
to_workbook() {
  start "finance SAMPLE.TXT"
  wait_on " FINANCIAL PLAN " 15
  keys e
  wait_on "EXPENSES"
  keys -l "4321"
  keys Enter
  wait_on "4,321"
}
to_contents() {
  start ""
  keys 7
  wait_on " TABLE OF CONTENTS "
  keys 1
  wait_on "Please Enter File Name"
  keys -l "PLAN"
  keys Enter
  wait_on "(Y/N)"
  keys y
  wait_on "Included (Y/N)"
  keys y
  wait_on "Enter Page Number Of The Above Subject"
  keys -l "7"
  keys Enter
  wait_on "Uniqueness Of Business"
}

# The cut, then the end of the program.
cut() {
  case "$shape" in
    session) tm kill-session -t "$s" ;;
    pane) tm kill-pane -t "$s.0" ;;
    hups) python3 -c 'import os, sys, time; p = int(sys.argv[1]); os.kill(p, 1); time.sleep(0.0002); os.kill(p, 1)' "$pid" ;;
    hupkill) python3 -c 'import os, sys, time; p = int(sys.argv[1]); os.kill(p, 1); time.sleep(0.0002); os.kill(p, 9)' "$pid" ;;
  esac
  local i
  for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "run $run ($activity, $shape): the program did not end"
  tm kill-session -t "$s" 2>/dev/null
  true
}

# The entry listed for the cut work, written back to $dir/BACK.
entry_back() {
  listing=$(cd "$dir" && XDG_STATE_HOME="$dir/state" "$prog" recover) ||
    fail "run $run ($activity, $shape): recover failed: $listing"
  line=$(echo "$listing" | grep -F -- "$1" | tail -1)
  [ -n "$line" ] || fail "run $run ($activity, $shape): no entry '$1' in: $listing"
  n=$(echo "$line" | awk '{print $1}')
  rm -f "$dir/BACK"
  (cd "$dir" && XDG_STATE_HOME="$dir/state" "$prog" recover "$n" BACK >/dev/null) ||
    fail "run $run ($activity, $shape): entry $n not written back"
}
# The value of a key of the plan written back, as JSON text.
plan_value() {
  (cd "$dir" && cp BACK BACK.TXT && "$prog" export BACK.TXT) |
    python3 -c 'import json, sys; d = json.load(sys.stdin); print(eval(sys.argv[1], {"d": d}))' "$1"
}

check() {
  local killed=0
  [ "$shape" = hupkill ] && killed=1
  case "$activity" in
    interview)
      entry_back "Acme Tools"
      echo "$line" | grep -qF "the session was cut during the interview" || fail "interview: $line"
      [ "$(plan_value 'd["mission"] + "|" + d["mission_detail"]')" = "Make tools|Fine tools" ] ||
        fail "run $run (interview, $shape): the steps done are not kept: $(plan_value 'd["mission_detail"]')"
      # The answer being typed, unless a kill left no time to write it.
      if [ "$killed" = 0 ]; then
        [ "$(plan_value 'd["marketing_plans"]')" = "half" ] ||
          fail "run $run (interview, $shape): the text being typed is not kept: '$(plan_value 'd["marketing_plans"]')'"
      fi
      ;;
    rewrite)
      entry_back "the session was cut during a rewrite"
      [ "$(plan_value 'd["mission"]')" = "Better bikes" ] || fail "run $run (rewrite, $shape): $(plan_value 'd["mission"]')"
      ;;
    workbook)
      entry_back "financial workbook"
      grep -qF '"monthly": 4321' "$dir/BACK" || fail "run $run (workbook, $shape): the change is not kept"
      ;;
    contents)
      entry_back "the session was cut while the table of contents was changed"
      [ "$(plan_value 'd["contents"][0]["page"]')" = 7 ] || fail "run $run (contents, $shape): $(plan_value 'd["contents"][0]')"
      ;;
  esac
  # A temporary file a kill left in the store is gone once the store is
  # written again (here: the entry marked as written back).
  left=$(ls -A "$dir/state/planwork" | grep -v '^[0-9]*\.\(data\|info\)$')
  [ -z "$left" ] || fail "run $run ($activity, $shape): left in the store: $left"
}

for shape in session pane hups hupkill; do
  for activity in interview rewrite workbook contents; do
    new_session
    "to_$activity"
    cut
    check
  done
done
echo "PASS ($run cuts)"

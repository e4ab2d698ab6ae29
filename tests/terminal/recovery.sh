#!/usr/bin/env bash
# A session cut on a real terminal (tmux): a hang-up in the middle of an
# interview, a kill in the middle of a rewrite, an interrupt from outside. The terminal comes back,
# one line says the work was kept, and `planwork recover` gives it back.
source "$(dirname "$0")/common.bash"

start_shell 80 25 tmux-256color
cp "$prog_dir/SAMPLE.TXT" "$work/PLAN.TXT" || fail "no sample plan"

# start_in_work: planwork in $work, its exit status to $work/exit; waits for the main menu.
start_in_work() {
  rm -f "$work/exit"
  # Under a plain sh, which goes on after a program ended by an interrupt.
  tm send-keys -l "clear; cd '$work' && sh -c 'XDG_STATE_HOME=\"$XDG_STATE_HOME\" \"$prog\"; echo EXIT=\$? > \"$work/exit.now\"; mv \"$work/exit.now\" \"$work/exit\"'"
  tm send-keys Enter
  wait_for "KESTRAVON PLANWORK" 15 || fail "the title sequence did not show"
  tm send-keys x
  wait_for " BUSINESS PLAN MENU " 20 || fail "no main menu"
  pid=$(pgrep -x -f "$prog" | head -1)
  [ -n "$pid" ] || fail "no planwork process"
}

# cut_by SIGNAL: sends it, waits for the end and the line on the terminal.
cut_by() {
  local i
  kill -"$1" "$pid"
  for ((i = 0; i < 100; i++)); do [ -s "$work/exit" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=$((128 + $(kill -l "$1")))" ] ||
    fail "after SIG$1: $(cat "$work/exit" 2>/dev/null)"
  wait_for "planwork: unsaved work was kept; 'planwork recover' lists it" 5 ||
    fail "no line about the kept work after SIG$1"
}

# The interview: the company step and the first narrative done, the second under way.
start_in_work
tm send-keys 1
wait_for "Enter name of business:" 5 || fail "no business name question"
tm send-keys -l "Acme Tools"
tm send-keys Enter
wait_for " COMPANY STRUCTURE MENU " 5 || fail "no structure menu"
tm send-keys 3
sleep 0.5
tm send-keys -l "Make tools"
wait_for "Unused:" 5 || fail "the narrative is not being typed"
tm send-keys M-0
sleep 0.5
tm send-keys -l "half"
sleep 0.3
cut_by HUP

# The rewrite of a plan: killed at the subject menu.
start_in_work
tm send-keys 2
wait_for "Please Enter File Name" 5 || fail "no open dialog"
tm send-keys -l "PLAN"
tm send-keys Enter
wait_for "(Y/N)" 5 || fail "no directory question"
tm send-keys y
wait_for " REWRITE SUBJECT MENU " 5 || fail "no subject menu"
cut_by TERM

# An interrupt from outside, right after the company step.
start_in_work
tm send-keys 1
wait_for "Enter name of business:" 5 || fail "no business name question"
tm send-keys -l "Brook Mill"
tm send-keys Enter
wait_for " COMPANY STRUCTURE MENU " 5 || fail "no structure menu"
tm send-keys 3
sleep 0.5
cut_by INT

cd "$work" || fail "no work folder"
listing=$(XDG_STATE_HOME="$XDG_STATE_HOME" "$prog" recover)
echo "$listing" | grep -q "^  1  .*Acme Tools .*the session was cut during the interview$" ||
  fail "the interview is not listed: $listing"
echo "$listing" | grep -q "^  2  .*Tidewater Cycle Works, Inc\. .*the session was cut during a rewrite: $work/PLAN.TXT$" ||
  fail "the rewrite is not listed: $listing"
echo "$listing" | grep -q "^  3  .*Brook Mill .*the session was cut during the interview$" ||
  fail "the interrupted interview is not listed: $listing"
XDG_STATE_HOME="$XDG_STATE_HOME" "$prog" recover 1 BACK.TXT > /dev/null || fail "entry 1 not written back"
[ "$(stat -c %s BACK.TXT)" = 14174 ] || fail "the kept interview is not a plan"
XDG_STATE_HOME="$XDG_STATE_HOME" "$prog" export BACK.TXT | grep -q '"mission": "Make tools"' ||
  fail "the kept interview lacks its first narrative: $(XDG_STATE_HOME="$XDG_STATE_HOME" "$prog" export BACK.TXT | head -8)"
XDG_STATE_HOME="$XDG_STATE_HOME" "$prog" recover 2 BACK2.TXT > /dev/null || fail "entry 2 not written back"
cmp -s BACK2.TXT PLAN.TXT || fail "the kept rewrite is not the plan as it stood"
echo "PASS"

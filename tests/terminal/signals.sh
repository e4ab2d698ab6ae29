#!/usr/bin/env bash
# planwork and signals on a real terminal (tmux, 80x25): a suspend gives the
# terminal back and a continue takes it again with the page redrawn; a kill
# or a crash puts the terminal back before the program ends by the signal.
source "$(dirname "$0")/common.bash"

start_shell 80 25 tmux-256color
tty=$(tm display-message -p '#{pane_tty}')

# start_wrapped: planwork under a plain sh, so a stop does not bring the prompt back.
start_wrapped() {
  rm -f "$work/exit" "$work/modes.shell" "$work/modes.after"
  tm send-keys -l "sh -c 'stty -g > \"$work/modes.shell\"; \"$prog\"; echo EXIT=\$? > \"$work/exit.now\"; stty -g > \"$work/modes.after\"; mv \"$work/exit.now\" \"$work/exit\"'"
  tm send-keys Enter
  wait_for "KESTRAVON PLANWORK" 15 || fail "the title sequence did not show"
  tm send-keys x
  wait_for " BUSINESS PLAN MENU " 20 || fail "no main menu"
  pid=$(pgrep -x -f "$prog" | head -1)
  [ -n "$pid" ] || fail "no planwork process"
}

# has_program_modes: the program's modes are in force on the terminal: keys
# byte by byte and eight bits wide, nothing echoed, no signal keys, no flow
# control, CR kept CR both ways, the rest of output processing as it was.
has_program_modes() {
  local modes flag
  modes=$(stty -a -F "$tty" | tr ' ;' '\n\n')
  for flag in -icanon -echo -isig -iexten -ixon -icrnl -inlcr -igncr -istrip -brkint -onlcr opost cs8 -parenb; do
    grep -qx -- "$flag" <<<"$modes" || { echo "stty: no $flag"; return 1; }
  done
  stty -a -F "$tty" | grep -q "min = 1; time = 0;" || { echo "stty: not min 1 time 0"; return 1; }
}

# ended_by SIGNAL: waits for the end; checks its status and the terminal.
ended_by() {
  local want=$1 i
  for ((i = 0; i < 100; i++)); do [ -s "$work/exit" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=$((128 + $(kill -l "$want")))" ] ||
    fail "after SIG$want: $(cat "$work/exit" 2>/dev/null)"
  cmp -s "$work/modes.after" "$work/modes.shell" || fail "terminal modes not restored after SIG$want"
  wait_gone " BUSINESS PLAN MENU " 5 || fail "the page is still shown after SIG$want"
}

start_wrapped
has_program_modes || fail "the program's terminal modes are not in force"
kill -TSTP "$pid"
wait_gone " BUSINESS PLAN MENU " 5 || fail "the page stayed after a suspend"
sleep 0.3
[ "$(stty -g -F "$tty")" = "$(cat "$work/modes.shell")" ] || fail "terminal modes not given back on suspend"
kill -CONT "$pid"
wait_for " BUSINESS PLAN MENU " 5 || fail "the page did not come back after a continue"
has_program_modes || fail "raw mode not taken again after a continue"
tm send-keys Down
wait_style "2. Rewrite An Existing Plan" "34 47" 5 || fail "keys do not work after a continue"
kill -SEGV "$pid"
ended_by SEGV

start_wrapped
kill -TERM "$pid"
ended_by TERM

start_wrapped
kill -INT "$pid"
ended_by INT

tm send-keys -l 'echo "ok-$((6 * 7))"'
tm send-keys Enter
wait_for "ok-42" 5 || fail "the shell does not work after the program"
echo "PASS"

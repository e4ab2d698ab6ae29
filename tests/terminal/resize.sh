#!/usr/bin/env bash
# planwork on a terminal that is too small: a request to enlarge it until it
# is 80x24 or more, then the page again; a larger one shows it at the top left.
source "$(dirname "$0")/common.bash"

start_shell 70 20 screen-256color
run_program
wait_for "Please enlarge the terminal" 15 || fail "no request to enlarge a 70x20 terminal"
screen_text | grep -qF "80 x 24" || fail "the request does not say how large"

tm resize-window -x 80 -y 25
wait_gone "Please enlarge the terminal" 10 || fail "the request stayed after the resize to 80x25"
tm send-keys x  # ends the start-up wait
wait_for " BUSINESS PLAN MENU " 20 || fail "no main menu after the resize"

tm resize-window -x 79 -y 25
wait_for "Please enlarge the terminal" 10 || fail "no request at 79x25"
screen_text | grep -qF "BUSINESS PLAN MENU" && fail "the page shows on a terminal too narrow for it"

tm resize-window -x 80 -y 23
wait_for "Please enlarge the terminal" 10 || fail "no request at 80x23"

tm resize-window -x 100 -y 30
wait_for " BUSINESS PLAN MENU " 10 || fail "the menu did not come back at 100x30"
screen_text | grep -qF "Please enlarge" && fail "the request stayed at 100x30"
# The page at the top left: its 25 rows, then nothing below or to the right.
[ "$(screen_text | sed -n '26,30p' | tr -d ' \n')" = "" ] || fail "text below the page"
screen_text | python3 -c 'import sys; sys.exit(any(len(l.rstrip()) > 80 for l in sys.stdin.buffer.read().decode("utf-8", "replace").splitlines()))' ||
  fail "text right of the page"
[ -n "$(screen_text | sed -n '1,25p' | tr -d ' \n')" ] || fail "the page is not at the top"

tm send-keys 8
wait_gone " BUSINESS PLAN MENU " 10 || fail "8 did not leave the main menu"
sleep 0.5
tm send-keys x
status=$(wait_exit 10) || fail "the program did not end"
[ "$status" = "EXIT=0" ] || fail "exit status: $status"
cmp -s "$work/modes.before" "$work/modes.after" || fail "terminal modes not restored"
echo "PASS"

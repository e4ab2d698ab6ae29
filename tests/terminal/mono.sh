#!/usr/bin/env bash
# planwork on a terminal without colours (NO_COLOR): a light background is
# reverse video, so the menu's bar stands out; and characters the PC's set
# lacks, typed on the terminal, are taken as their nearest form.
source "$(dirname "$0")/common.bash"

start_shell 80 25 xterm-256color
tm send-keys -l "NO_COLOR=1 '$prog' --sound off --printer '$work/printout.txt'"
tm send-keys Enter
wait_for "KESTRAVON PLANWORK" 15 || fail "the title did not show"
tm send-keys x
wait_for " BUSINESS PLAN MENU " 20 || fail "no main menu"

# The bar's row in reverse video (SGR 7), the other items not.
bar_reverse() {
  screen_sgr | python3 -c '
import re, sys
text = sys.argv[1]
reverse = False
for m in re.finditer(r"\x1b\[([0-9;]*)m|([^\x1b]+)", sys.stdin.buffer.read().decode("utf-8", "replace")):
    if m.group(2) is not None:
        if text in m.group(2):
            print("reverse" if reverse else "plain")
            sys.exit(0)
        continue
    for c in (m.group(1) or "0").split(";"):
        c = int(c or 0)
        if c == 0 or c == 27: reverse = False
        if c == 7: reverse = True
print("none")
' "$1"
}
for ((i = 0; i < 50; i++)); do [ "$(bar_reverse "1. Write A New Business Plan")" = reverse ] && break; sleep 0.1; done
[ "$(bar_reverse "1. Write A New Business Plan")" = reverse ] || fail "the bar is not in reverse video: $(bar_reverse "1. Write A New")"
[ "$(bar_reverse "2. Rewrite An Existing Plan")" = plain ] || fail "an item off the bar is in reverse video"
screen_sgr | grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|10[0-7])[;m]' && fail "colour codes without colours"

# The business name typed with an em dash, curly quotes and a euro sign.
tm send-keys 1
wait_for "Enter name of business" 10 || fail "no name question"
tm send-keys -l "Café—“Bakery”€"
wait_for 'Café-"Bakery"EUR' 10 || fail "typed characters not in their nearest form"
tm send-keys Escape
wait_for " BUSINESS PLAN MENU " 10 || fail "Esc did not go back to the menu"
tm send-keys 8
wait_gone " BUSINESS PLAN MENU " 10 || fail "8 did not leave the main menu"
sleep 0.5
tm send-keys x
wait_for '$' 10 || fail "no shell after the program"
echo "PASS"

#!/usr/bin/env python3
"""Bytes on the wire: a scripted walk from the main menu through a whole
interview to the farewell, every screen it waits at replayed through the
terminal writer (tools/wire_replay) for each terminal the real-terminal
tests cover, against the smallest output that draws the same screens.

  bench/wire_measure.py BUILD_DIR [--steps]

Reported for each terminal: the whole walk, the business-name screen, a
Backspace in a one-line field, a key typed in a one-line field and in a
narrative, each with the writer's bytes and the smallest output's.
--steps prints every step.
"""
import os
import subprocess
import sys
import tempfile

TERMS = ["xterm-256color", "screen-256color", "linux"]


def walk():
    """(label, key) pairs: the walk, one key a step."""
    steps = [("start", "{Wait 1}x"), ("new plan", "1")]

    def typed(label, text):
        for ch in text:
            steps.append((label, ch))

    def key(label, k):
        steps.append((label, k))

    typed("field key", "Acme Toolz")
    key("backspace", "{Backspace}")
    typed("field key", "s")
    key("enter", "{Enter}")
    key("structure", "3")
    for n in range(7):
        typed("narrative key", "We make and mend hand tools.")
        key("narrative end", "{F10}")
    for text in ("Ann Lee", "Owner", "100"):
        typed("field key", text)
        key("enter", "{Enter}")
    key("answer", "N")
    typed("narrative key", "Grow the shop.")
    key("narrative end", "{F10}")
    for text in ("1000", "2000", "3000"):
        typed("field key", text)
        key("enter", "{Enter}")
    key("any key", "x")
    typed("field key", "Savings")
    key("enter", "{Enter}")
    typed("field key", "5000")
    key("enter", "{Enter}")
    key("answer", "N")
    typed("field key", "5000")
    key("enter", "{Enter}")
    key("any key", "x")
    typed("narrative key", "A shop of 900 square feet.")
    key("narrative end", "{F10}")
    for text in ("1", "1", "Lathe", "900"):
        typed("field key", text)
        key("enter", "{Enter}")
    key("answer", "Y")
    for text in ("1", "Machinist", "2000", "1"):
        typed("field key", text)
        key("enter", "{Enter}")
    key("answer", "Y")
    typed("field key", "1")
    key("enter", "{Enter}")
    key("menu key", "1")
    for text in ("Bob Hale", "CPA", "Hale and Co."):
        typed("field key", text)
        key("enter", "{Enter}")
    key("answer", "N")
    key("menu key", "8")
    key("farewell", "x")
    return steps


def replay(build, term, dump):
    # As on a terminal of its own, not inside a multiplexer (where REP is not trusted).
    outside = {k: v for k, v in os.environ.items() if k not in ("TMUX", "STY")}
    out = subprocess.run([os.path.join(build, "wire_replay"), term, dump], check=True,
                         capture_output=True, text=True, env=outside).stdout.splitlines()
    rows = []
    for line in out[2:]:
        parts = line.split()
        if parts and parts[0].isdigit():
            rows.append((int(parts[1]), int(parts[2])))
    return out[0], rows


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    show_steps = "--steps" in sys.argv
    steps = walk()
    with tempfile.TemporaryDirectory() as tmp:
        keys = os.path.join(tmp, "walk.keys")
        with open(keys, "w") as f:
            f.write("".join(k + "{Snap}" for _, k in steps))
        dump = os.path.join(tmp, "walk.dump")
        env = dict(os.environ, XDG_STATE_HOME=tmp)
        subprocess.run([os.path.join(build, "planwork"), "--script", keys, "--dump", dump], cwd=build,
                       env=env, check=True, capture_output=True)
        for term in TERMS:
            title, rows = replay(build, term, dump)
            print(title)
            if show_steps:
                for (label, key), (w, s) in zip(steps, rows):
                    print(f"  {label:<14} {key:<12} {w:6} {s:6}")
            total_w = sum(w for w, _ in rows)
            total_s = sum(s for _, s in rows)
            print(f"  {'':<28}{'writer':>8}{'smallest':>10}{'ratio':>8}")
            print(f"  {'whole walk':<28}{total_w:8}{total_s:10}{total_w / total_s:8.2f}")
            w, s = rows[1]
            print(f"  {'business-name screen':<28}{w:8}{s:10}{w / s:8.2f}")
            for label in ("backspace", "field key", "narrative key"):
                picked = [r for (lab, _), r in zip(steps, rows) if lab == label]
                worst = max(w for w, _ in picked)
                mean = sum(w for w, _ in picked) / len(picked)
                least = sum(s for _, s in picked) / len(picked)
                print(f"  {label + ' (most, mean)':<28}{worst:5}{mean:5.1f}{least:8.1f}")


if __name__ == "__main__":
    main()

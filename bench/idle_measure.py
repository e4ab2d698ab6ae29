#!/usr/bin/env python3
"""Wake-ups while Planwork waits for a key, side by side with dialog(1).

  bench/idle_measure.py BUILD_DIR [SECONDS]

Starts the program on a pseudo-terminal of 80x25, waits until the title
sequence is over and the welcome screen waits (for a key, or its 300 ticks),
then counts the context switches of all its threads for SECONDS (default 2):
each is a wake-up. The same at the main menu, and for dialog showing an
eight-item menu. A program that sleeps until a key wakes 0 times.
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_measure as sm  # noqa: E402


def switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                    total += int(line.split()[1])
    return total


def wakeups(pid, seconds):
    before = switches(pid)
    time.sleep(seconds)
    return switches(pid) - before


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 2.0
    program = os.path.join(build, "planwork")
    with tempfile.TemporaryDirectory() as tmp:
        for f in ("TABLES.BUF", "REZIVIV.BUF"):
            shutil.copy(os.path.join(build, f), tmp)
        print(f"wake-ups in {seconds:g} s of waiting for a key, 80x25 pseudo-terminal")
        pid, fd = sm.spawn([program, "--sound", "off"], tmp, sm.env_for())
        sm.read_until_shown(fd, b"KESTRAVON PLANWORK", 15)  # the title, its dollars and tones
        sm.read_until_quiet(fd, 0.5, 10)                     # the welcome screen is up and waiting
        print(f"  planwork welcome screen            {wakeups(pid, seconds):>5}")
        os.write(fd, b"x")
        sm.read_until_shown(fd, b"BUSINESS PLAN MENU", 15)
        print(f"  planwork main menu                 {wakeups(pid, seconds):>5}")
        sm.stop(pid, fd)
        if shutil.which("dialog"):
            pid, fd = sm.spawn(sm.DIALOG_MENU, tmp, sm.env_for())
            sm.read_until_quiet(fd, 0.5, 10)
            print(f"  dialog eight-item menu             {wakeups(pid, seconds):>5}")
            sm.stop(pid, fd)
        if shutil.which("nano"):
            pid, fd = sm.spawn(["nano", os.path.join(tmp, "note.txt")], tmp, sm.env_for())
            sm.read_until_quiet(fd, 0.5, 10)
            print(f"  nano, an empty file                {wakeups(pid, seconds):>5}")
            sm.stop(pid, fd)


if __name__ == "__main__":
    main()

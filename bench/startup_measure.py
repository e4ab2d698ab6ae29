#!/usr/bin/env python3
"""Start-up, first frame and memory of Planwork, side by side with dialog(1).

  bench/startup_measure.py BUILD_DIR

- instructions (valgrind's lackey, the dynamic loader included) of a
  headless `{Wait 1}x8x` run and of `planwork print SAMPLE.TXT`;
- instructions of the walk on a pseudo-terminal of 80x25: exec, the title,
  a key to the main menu, 8 to exit, a key at the farewell screen; against
  dialog's eight-item menu shown and chosen on the same terminal;
- the first frame on a terminal: the time from the start until the first
  burst of output is over (no byte for 50 ms), in a pseudo-terminal of
  80x25 with TERM=xterm-256color, for Planwork's title and for dialog's
  eight-item menu; the median of several runs;
- peak resident memory (VmHWM) once Planwork shows its main menu, in each
  sound mode, against dialog showing an eight-item menu.

Needs valgrind and dialog (Debian packages); a missing one is skipped.
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
RUNS = 7
DIALOG_MENU = ["dialog", "--menu", "Choose", "16", "50", "8"] + [
    x for i in range(1, 9) for x in (str(i), f"Item number {i}")]


def instructions(cmd, cwd):
    if not shutil.which("valgrind"):
        return None
    r = subprocess.run(["valgrind", "--tool=lackey", "--basic-counts=yes"] + cmd, cwd=cwd,
                       capture_output=True, text=True)
    for line in r.stderr.splitlines():
        if "guest instrs:" in line:
            return int(line.split(":")[-1].replace(",", ""))
    return None


def spawn(cmd, cwd, env):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvpe(cmd[0], cmd, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    return pid, fd


def read_until_quiet(fd, quiet, limit):
    """Reads output until none came for `quiet` seconds after the first byte;
    returns (seconds from now to the last byte of the burst, bytes)."""
    start = time.monotonic()
    data = b""
    last = None
    while time.monotonic() - start < limit:
        wait = quiet if last is not None else limit
        r, _, _ = select.select([fd], [], [], wait)
        if not r:
            if last is not None:
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        last = time.monotonic()
    return (last - start if last else None), data


def stop(pid, fd):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def env_for(extra=None):
    env = dict(os.environ, TERM="xterm-256color", LINES=str(ROWS), COLUMNS=str(COLS))
    env.pop("NO_COLOR", None)
    env.update(extra or {})
    return env


def first_frame(cmd, cwd, env):
    times = []
    for _ in range(RUNS):
        t0 = time.monotonic()
        pid, fd = spawn(cmd, cwd, env)
        spent = time.monotonic() - t0
        t, _ = read_until_quiet(fd, 0.05, 5)
        stop(pid, fd)
        if t is not None:
            times.append(spent + t)
    times.sort()
    return times[len(times) // 2] * 1000 if times else None


def vm_hwm(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def read_until_shown(fd, text, limit):
    """Reads output until `text` has come and the burst it came in is over
    (a message before the title, with its pause, comes first)."""
    data = b""
    start = time.monotonic()
    while text not in data and time.monotonic() - start < limit:
        _, chunk = read_until_quiet(fd, 0.3, limit)
        if not chunk:
            break
        data += chunk
    return data


def walk_instructions(cmd, cwd, steps):
    """Instructions of `cmd` run under lackey on the pseudo-terminal, each
    step a text to wait for and the keys to type then."""
    if not shutil.which("valgrind"):
        return None
    log = os.path.join(cwd, "lackey.log")
    pid, fd = spawn(["valgrind", "--tool=lackey", "--basic-counts=yes", "--log-file=" + log] + cmd, cwd, env_for())
    for text, keys in steps:
        read_until_shown(fd, text, 60)
        os.write(fd, keys)
    read_until_quiet(fd, 1.0, 30)
    os.waitpid(pid, 0)
    os.close(fd)
    with open(log) as f:
        for line in f:
            if "guest instrs:" in line:
                return int(line.split(":")[-1].replace(",", ""))
    return None


def planwork_menu_memory(program, cwd, sound):
    pid, fd = spawn([program, "--sound", sound], cwd, env_for())
    read_until_shown(fd, b"KESTRAVON PLANWORK", 15)  # the title and the start-up wait
    os.write(fd, b"x")                               # ends the wait: the main menu follows
    menu = read_until_shown(fd, b"BUSINESS PLAN MENU", 15)
    kb = vm_hwm(pid) if b"BUSINESS PLAN MENU" in menu else None
    stop(pid, fd)
    return kb


def dialog_memory(cwd):
    pid, fd = spawn(DIALOG_MENU, cwd, env_for())
    read_until_quiet(fd, 0.3, 10)
    kb = vm_hwm(pid)
    stop(pid, fd)
    return kb


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    program = os.path.join(build, "planwork")
    with tempfile.TemporaryDirectory() as tmp:
        for f in ("TABLES.BUF", "REZIVIV.BUF", "SAMPLE.TXT"):
            shutil.copy(os.path.join(build, f), tmp)
        keys = os.path.join(tmp, "keys.txt")
        with open(keys, "w") as f:
            f.write("{Wait 1}x8x")
        print("instructions (valgrind lackey, loader included)")
        n = instructions([program, "--script", keys, "--dump", "/dev/null"], tmp)
        print(f"  planwork --script '{{Wait 1}}x8x'   {n:>12,}" if n else "  (valgrind missing)")
        n = instructions([program, "print", "SAMPLE.TXT"], tmp)
        print(f"  planwork print SAMPLE.TXT         {n:>12,}" if n else "  (valgrind missing)")

        print("instructions of exec, main menu, exit on an 80x25 pseudo-terminal (lackey)")
        n = walk_instructions([program, "--sound", "off"], tmp,
                              [(b"KESTRAVON PLANWORK", b"x"), (b"BUSINESS PLAN MENU", b"8"), (b"\x1b", b"x")])
        print(f"  planwork                           {n:>12,}" if n else "  (valgrind missing)")
        if shutil.which("dialog"):
            n = walk_instructions(DIALOG_MENU, tmp, [(b"Choose", b"\r")])
            print(f"  dialog eight-item menu             {n:>12,}" if n else "  (valgrind missing)")

        print(f"first frame on an 80x25 pseudo-terminal (median of {RUNS})")
        for sound in ("off", "auto"):
            ms = first_frame([program, "--sound", sound], tmp, env_for())
            print(f"  planwork --sound {sound:<8} title      {ms:7.1f} ms")
        if shutil.which("dialog"):
            ms = first_frame(DIALOG_MENU, tmp, env_for())
            print(f"  dialog eight-item menu               {ms:7.1f} ms")

        print("peak resident memory (VmHWM)")
        for sound in ("auto", "speaker", "bell", "off"):
            kb = planwork_menu_memory(program, tmp, sound)
            shown = f"{kb:>7,} kB" if kb else "   (no main menu)"
            print(f"  planwork main menu, --sound {sound:<8} {shown}")
        if shutil.which("dialog"):
            print(f"  dialog eight-item menu               {dialog_memory(tmp):>7,} kB")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Whole-process measurements of gloamfiend-term's plain line mode beside its page in a
terminal, in the same run. Each a median of ROUNDS:
  - CPU seconds and wake-ups a second over 10 s at the intro (a still page), wake-ups a second
    over 10 s on the help screen and at the end prompt (still pages too; goal: at most 2), and
    CPU seconds over 10 s at the command prompt with the clock running: the plain mode through pipes, the
    terminal program in a tmux pane (measure_term.py's) as the floor it is set against;
  - bytes the plain mode prints over those 10 s at the prompt (what its standard output
    carries; /proc/<pid>/io would count the wake pipe's byte for each frame too): the clock is
    never told, so none;
  - a command's way to its prompt in the plain mode: from the line written to the time left and
    prompt printed, for a command that changes nothing (N at the first location), which is the
    settling time and the game's passes that type the line.
Run from the repository root after building the default preset; not run by the tests.
"""
import os
import re
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_term  # noqa: E402
import whole_process  # noqa: E402

ROUNDS = 3
COMMANDS = 10
PROMPT = re.compile(rb"\[\d+:\d\d left\] > $")


class Plain:
    """gloamfiend-term --plain with its input and output on pipes."""

    def __init__(self):
        self.game = subprocess.Popen([measure_term.TERM_GAME, "--plain"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, bufsize=0)
        os.set_blocking(self.game.stdout.fileno(), False)
        self.output = b""

    def wait_for(self, condition, timeout_s=20):
        end = time.monotonic() + timeout_s
        while time.monotonic() < end:
            if select.select([self.game.stdout], [], [], 0.001)[0]:
                self.output += self.game.stdout.read(65536) or b""
            if condition(self.output):
                return time.monotonic()
        sys.exit("the plain mode never printed what was awaited:\n" + self.output[-400:].decode())

    def read_what_came(self):
        while select.select([self.game.stdout], [], [], 0)[0]:
            came = self.game.stdout.read(65536)
            if not came:
                break
            self.output += came

    def write(self, text):
        self.game.stdin.write(text)

    def close(self):
        self.game.stdin.close()
        self.game.wait(timeout=20)


def plain_round():
    plain = Plain()
    try:
        plain.wait_for(lambda out: b"right?\n" in out)
        time.sleep(1.0)
        pid = plain.game.pid
        still_cpu, still_wakeups = measure_term.still_phase(pid)
        plain.write(b"\n")
        plain.wait_for(lambda out: PROMPT.search(out))
        time.sleep(1.0)
        plain.read_what_came()
        cpu_start, written_start = whole_process.cpu_seconds(pid), len(plain.output)
        time.sleep(whole_process.SECONDS)
        cpu = whole_process.cpu_seconds(pid) - cpu_start
        plain.read_what_came()
        written = len(plain.output) - written_start
        latencies = []
        for _ in range(COMMANDS):
            before = len(plain.output)
            sent = time.monotonic()
            plain.write(b"n\n")
            told = plain.wait_for(lambda out: len(out) > before + 2 and PROMPT.search(out))
            latencies.append(told - sent)
        before = len(plain.output)
        plain.write(b"help\n")
        plain.wait_for(lambda out: b"PRESS ANY KEY" in out[before:])
        time.sleep(1.0)
        _, help_wakeups = measure_term.still_phase(pid)
        # The help screen takes two keys, and drops what comes before the second one's wait.
        before = len(plain.output)
        plain.write(b"\n")
        time.sleep(1.0)
        plain.write(b"\n")
        plain.wait_for(lambda out: PROMPT.search(out[before:]))
        before = len(plain.output)
        plain.write(b"q\n")
        plain.wait_for(lambda out: b"Press any key" in out[before:])
        time.sleep(1.0)
        _, end_wakeups = measure_term.still_phase(pid)
        return still_cpu, still_wakeups, cpu, written, latencies, help_wakeups, end_wakeups
    finally:
        plain.close()


def main():
    if not os.path.exists(measure_term.TERM_GAME):
        sys.exit(f"build the default preset first: {measure_term.TERM_GAME} is missing")
    plain, term, written, latencies, help_wakeups, end_wakeups = [], [], [], [], [], []
    for _ in range(ROUNDS):
        still_cpu, still_wakeups, cpu, wrote, took, on_help, at_end = plain_round()
        plain.append((still_cpu, still_wakeups, cpu))
        help_wakeups.append(on_help)
        end_wakeups.append(at_end)
        written.append(wrote)
        latencies += took
        term.append(measure_term.term_round()[:3])
    median = statistics.median

    def show(what, index, unit):
        mine, floor = [r[index] for r in plain], [r[index] for r in term]
        print(f"{what}, median of {ROUNDS}:")
        print(f"  plain mode {median(mine):.3f}{unit} (rounds {', '.join(f'{v:.3f}' for v in mine)})")
        print(f"  terminal page {median(floor):.3f}{unit} (rounds {', '.join(f'{v:.3f}' for v in floor)})")
        print(f"  plain / page = {median(mine) / max(median(floor), 0.001):.2f}")

    show(f"CPU over {whole_process.SECONDS} s at the intro", 0, " s")
    show("wake-ups a second at the intro", 1, "")
    show(f"CPU over {whole_process.SECONDS} s at the prompt, clock running", 2, " s")
    print(f"plain mode wake-ups a second on the help screen {median(help_wakeups):.1f} "
          f"(rounds {', '.join(f'{v:.1f}' for v in help_wakeups)}), at the end prompt {median(end_wakeups):.1f} "
          f"(rounds {', '.join(f'{v:.1f}' for v in end_wakeups)}; goal <= 2)")
    print(f"plain mode output while only the clock changes: {', '.join(str(w) for w in written)} bytes")
    print(f"command to its prompt told: {measure_term.summary(sorted(latencies))}")
    print(f"(load average {os.getloadavg()[0]:.1f})")


if __name__ == "__main__":
    main()

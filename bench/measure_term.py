#!/usr/bin/env python3
"""Whole-process measurements of gloamfiend-term beside the window program in the same run.

Starts one Xvfb for the window program (gloamfiend) and private tmux servers for the terminal
program (gloamfiend-term, TERM=tmux-256color, UTF-8), and measures, each a median of ROUNDS:
  - CPU seconds over 10 s in the command entry with the clock running, both programs
    (goal: the terminal's at most a tenth of the window's);
  - the terminal program's CPU seconds and wake-ups a second (every thread's context switches)
    over 10 s at the intro, a still page, and its wake-ups a second on the help screen and at
    the end prompt, still pages too (goal: at most 2);
  - bytes written by the terminal program over the same 10 s (/proc/<pid>/io wchar; every
    byte it writes goes to the terminal), as bytes per second (goal: at most 2 KB/s);
  - a key's latency to the screen: for the window, XTest press to the letter's pixels (as
    measure_game.py); for the terminal, tmux send-keys to the letter in capture-pane. The
    floor of the tmux method is measured the same way against `cat` in a pane, the least a
    program can do with a key.
Run from the repository root after building the default preset; not run by the tests. An
argument names another build folder whose two programs to measure (an older build, say).
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_game  # noqa: E402
import whole_process  # noqa: E402

TERM_GAME = os.path.join(whole_process.BUILD, "gloamfiend-term")
ROUNDS = 3
KEYS = 20


class Pane:
    """A program in an 80x30 tmux pane on a private server."""

    def __init__(self, command):
        self.folder = tempfile.mkdtemp(prefix="gloam-bench-")
        self.socket = os.path.join(self.folder, "tmux")
        pid_file = os.path.join(self.folder, "pid")
        script = f"echo $$ > {pid_file}; exec env TERM=tmux-256color LANG=C.UTF-8 {command}"
        self.tmux("new-session", "-d", "-x", "80", "-y", "30", f"sh -c '{script}'")
        if not measure_game.wait_until(lambda: os.path.exists(pid_file) and open(pid_file).read().strip(), 10):
            sys.exit("the pane never started")
        self.pid = int(open(pid_file).read())

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args], capture_output=True,
                              text=True).stdout

    def rows(self):
        return self.tmux("capture-pane", "-p").split("\n")

    def row(self, number):
        rows = self.rows()
        return rows[number - 1] if len(rows) >= number else ""

    def close(self):
        self.tmux("kill-server")
        shutil.rmtree(self.folder, ignore_errors=True)


def bytes_written(pid):
    with open(f"/proc/{pid}/io") as io:
        for line in io:
            if line.startswith("wchar:"):
                return int(line.split()[1])
    return 0


def wakeups(pid):
    return sum(count for _, count in whole_process.thread_wakeups(pid).values())


def still_phase(pid):
    """CPU seconds and wake-ups a second of a process over SECONDS."""
    cpu_start, wakeups_start = whole_process.cpu_seconds(pid), wakeups(pid)
    time.sleep(whole_process.SECONDS)
    return (whole_process.cpu_seconds(pid) - cpu_start,
            (wakeups(pid) - wakeups_start) / whole_process.SECONDS)


def type_command(pane, letters):
    for letter in letters:
        pane.tmux("send-keys", letter)
    time.sleep(0.2)  # the entry takes a key a pass
    pane.tmux("send-keys", "Enter")


def term_round():
    """The terminal program's CPU seconds and wake-ups a second at the intro, its CPU seconds
    and bytes written a second in the command entry, and its wake-ups a second on the help
    screen and at the end prompt."""
    pane = Pane(TERM_GAME)
    try:
        if not measure_game.wait_until(lambda: pane.row(7).startswith("right?"), 20):
            sys.exit("the terminal's intro never appeared")
        time.sleep(1.0)
        still_cpu, still_wakeups = still_phase(pane.pid)
        pane.tmux("send-keys", " ")
        if not measure_game.wait_until(lambda: pane.row(22).startswith(">") and ":" in pane.row(2), 10):
            sys.exit("the terminal's prompt never appeared")
        time.sleep(1.0)
        cpu_start, written_start = whole_process.cpu_seconds(pane.pid), bytes_written(pane.pid)
        time.sleep(whole_process.SECONDS)
        cpu = whole_process.cpu_seconds(pane.pid) - cpu_start
        written = bytes_written(pane.pid) - written_start
        type_command(pane, "help")
        if not measure_game.wait_until(lambda: pane.row(13).startswith("PRESS ANY KEY"), 10):
            sys.exit("the terminal's help screen never appeared")
        time.sleep(1.0)
        help_wakeups = still_phase(pane.pid)[1]
        # The help screen takes two keys, and drops what comes before the second one's wait.
        pane.tmux("send-keys", " ")
        time.sleep(0.5)
        pane.tmux("send-keys", " ")
        if not measure_game.wait_until(lambda: pane.row(22).startswith(">"), 10):
            sys.exit("the terminal's prompt never came back after the help screen")
        type_command(pane, "q")
        if not measure_game.wait_until(lambda: pane.row(30).startswith("Press any key"), 10):
            sys.exit("the terminal's end prompt never appeared")
        time.sleep(1.0)
        end_wakeups = still_phase(pane.pid)[1]
        return still_cpu, still_wakeups, cpu, written / whole_process.SECONDS, help_wakeups, end_wakeups
    finally:
        pane.close()


def window_round(x, platform, display):
    game, _ = measure_game.start_to_prompt(x, platform, display)
    try:
        time.sleep(1.0)
        own_names = ("window",) + measure_game.GAME_THREADS
        return measure_game.measure_phase(platform, game.pid, whole_process.SECONDS, own_names)["cpu"]
    finally:
        measure_game.stop(x, game, measure_game.GAME_TITLE)


def pane_latencies(command, ready, place, shown, after_each):
    """Seconds from send-keys z to shown (the letter as the program shows it) at place(i) =
    (row, column) in the pane, over KEYS keys."""
    pane = Pane(command)
    latencies = []
    try:
        if not measure_game.wait_until(lambda: ready(pane), 20):
            sys.exit(f"{command} never became ready")
        shuffle = random.Random(7)
        for i in range(KEYS):
            row, column = place(i)
            time.sleep(shuffle.uniform(0.1, 0.2))
            sent = time.monotonic()
            pane.tmux("send-keys", "z")
            if not measure_game.wait_until(lambda: pane.row(row)[column - 1:column] == shown, 5, poll_s=0.0005):
                sys.exit("a typed letter never appeared in the pane")
            latencies.append(time.monotonic() - sent)
            after_each(pane)
    finally:
        pane.close()
    return sorted(latencies)


def term_latencies():
    left_intro = []

    def ready(pane):
        # One Space leaves the intro; more would be typed at the prompt.
        if not left_intro and pane.row(7).startswith("right?"):
            pane.tmux("send-keys", " ")
            left_intro.append(True)
        return pane.row(22).startswith(">")

    def rub_out(pane):
        pane.tmux("send-keys", "BSpace")
        measure_game.wait_until(lambda: pane.row(22)[2:3] != "Z", 5)

    return pane_latencies(TERM_GAME, ready, lambda i: (22, 3), "Z", rub_out)


def floor_latencies():
    # cat echoes each key as it comes (stty -icanon -echo): the same send-keys and capture, no game;
    # the i-th z lands in column i + 1 of the first row.
    return pane_latencies("sh -c \"stty -icanon -echo; cat\"", lambda pane: True, lambda i: (1, i + 1), "z",
                          lambda pane: None)


def summary(values):
    p95 = values[min(len(values) - 1, int(round(0.95 * len(values))) - 1)]
    return (f"median {statistics.median(values) * 1000:.0f} ms, 95th percentile {p95 * 1000:.0f} ms, "
            f"max {values[-1] * 1000:.0f} ms over {len(values)}")


def main():
    global TERM_GAME
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else whole_process.BUILD
    TERM_GAME = os.path.join(build, "gloamfiend-term")
    window_game = os.path.join(build, "gloamfiend")
    for path in (TERM_GAME, window_game):
        if not os.path.exists(path):
            sys.exit(f"build the default preset first: {path} is missing")
    platform = measure_game.Native(window_game)
    display = whole_process.free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        x = measure_game.X(display, framed=False)
        window_cpu, term_cpu, term_bytes, still_cpu, still_wakeups = [], [], [], [], []
        help_wakeups, end_wakeups = [], []
        for _ in range(ROUNDS):
            window_cpu.append(window_round(x, platform, display))
            intro_cpu, intro_wakeups, cpu, rate, on_help, at_end = term_round()
            still_cpu.append(intro_cpu)
            still_wakeups.append(intro_wakeups)
            term_cpu.append(cpu)
            term_bytes.append(rate)
            help_wakeups.append(on_help)
            end_wakeups.append(at_end)
        window_keys = sorted(measure_game.key_latencies(x, platform, display))
    finally:
        platform.close()
        xvfb.terminate()
        xvfb.wait()
    term_keys = term_latencies()
    floor_keys = floor_latencies()
    median = statistics.median
    print(f"CPU over {whole_process.SECONDS} s in the command entry, clock running, median of {ROUNDS}:")
    print(f"  window {median(window_cpu):.3f} s (rounds {', '.join(f'{v:.3f}' for v in window_cpu)})")
    print(f"  terminal {median(term_cpu):.3f} s (rounds {', '.join(f'{v:.3f}' for v in term_cpu)})")
    print(f"  terminal / window = {median(term_cpu) / max(median(window_cpu), 0.001):.3f} (goal <= 0.1)")
    print(f"terminal at the intro, a still page: CPU {median(still_cpu):.3f} s "
          f"(rounds {', '.join(f'{v:.3f}' for v in still_cpu)}), wake-ups {median(still_wakeups):.1f} a second "
          f"(rounds {', '.join(f'{v:.1f}' for v in still_wakeups)})")
    print(f"terminal wake-ups a second on the help screen {median(help_wakeups):.1f} "
          f"(rounds {', '.join(f'{v:.1f}' for v in help_wakeups)}), at the end prompt "
          f"{median(end_wakeups):.1f} (rounds {', '.join(f'{v:.1f}' for v in end_wakeups)}; goal <= 2)")
    print(f"terminal output while only the clock changes: median {median(term_bytes):.0f} bytes/s "
          f"(rounds {', '.join(f'{v:.0f}' for v in term_bytes)}; goal <= 2048)")
    print(f"key to screen, window (XTest to pixels): {summary(window_keys)}")
    print(f"key to pane, terminal (send-keys to capture-pane): {summary(term_keys)}")
    print(f"key to pane, floor (cat in a pane, same method): {summary(floor_keys)}")


if __name__ == "__main__":
    main()

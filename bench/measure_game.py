#!/usr/bin/env python3
"""Whole-process measurements of the game, beside the reference presenter under one Xvfb.

Builds the reference presenter into build/default (as whole_process.py does), starts one
Xvfb, and measures the real gloamfiend binary:
  - CPU seconds and wake-ups per second over 10 s at the intro (an unchanged page), against
    the reference with REF_STATIC=1 REF_REDRAW=1 (an unchanged frame redrawn 30 times a second);
  - the same over 10 s in the command entry with the clock running (a new frame 30 times a
    second), against the reference with a new frame 30 times a second;
  - the wake-ups of each thread in both phases (the game's threads by their start order:
    the window thread is the process's first, then the program, timer-event and housekeeping
    threads, started before anything else makes one; the rest by their names);
  - peak RSS (VmHWM) of the game after both, against the reference's;
  - the time from the start of the process to the intro on the screen (median of 5; the
    timer's alignment to the calendar second may take up to 1 s of it);
  - the time from a key press (XTest) to its letter at the prompt (median and 95th percentile
    over 20 keys);
  - the time from the close request to the end of the process, 10 times at the intro and 10
    times in the command entry.
A wake-up is a context switch of any thread of the process, voluntary (it slept or waited) or
involuntary (it was preempted), read from /proc/PID/task/*/status. Five rounds, game and
reference taken turn about; each figure is the median over the rounds, each ratio the median
of the rounds' own ratios, with the rounds' lowest and highest ratio beside it so that the
noise shows. Run from the repository root after building the default preset; not run by the
tests. An argument names another game binary to measure (an older build, say).

X is reached through ctypes (libX11, libXtst). No window manager runs: the windows appear
at the screen's top left corner, and the pointer is put there so that they get the keys.
"""
import ctypes
import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_process  # noqa: E402  (its reference build, display choice and /proc readers)

GAME = os.path.join(whole_process.BUILD, "gloamfiend")
ROUNDS = 5
START_RUNS = 5
KEYS = 20
CLOSES = 10


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class X:
    """The few Xlib and XTest calls the measurements need, on one connection."""

    def __init__(self, display_name):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.tst = ctypes.CDLL("libXtst.so.6")
        lib, tst = self.lib, self.tst
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XStringToKeysym.restype = ctypes.c_ulong
        lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        lib.XKeysymToKeycode.restype = ctypes.c_ubyte
        lib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_void_p,
                                   ctypes.c_void_p, ctypes.c_void_p]
        lib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        tst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        tst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_ulong]
        deadline = time.monotonic() + 10
        self.display = None
        while not self.display and time.monotonic() < deadline:
            self.display = lib.XOpenDisplay(display_name.encode())
            if not self.display:
                time.sleep(0.05)
        if not self.display:
            sys.exit(f"cannot connect to Xvfb {display_name}")
        self.root = lib.XDefaultRootWindow(self.display)
        # Keys go where the pointer is (no window manager, focus PointerRoot): at the windows.
        tst.XTestFakeMotionEvent(self.display, 0, 100, 100, 0)
        lib.XSync(self.display, 0)

    def close_window(self, title=b"Untitled"):
        """Sends the window manager's close request (WM_DELETE_WINDOW) to the top-level window
        of that title; False when there is none."""
        lib = self.lib
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        lib.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                       ctypes.byref(children), ctypes.byref(count))
        windows = [children[i] for i in range(count.value)]
        if children:
            lib.XFree(children)
        for window in windows:
            name = ctypes.c_char_p()
            if lib.XFetchName(self.display, window, ctypes.byref(name)) and name.value == title:
                event = XClientMessageEvent(type=33, send_event=1, display=self.display, window=window,
                                            message_type=lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0),
                                            format=32)
                event.data[0] = lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
                lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
                lib.XSync(self.display, 0)
                return True
        return False

    def key(self, name, down):
        code = self.lib.XKeysymToKeycode(self.display, self.lib.XStringToKeysym(name.encode()))
        self.tst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.lib.XSync(self.display, 0)

    def tap(self, name):
        self.key(name, True)
        self.key(name, False)

    def lit(self, x, y, width, height):
        """Whether any pixel of the screen rectangle is not black."""
        image = self.lib.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return False
        try:
            img = image.contents
            data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
            step = img.bits_per_pixel // 8
            for row in range(img.height):
                line = data[row * img.bytes_per_line: row * img.bytes_per_line + img.width * step]
                if any(line[i] or line[i + 1] or line[i + 2] for i in range(0, len(line), step)):
                    return True
            return False
        finally:
            self.lib.XFree(img.data)
            self.lib.XFree(image)


def cell(row, column):
    """The screen rectangle of a text cell (1-based) of a window at the top left corner."""
    return (column - 1) * 8, (row - 1) * 16, 8, 16


def wait_until(condition, timeout_s, poll_s=0.002):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(poll_s)
    return condition()


def start_game(display):
    env = dict(os.environ, DISPLAY=display)
    return subprocess.Popen([GAME], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.kill()
    process.wait()


def intro_shown(x):
    # Row 7 holds "right?", the intro's last line; nothing is drawn there before the intro.
    return x.lit(*cell(7, 1))


def prompt_shown(x):
    # The prompt of location 1 on row 22 and the clock's colon in row 2, column 36.
    return x.lit(*cell(22, 1)) and x.lit(*cell(2, 36))


GAME_THREADS = ("program", "timer-event", "housekeeping")


def thread_labels(pid, threads, own_names):
    """Names for the threads of a process: the first is main_name, the next ones own_names in
    the order they were started; any others keep the name the system gives them."""
    main_name, *started = own_names
    others = sorted(tid for tid in threads if tid != pid)
    labels = {pid: main_name}
    labels.update(zip(others, started))
    return {tid: labels.get(tid, name) for tid, (name, _) in threads.items()}


def measure_phase(pid, seconds, own_names):
    """CPU seconds over the phase, and wake-ups per second in all and per thread name."""
    cpu_start = whole_process.cpu_seconds(pid)
    before = whole_process.thread_wakeups(pid)
    time.sleep(seconds)
    after = whole_process.thread_wakeups(pid)
    cpu = whole_process.cpu_seconds(pid) - cpu_start
    labels = thread_labels(pid, after, own_names)
    per_thread = {}
    for tid, (_, count) in after.items():
        woken = count - before.get(tid, (None, 0))[1]
        per_thread[labels[tid]] = per_thread.get(labels[tid], 0) + woken / seconds
    return {"cpu": cpu, "wakeups": sum(per_thread.values()), "threads": per_thread}


def game_round(x, display):
    """The intro and command entry phases, and peak RSS, of one game process."""
    game = start_game(display)
    own_names = ("window",) + GAME_THREADS
    try:
        if not wait_until(lambda: intro_shown(x), 20):
            sys.exit("the intro never appeared at the screen's top left corner")
        time.sleep(1.0)
        intro = measure_phase(game.pid, whole_process.SECONDS, own_names)
        x.tap("space")
        if not wait_until(lambda: prompt_shown(x), 10):
            sys.exit("the prompt never appeared")
        time.sleep(1.0)
        entry = measure_phase(game.pid, whole_process.SECONDS, own_names)
        return intro, entry, whole_process.peak_rss_kib(game.pid)
    finally:
        stop(game)


def reference_round(extra_env, display):
    """One phase of the reference presenter, and its peak RSS."""
    env = dict(os.environ, DISPLAY=display, **extra_env)
    process = subprocess.Popen([whole_process.REFERENCE], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)  # start-up is not part of the steady state
        phase = measure_phase(process.pid, whole_process.SECONDS, ("main",))
        return phase, whole_process.peak_rss_kib(process.pid)
    finally:
        stop(process)


def start_times(x, display):
    times = []
    for _ in range(START_RUNS):
        started = time.monotonic()
        game = start_game(display)
        try:
            if not wait_until(lambda: intro_shown(x), 20):
                sys.exit("the intro never appeared")
            times.append(time.monotonic() - started)
        finally:
            stop(game)
        time.sleep(0.5)
    return times


def key_latencies(x, display):
    """Seconds from a key press to its letter in the first cell after "> " at the prompt."""
    game = start_game(display)
    letter = cell(22, 3)
    latencies = []
    try:
        if not wait_until(lambda: intro_shown(x), 20):
            sys.exit("the intro never appeared")
        x.tap("space")
        if not wait_until(lambda: prompt_shown(x), 10):
            sys.exit("the prompt never appeared")
        shuffle = random.Random(7)
        for _ in range(KEYS):
            time.sleep(shuffle.uniform(0.1, 0.2))  # land anywhere in the entry's 33 ms passes
            x.key("z", True)
            pressed = time.monotonic()
            if not wait_until(lambda: x.lit(*letter), 5, poll_s=0.0005):
                sys.exit("a typed letter never appeared")
            latencies.append(time.monotonic() - pressed)
            x.key("z", False)
            x.tap("BackSpace")
            if not wait_until(lambda: not x.lit(*letter), 5):
                sys.exit("backspace never took the letter away")
    finally:
        stop(game)
    return latencies


def spread(values, digits=2):
    return f"{min(values):.{digits}f}-{max(values):.{digits}f}"


def compare(title, game, reference, key, unit, digits):
    """One line: game and reference medians, and the median of the rounds' ratios."""
    median = statistics.median
    g = [phase[key] for phase in game]
    r = [phase[key] for phase in reference]
    ratios = [a / max(b, 0.01) for a, b in zip(g, r)]
    print(f"  {title:<28} game {median(g):7.{digits}f}{unit} (rounds {spread(g, digits)}), "
          f"reference {median(r):7.{digits}f}{unit} (rounds {spread(r, digits)}), "
          f"ratio {median(ratios):.2f} (rounds {spread(ratios)})")


def per_thread(title, phases):
    names = sorted({name for phase in phases for name in phase["threads"]})
    cells = [f"{name} {statistics.median(phase['threads'].get(name, 0) for phase in phases):.0f}"
             for name in names]
    print(f"  {title}: " + ", ".join(cells))


def close_latencies(x, display):
    """Seconds from the close request to the end of the process, CLOSES times at the intro and
    as many in the command entry, each at a random moment of the screen's waits."""
    shuffle = random.Random(11)
    times = {"intro": [], "command entry": []}
    for phase in times:
        for _ in range(CLOSES):
            game = start_game(display)
            try:
                if not wait_until(lambda: intro_shown(x), 20):
                    sys.exit("the intro never appeared")
                if phase == "command entry":
                    x.tap("space")
                    if not wait_until(lambda: prompt_shown(x), 10):
                        sys.exit("the prompt never appeared")
                time.sleep(shuffle.uniform(0.2, 0.5))
                if not x.close_window():
                    sys.exit("the game window was not found")
                sent = time.monotonic()
                while game.poll() is None and time.monotonic() - sent < 5:
                    time.sleep(0.0005)
                if game.returncode != 0:
                    sys.exit(f"the close request ended the game with {game.returncode}")
                times[phase].append(time.monotonic() - sent)
            finally:
                if game.poll() is None:
                    stop(game)
    return times


def main():
    global GAME
    if len(sys.argv) > 1:
        GAME = os.path.abspath(sys.argv[1])
    if not os.path.exists(GAME):
        sys.exit(f"build the default preset first: {GAME} is missing")
    whole_process.build_reference()
    load_at_start = os.getloadavg()
    display = whole_process.free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        x = X(display)
        still_env = {"REF_STATIC": "1", "REF_REDRAW": "1"}
        intro, entry, game_rss, ref_still, ref_new, ref_rss = [], [], [], [], [], []
        for _ in range(ROUNDS):
            intro_phase, entry_phase, rss = game_round(x, display)
            intro.append(intro_phase)
            entry.append(entry_phase)
            game_rss.append(rss)
            phase, rss = reference_round(still_env, display)
            ref_still.append(phase)
            ref_rss.append(rss)
            phase, rss = reference_round({}, display)
            ref_new.append(phase)
            ref_rss.append(rss)
        starts = start_times(x, display)
        latencies = sorted(key_latencies(x, display))
        closes = close_latencies(x, display)
    finally:
        xvfb.kill()
        xvfb.wait()

    median = statistics.median
    seconds = whole_process.SECONDS
    load = ", ".join(f"{a:.2f}/{b:.2f}" for a, b in zip(load_at_start, os.getloadavg()))
    print(f"load averages (1, 5, 15 min) at the start/end: {load} on {os.cpu_count()} processors")
    print(f"CPU seconds over {seconds} s, {ROUNDS} rounds (goal: ratio <= 1.1):")
    compare("intro, unchanged page", intro, ref_still, "cpu", " s", 2)
    compare("command entry, new frames", entry, ref_new, "cpu", " s", 2)
    print(f"Wake-ups per second, {ROUNDS} rounds (goal: ratio <= 1.5):")
    compare("intro, unchanged page", intro, ref_still, "wakeups", "/s", 0)
    compare("command entry, new frames", entry, ref_new, "wakeups", "/s", 0)
    print("Wake-ups per second by thread (medians):")
    per_thread("game at the intro", intro)
    per_thread("game in the command entry", entry)
    per_thread("reference, unchanged frame", ref_still)
    per_thread("reference, new frames", ref_new)
    print(f"peak RSS: game {max(game_rss) / 1024:.1f} MiB, reference {max(ref_rss) / 1024:.1f} MiB, "
          f"difference {(max(game_rss) - max(ref_rss)) / 1024:+.1f} MiB (goal <= +8)")
    print(f"start to intro visible: median {median(starts) * 1000:.0f} ms over {START_RUNS} "
          f"(runs {', '.join(f'{v * 1000:.0f}' for v in starts)} ms)")
    p95 = latencies[min(len(latencies) - 1, int(round(0.95 * len(latencies))) - 1)]
    print(f"key press to letter at the prompt: median {median(latencies) * 1000:.0f} ms, "
          f"95th percentile {p95 * 1000:.0f} ms, max {latencies[-1] * 1000:.0f} ms over {KEYS} keys "
          f"(design floor about 83 ms)")
    for phase, values in closes.items():
        values.sort()
        print(f"close request to exit at the {phase}: median {median(values) * 1000:.0f} ms, "
              f"max {values[-1] * 1000:.0f} ms over {len(values)} (goal <= 100 ms)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Whole-process measurements of the game, beside the reference presenter under one Xvfb.

Builds the reference presenter into build/default (as whole_process.py does), starts one
Xvfb, and measures the real gloamfiend binary:
  - CPU seconds over 10 s at the intro (an unchanged page), against the reference with
    REF_STATIC=1 REF_REDRAW=1 (an unchanged frame redrawn 30 times a second);
  - CPU seconds over 10 s in the command entry with the clock running (a new frame 30 times
    a second), against the reference with a new frame 30 times a second;
  - peak RSS (VmHWM) of the game after both, against the reference's;
  - the time from the start of the process to the intro on the screen (median of 5; the
    timer's alignment to the calendar second may take up to 1 s of it);
  - the time from a key press (XTest) to its letter at the prompt (median and 95th percentile
    over 20 keys).
CPU figures are medians of five rounds, game and reference taken turn about. Run from the
repository root after building the default preset; not run by the tests.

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


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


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


def measure_cpu(process, seconds):
    start = whole_process.cpu_seconds(process.pid)
    time.sleep(seconds)
    return whole_process.cpu_seconds(process.pid) - start


def game_round(x, display):
    """CPU at the intro and in the command entry, and peak RSS, of one game process."""
    game = start_game(display)
    try:
        if not wait_until(lambda: intro_shown(x), 20):
            sys.exit("the intro never appeared at the screen's top left corner")
        time.sleep(1.0)
        intro_cpu = measure_cpu(game, whole_process.SECONDS)
        x.tap("space")
        if not wait_until(lambda: prompt_shown(x), 10):
            sys.exit("the prompt never appeared")
        time.sleep(1.0)
        entry_cpu = measure_cpu(game, whole_process.SECONDS)
        return intro_cpu, entry_cpu, whole_process.peak_rss_kib(game.pid)
    finally:
        stop(game)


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


def main():
    if not os.path.exists(GAME):
        sys.exit(f"build the default preset first: {GAME} is missing")
    whole_process.build_reference()
    display = whole_process.free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        x = X(display)
        reference = [whole_process.REFERENCE]
        still_env = {"REF_STATIC": "1", "REF_REDRAW": "1"}
        intro, entry, game_rss, ref_still, ref_new, ref_rss = [], [], [], [], [], []
        for _ in range(ROUNDS):
            intro_cpu, entry_cpu, rss = game_round(x, display)
            intro.append(intro_cpu)
            entry.append(entry_cpu)
            game_rss.append(rss)
            cpu, rss = whole_process.measure(reference, still_env, display)
            ref_still.append(cpu)
            ref_rss.append(rss)
            cpu, rss = whole_process.measure(reference, {}, display)
            ref_new.append(cpu)
            ref_rss.append(rss)
        starts = start_times(x, display)
        latencies = sorted(key_latencies(x, display))
    finally:
        xvfb.kill()
        xvfb.wait()

    median = statistics.median
    seconds = whole_process.SECONDS
    print(f"CPU over {seconds} s, median of {ROUNDS} rounds (game / reference = ratio; goal <= 1.3):")
    print(f"  intro, unchanged page:     {median(intro):.2f} s / {median(ref_still):.2f} s = "
          f"{median(intro) / max(median(ref_still), 0.01):.2f}   (rounds {', '.join(f'{v:.2f}' for v in intro)})")
    print(f"  command entry, new frames: {median(entry):.2f} s / {median(ref_new):.2f} s = "
          f"{median(entry) / max(median(ref_new), 0.01):.2f}   (rounds {', '.join(f'{v:.2f}' for v in entry)})")
    print(f"peak RSS: game {max(game_rss) / 1024:.1f} MiB, reference {max(ref_rss) / 1024:.1f} MiB, "
          f"difference {(max(game_rss) - max(ref_rss)) / 1024:+.1f} MiB (goal <= +8)")
    print(f"start to intro visible: median {median(starts) * 1000:.0f} ms over {START_RUNS} "
          f"(runs {', '.join(f'{v * 1000:.0f}' for v in starts)} ms)")
    p95 = latencies[min(len(latencies) - 1, int(round(0.95 * len(latencies))) - 1)]
    print(f"key press to letter at the prompt: median {median(latencies) * 1000:.0f} ms, "
          f"95th percentile {p95 * 1000:.0f} ms, max {latencies[-1] * 1000:.0f} ms over {KEYS} keys "
          f"(design floor about 83 ms)")


if __name__ == "__main__":
    main()

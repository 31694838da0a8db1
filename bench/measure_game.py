#!/usr/bin/env python3
"""Whole-process measurements of the game, beside the reference presenter under one Xvfb.

Builds the reference presenter into build/default (as whole_process.py does), starts one
Xvfb, and measures the real gloamfiend binary:
  - CPU seconds and wake-ups per second over 10 s at the intro (an unchanged page), against
    the reference with REF_STATIC=1 REF_REDRAW=1 (an unchanged frame redrawn 30 times a second);
  - the same over 10 s in the command entry with the clock running (a new frame 30 times a
    second), against the reference with a new frame 30 times a second;
  - the same over 10 s on the help screen and at the end prompt (after QUIT), unchanged pages
    like the intro, against the reference's unchanged frame redrawn 30 times a second;
  - the wake-ups of each thread in both phases (the game's threads by their start order:
    the window thread is the process's first, then the program, timer-event and housekeeping
    threads, started before anything else makes one; the rest by their names);
  - peak RSS (VmHWM) of the game after both, against the reference's;
  - the time from the start of the process to its window mapped and to the intro on the
    screen (medians of 10);
  - the time from a key press (XTest) to its letter at the prompt (median and 95th percentile
    over 40 keys);
  - the time from the close request to the end of the process, 10 times at the intro and 10
    times in the command entry.
A wake-up is a context switch of any thread of the process, voluntary (it slept or waited) or
involuntary (it was preempted), read from /proc/PID/task/*/status. Five rounds, game and
reference taken turn about; each figure is the median over the rounds, each ratio the median
of the rounds' own ratios, with the rounds' lowest and highest ratio beside it so that the
noise shows. Run from the repository root after building the default preset; not run by the
tests. An argument names another game binary to measure (an older build, say).

With --windows BUILD_DIR (a folder of the windows preset: gloamfiend.exe, wine-run and the
static freeglut under libraries/), the same is measured for gloamfiend.exe under wine, beside
ref_presenter.exe cross-built into that folder the same way. Both start through the folder's
wine-run, which becomes wine and then the program in place (its standard output is not a pipe
here), so the process started is the one measured. One wineserver of the folder's wine prefix,
started here and kept running, serves every round, as a running Windows serves its programs:
its CPU and that of wine's service processes (services.exe, explorer.exe and the like) are
shared by whatever runs, and are given for each phase beside the program's own. A wine
process's threads include any that wine or Mesa start for it, not only the program's.

X is reached through ctypes (libX11, libXtst). No window manager runs: the windows appear
at the screen's top left corner, and the pointer is put there so that they get the keys; each
window is also given the focus. Under wine the picture is a child of the top-level window (wine
draws the frame and title bar around it), and the screen cells are read from where it lies.
"""
import argparse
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
GAME_TITLE = b"Untitled"
REFERENCE_TITLE = b"ref"
ROUNDS = 5
START_RUNS = 10
KEYS = 40
CLOSES = 10


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class X:
    """The few Xlib and XTest calls the measurements need, on one connection."""

    def __init__(self, display_name, framed):
        # framed: the picture is the largest mapped child of the top-level window (wine's).
        self.framed = framed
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
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        lib.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        # A window may vanish between finding it and asking about it: the error is no fault here
        # (Xlib's own handler would end the script).
        self.ignore_errors = X_ERROR_HANDLER(lambda display, event: 0)
        lib.XSetErrorHandler(self.ignore_errors)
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

    def children(self, window):
        """The window's children, newest last."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            self.lib.XFree(children)
        return windows

    def attributes(self, window):
        attributes = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def find_window(self, title):
        """The newest viewable top-level window of that title, or None."""
        for window in reversed(self.children(self.root)):
            name = ctypes.c_char_p()
            attributes = self.attributes(window)
            if (attributes and attributes.map_state == IS_VIEWABLE
                    and self.lib.XFetchName(self.display, window, ctypes.byref(name)) and name.value == title):
                return window
        return None

    def picture(self, title):
        """(top-level window, the screen position of the picture's top left corner) of the window
        of that title, or None while there is none, or (framed) while it has no mapped child yet:
        wine may replace the first X window when the GL sets its pixel format."""
        window = self.find_window(title)
        if window is None:
            return None
        inside = window
        if self.framed:
            largest = 0
            for child in self.children(window):
                attributes = self.attributes(child)
                area = attributes.width * attributes.height if attributes else 0
                if attributes and attributes.map_state == IS_VIEWABLE and area > largest:
                    inside, largest = child, area
            if inside == window:
                return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.lib.XTranslateCoordinates(self.display, inside, self.root, 0, 0, ctypes.byref(x),
                                              ctypes.byref(y), ctypes.byref(child)):
            return None
        return window, (x.value, y.value)

    def focus(self, window):
        self.lib.XSetInputFocus(self.display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        self.lib.XSync(self.display, 0)

    def close_window(self, title=GAME_TITLE):
        """Sends the window manager's close request (WM_DELETE_WINDOW) to the top-level window
        of that title; False when there is none."""
        lib = self.lib
        window = self.find_window(title)
        if window is None:
            return False
        event = XClientMessageEvent(type=33, send_event=1, display=self.display, window=window,
                                    message_type=lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0), format=32)
        event.data[0] = lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        lib.XSync(self.display, 0)
        return True

    def key(self, name, down):
        code = self.lib.XKeysymToKeycode(self.display, self.lib.XStringToKeysym(name.encode()))
        self.tst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.lib.XSync(self.display, 0)

    def tap(self, name):
        self.key(name, True)
        self.key(name, False)

    def lit(self, x, y, width, height):
        """Whether any pixel of the screen rectangle is not black. The part of the rectangle off
        the screen is left out: without a window manager, freeglut's window on X lies at -1, -1."""
        width, height = width + min(x, 0), height + min(y, 0)
        x, y = max(x, 0), max(y, 0)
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


def cell(origin, row, column):
    """The screen rectangle of a text cell (1-based) of a picture whose top left corner lies at
    origin."""
    return origin[0] + (column - 1) * 8, origin[1] + (row - 1) * 16, 8, 16


def wait_until(condition, timeout_s, poll_s=0.002):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(poll_s)
    return condition()


class Native:
    """The programs of the default build, started as they are; nothing is shared but X."""

    def __init__(self, game):
        self.game = game
        whole_process.build_reference()
        self.reference = whole_process.REFERENCE

    def command(self, program):
        return [program]

    def shared_processes(self, measured_pid):
        return {}

    def close(self):
        pass


class Wine:
    """The programs of a Windows build folder under wine, with one wineserver for all of them."""

    def __init__(self, build_dir):
        self.launcher = os.path.join(build_dir, "wine-run")
        self.game = os.path.join(build_dir, "gloamfiend.exe")
        self.prefix = os.path.join(build_dir, "wineprefix")
        for needed in (self.launcher, self.game):
            if not os.path.exists(needed):
                sys.exit(f"{needed} is missing: build the windows preset into {build_dir} first")
        self.reference = whole_process.build_windows_reference(build_dir)
        self.version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
        env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all")
        self.server_env = env
        # The launcher makes the prefix on its first use; then the wineserver it left is waited out
        # so that the one kept for the measurement is the only one.
        subprocess.run([self.launcher, "cmd", "/c", "exit"], env=dict(env, DISPLAY=""), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        subprocess.run(["wineserver", "-w"], env=env, check=True)
        self.server = subprocess.Popen(["wineserver", "--foreground", "--persistent"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        if self.server.poll() is not None:
            sys.exit("the wineserver did not start (is another one of this prefix running?)")

    def command(self, program):
        return [self.launcher, program]

    def shared_processes(self, measured_pid):
        """{group: [pids]}: the wineserver, and wine's service processes of this prefix by name."""
        marker = f"WINEPREFIX={self.prefix}".encode()
        groups = {"wineserver": [self.server.pid]}
        for name in os.listdir("/proc"):
            if not name.isdigit() or int(name) in (measured_pid, self.server.pid):
                continue
            try:
                with open(f"/proc/{name}/environ", "rb") as f:
                    if marker not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{name}/comm") as f:
                    groups.setdefault(SERVICE + f.read().strip(), []).append(int(name))
            except OSError:
                continue
        return groups

    def close(self):
        # The server ends the prefix's processes with it; killed alone it would leave them.
        subprocess.run(["wineserver", "-k"], env=self.server_env, check=False)
        self.server.wait()


def start(platform, program, display, extra_env=None):
    env = dict(os.environ, DISPLAY=display, **(extra_env or {}))
    # Standard output is no pipe, so that wine's launcher becomes the program in place.
    process = subprocess.Popen(platform.command(program), env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    return process


def wait_for_picture(x, process, title, timeout_s=60):
    """The screen position of the picture of the window of that title, once it is there; the
    window gets the key focus."""
    found = None

    def shown():
        nonlocal found
        found = x.picture(title)
        return found is not None or process.poll() is not None

    if not wait_until(shown, timeout_s) or found is None:
        sys.exit(f"the window {title.decode()} never appeared")
    x.focus(found[0])
    return found[1]


def stop(x, process, title):
    process.kill()
    process.wait()
    # The next program's window must not be taken for this one's.
    wait_until(lambda: x.find_window(title) is None, 10)


def intro_shown(x, origin):
    # Row 7 holds "right?", the intro's last line; nothing is drawn there before the intro.
    return x.lit(*cell(origin, 7, 1))


def prompt_shown(x, origin):
    # The prompt of location 1 on row 22 and the clock's colon in row 2, column 36.
    return x.lit(*cell(origin, 22, 1)) and x.lit(*cell(origin, 2, 36))


def start_to_intro(x, platform, display):
    """(process, origin of the picture) once the intro is on the screen."""
    game = start(platform, platform.game, display)
    origin = wait_for_picture(x, game, GAME_TITLE)
    if not wait_until(lambda: intro_shown(x, origin), 20):
        sys.exit("the intro never appeared")
    return game, origin


def start_to_prompt(x, platform, display):
    game, origin = start_to_intro(x, platform, display)
    x.tap("space")
    if not wait_until(lambda: prompt_shown(x, origin), 10):
        sys.exit("the prompt never appeared")
    return game, origin


GAME_THREADS = ("program", "timer-event", "housekeeping")
SERVICE = "service "  # the groups of shared processes that are wine's services, by name


def thread_labels(pid, threads, own_names):
    """Names for the threads of a process: the first is main_name, the next ones own_names in
    the order they were started; any others keep the name the system gives them, or are
    "unnamed" when that is the process's own name."""
    main_name, *started = own_names
    others = sorted(tid for tid in threads if tid != pid)
    labels = {pid: main_name}
    labels.update(zip(others, started))
    process_name = threads.get(pid, (None, 0))[0]
    return {tid: labels.get(tid, "unnamed" if name == process_name else name) for tid, (name, _) in threads.items()}


def cpu_of(pids):
    """{pid: CPU seconds so far} of those processes still there."""
    seconds = {}
    for pid in pids:
        try:
            seconds[pid] = whole_process.cpu_seconds(pid)
        except (FileNotFoundError, ProcessLookupError):
            continue
    return seconds


def measure_phase(platform, pid, seconds, own_names):
    """CPU seconds over the phase, and wake-ups per second in all and per thread name; and the
    CPU seconds of the processes the platform shares between programs, by group."""
    shared = platform.shared_processes(pid)
    shared_start = {group: cpu_of(pids) for group, pids in shared.items()}
    server_before = {group: whole_process.thread_wakeups(pids[0]) for group, pids in shared.items() if pids}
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
    phase = {"cpu": cpu, "wakeups": sum(per_thread.values()), "threads": per_thread}
    for group, pids in shared.items():
        end = cpu_of(pids)
        phase[f"{group} cpu"] = sum(end[p] - shared_start[group][p] for p in end if p in shared_start[group])
    if "wineserver" in server_before:
        server_after = whole_process.thread_wakeups(shared["wineserver"][0])
        phase["wineserver wakeups"] = sum(count - server_before["wineserver"].get(tid, (None, 0))[1]
                                          for tid, (_, count) in server_after.items()) / seconds
    if shared:
        phase["cpu with shared"] = cpu + sum(phase[f"{group} cpu"] for group in shared)
    return phase


def enter_command(x, letters):
    for letter in letters:
        x.tap(letter)
    time.sleep(0.2)  # the entry takes a key a pass; Enter after the letters have been drawn
    x.tap("Return")


def game_round(x, platform, display):
    """The intro, command entry, help screen and end prompt phases, and peak RSS, of one game
    process."""
    game, origin = start_to_intro(x, platform, display)
    own_names = ("window",) + GAME_THREADS
    seconds = whole_process.SECONDS
    try:
        time.sleep(1.0)
        intro = measure_phase(platform, game.pid, seconds, own_names)
        x.tap("space")
        if not wait_until(lambda: prompt_shown(x, origin), 10):
            sys.exit("the prompt never appeared")
        time.sleep(1.0)
        entry = measure_phase(platform, game.pid, seconds, own_names)
        enter_command(x, "help")
        # The help screen's last line, "PRESS ANY KEY...", on row 13; row 22 empty.
        if not wait_until(lambda: x.lit(*cell(origin, 13, 1)) and not x.lit(*cell(origin, 22, 1)), 10):
            sys.exit("the help screen never appeared")
        time.sleep(1.0)
        help_screen = measure_phase(platform, game.pid, seconds, own_names)
        # The help screen takes two keys, and drops what comes before the second one's wait.
        x.tap("space")
        time.sleep(0.5)
        x.tap("space")
        if not wait_until(lambda: prompt_shown(x, origin), 10):
            sys.exit("the prompt never came back after the help screen")
        enter_command(x, "q")
        # "Press any key to continue" on row 30.
        if not wait_until(lambda: x.lit(*cell(origin, 30, 1)), 10):
            sys.exit("the end prompt never appeared")
        time.sleep(1.0)
        end_prompt = measure_phase(platform, game.pid, seconds, own_names)
        return intro, entry, help_screen, end_prompt, whole_process.peak_rss_kib(game.pid)
    finally:
        stop(x, game, GAME_TITLE)


def reference_round(x, platform, extra_env, display):
    """One phase of the reference presenter, and its peak RSS."""
    process = start(platform, platform.reference, display, extra_env)
    try:
        wait_for_picture(x, process, REFERENCE_TITLE)
        time.sleep(1.0)  # start-up is not part of the steady state
        phase = measure_phase(platform, process.pid, whole_process.SECONDS, ("main",))
        return phase, whole_process.peak_rss_kib(process.pid)
    finally:
        stop(x, process, REFERENCE_TITLE)


def start_times(x, platform, display):
    """Seconds from the start of the process to its window mapped, and to the intro on the
    screen, START_RUNS times each."""
    mapped, intro = [], []
    shuffle = random.Random(5)
    for _ in range(START_RUNS):
        # Anywhere in a calendar second: an older build waited for the next one.
        time.sleep(shuffle.uniform(0, 1))
        started = time.monotonic()
        game = start(platform, platform.game, display)
        origin = wait_for_picture(x, game, GAME_TITLE)
        mapped.append(time.monotonic() - started)
        if not wait_until(lambda: intro_shown(x, origin), 20, poll_s=0.0005):
            sys.exit("the intro never appeared")
        intro.append(time.monotonic() - started)
        stop(x, game, GAME_TITLE)
        time.sleep(0.5)
    return mapped, intro


def key_latencies(x, platform, display):
    """Seconds from a key press to its letter in the first cell after "> " at the prompt."""
    game, origin = start_to_prompt(x, platform, display)
    letter = cell(origin, 22, 3)
    latencies = []
    try:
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
        stop(x, game, GAME_TITLE)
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


def shared_figures(title, phases):
    """The medians of what the shared wine processes did during the phases of one kind: the
    wineserver, all of wine's services, and each service that took any CPU."""
    median = statistics.median
    services = sorted({key for p in phases for key in p if key.startswith(SERVICE) and key.endswith(" cpu")})
    each = {key[len(SERVICE):-len(" cpu")]: median(p.get(key, 0) for p in phases) for key in services}
    print(f"  {title:<40} wineserver {median(p['wineserver cpu'] for p in phases):.2f} s CPU, "
          f"{median(p['wineserver wakeups'] for p in phases):.0f} wake-ups/s; wine's services "
          f"{median(sum(p.get(key, 0) for key in services) for p in phases):.2f} s CPU ("
          + ", ".join(f"{name} {cpu:.2f}" for name, cpu in each.items() if cpu >= 0.005) + ")")


def close_latencies(x, platform, display):
    """Seconds from the close request to the end of the process, CLOSES times at the intro and
    as many in the command entry, each at a random moment of the screen's waits."""
    shuffle = random.Random(11)
    times = {"intro": [], "command entry": []}
    for phase in times:
        for _ in range(CLOSES):
            if phase == "command entry":
                game, _ = start_to_prompt(x, platform, display)
            else:
                game, _ = start_to_intro(x, platform, display)
            try:
                time.sleep(shuffle.uniform(0.2, 0.5))
                if not x.close_window():
                    sys.exit("the game window was not found")
                sent = time.monotonic()
                while game.poll() is None and time.monotonic() - sent < 10:
                    time.sleep(0.0005)
                if game.returncode != 0:
                    sys.exit(f"the close request ended the game with {game.returncode}")
                times[phase].append(time.monotonic() - sent)
            finally:
                stop(x, game, GAME_TITLE)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game", nargs="?", default=GAME, help="the game binary of the default build to measure")
    parser.add_argument("--windows", metavar="BUILD_DIR", help="measure gloamfiend.exe of that folder under wine")
    arguments = parser.parse_args()
    if arguments.windows:
        platform = Wine(os.path.abspath(arguments.windows))
    else:
        if not os.path.exists(arguments.game):
            sys.exit(f"build the default preset first: {arguments.game} is missing")
        platform = Native(os.path.abspath(arguments.game))
    load_at_start = os.getloadavg()
    display = whole_process.free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        x = X(display, framed=isinstance(platform, Wine))
        still_env = {"REF_STATIC": "1", "REF_REDRAW": "1"}
        intro, entry, help_screen, end_prompt, game_rss, ref_still, ref_new, ref_rss = [], [], [], [], [], [], [], []
        for _ in range(ROUNDS):
            intro_phase, entry_phase, help_phase, end_phase, rss = game_round(x, platform, display)
            intro.append(intro_phase)
            entry.append(entry_phase)
            help_screen.append(help_phase)
            end_prompt.append(end_phase)
            game_rss.append(rss)
            phase, rss = reference_round(x, platform, still_env, display)
            ref_still.append(phase)
            ref_rss.append(rss)
            phase, rss = reference_round(x, platform, {}, display)
            ref_new.append(phase)
            ref_rss.append(rss)
        starts = start_times(x, platform, display)
        latencies = sorted(key_latencies(x, platform, display))
        closes = close_latencies(x, platform, display)
    finally:
        platform.close()
        xvfb.terminate()
        xvfb.wait()

    median = statistics.median
    seconds = whole_process.SECONDS
    load = ", ".join(f"{a:.2f}/{b:.2f}" for a, b in zip(load_at_start, os.getloadavg()))
    if isinstance(platform, Wine):
        print(f"{os.path.basename(platform.game)} and ref_presenter.exe under {platform.version}")
    print(f"load averages (1, 5, 15 min) at the start/end: {load} on {os.cpu_count()} processors")
    unchanged = (("intro, unchanged page", intro), ("help screen, unchanged page", help_screen),
                 ("end prompt, unchanged page", end_prompt))
    print(f"CPU seconds over {seconds} s, {ROUNDS} rounds (goals: ratio <= 0.3 on unchanged pages, <= 0.9 "
          f"in the command entry):")
    for title, phases in unchanged:
        compare(title, phases, ref_still, "cpu", " s", 2)
    compare("command entry, new frames", entry, ref_new, "cpu", " s", 2)
    if isinstance(platform, Wine):
        print("The same with the wineserver's and wine's services' CPU over the phase added:")
        for title, phases in unchanged:
            compare(title, phases, ref_still, "cpu with shared", " s", 2)
        compare("command entry, new frames", entry, ref_new, "cpu with shared", " s", 2)
    print(f"Wake-ups per second, {ROUNDS} rounds (goal: ratio <= 1.0 on unchanged pages):")
    for title, phases in unchanged:
        compare(title, phases, ref_still, "wakeups", "/s", 1)
    compare("command entry, new frames", entry, ref_new, "wakeups", "/s", 0)
    print("Wake-ups per second by thread (medians):")
    per_thread("game at the intro", intro)
    per_thread("game in the command entry", entry)
    per_thread("game on the help screen", help_screen)
    per_thread("game at the end prompt", end_prompt)
    per_thread("reference, unchanged frame", ref_still)
    per_thread("reference, new frames", ref_new)
    if isinstance(platform, Wine):
        print(f"Shared wine processes over each {seconds} s phase (medians):")
        shared_figures("beside the game at the intro", intro)
        shared_figures("beside the game in the command entry", entry)
        shared_figures("beside the reference, unchanged frame", ref_still)
        shared_figures("beside the reference, new frames", ref_new)
    print(f"peak RSS: game {max(game_rss) / 1024:.1f} MiB, reference {max(ref_rss) / 1024:.1f} MiB, "
          f"difference {(max(game_rss) - max(ref_rss)) / 1024:+.1f} MiB (goal <= +8)")
    mapped, starts = starts
    print(f"start to window mapped: median {median(mapped) * 1000:.0f} ms over {START_RUNS} "
          f"(runs {', '.join(f'{v * 1000:.0f}' for v in mapped)} ms)")
    print(f"start to intro visible: median {median(starts) * 1000:.0f} ms over {START_RUNS} "
          f"(runs {', '.join(f'{v * 1000:.0f}' for v in starts)} ms; goal: median <= 150 ms)")
    p95 = latencies[min(len(latencies) - 1, int(round(0.95 * len(latencies))) - 1)]
    print(f"key press to letter at the prompt: median {median(latencies) * 1000:.0f} ms, "
          f"95th percentile {p95 * 1000:.0f} ms, max {latencies[-1] * 1000:.0f} ms over {KEYS} keys "
          f"(goals: median <= 30 ms, 95th percentile <= 45 ms)")
    for phase, values in closes.items():
        values.sort()
        print(f"close request to exit at the {phase}: median {median(values) * 1000:.0f} ms, "
              f"max {values[-1] * 1000:.0f} ms over {len(values)} (goal <= 100 ms)")


if __name__ == "__main__":
    main()

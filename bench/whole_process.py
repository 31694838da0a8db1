#!/usr/bin/env python3
"""Whole-process cost of presentation beside the reference presenter, under one Xvfb.

Builds the reference presenter into build/, then runs, for 10 s each:
  moving: the presentation test program presenting a new frame 30 times a second by hand,
          against the reference with a new frame 30 times a second;
  still:  the test program on an unchanged page (automatic presentation),
          against the reference with REF_STATIC=1 REF_REDRAW=1.
Prints CPU seconds (utime + stime from /proc/PID/stat), peak RSS (VmHWM from
/proc/PID/status) and the ratios. Run from the repository root after building the default
preset. Not run by the tests.
"""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "default")
# The reference presenter: the least a freeglut program must do to show a 640x480 page.
REFERENCE_SOURCE = os.path.join(ROOT, "bench", "reference", "ref_presenter.cpp")
REFERENCE = os.path.join(BUILD, "ref_presenter")
PROGRAM = os.path.join(BUILD, "e2e_presentation_program")
SECONDS = 10


def build_reference():
    subprocess.run(["g++", "-O2", REFERENCE_SOURCE, "-lglut", "-lGL", "-o", REFERENCE], check=True)


def build_windows_reference(build_dir):
    """ref_presenter.exe in a Windows build folder, built as the game's .exe is: mingw-w64 with
    the posix thread model, -O2, static, a GUI program (no console), with the folder's static
    freeglut. Windows' own GL headers stop at OpenGL 1.1, so GL_BGRA comes from the toolchain's
    glext.h, put before the source (the game has it from GLEW)."""
    libraries = os.path.join(build_dir, "libraries")
    reference = os.path.join(build_dir, "ref_presenter.exe")
    subprocess.run(["x86_64-w64-mingw32-g++-posix", "-O2", "-static", "-mwindows", "-DFREEGLUT_STATIC",
                    "-I", os.path.join(libraries, "include"), "-include", "GL/glut.h", "-include", "GL/glext.h",
                    REFERENCE_SOURCE, "-o", reference, os.path.join(libraries, "lib", "libfreeglut_static.a"),
                    "-lopengl32", "-lgdi32", "-lwinmm", "-luser32"], check=True)
    return reference


def free_display():
    for number in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    sys.exit("no free X display number")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime, stime


def thread_wakeups(pid):
    """{thread id: (thread name, wake-ups so far)} of a process: each thread's voluntary and
    involuntary context switches from /proc. A thread that ends between two readings drops out."""
    threads = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return threads
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            count = 0
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        count += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
        threads[int(tid)] = (name, count)
    return threads


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure(command, extra_env, display):
    env = dict(os.environ, DISPLAY=display, **extra_env)
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)  # start-up is not part of the steady state
    start = cpu_seconds(process.pid)
    time.sleep(SECONDS)
    cpu = cpu_seconds(process.pid) - start
    rss = peak_rss_kib(process.pid)
    process.kill()
    process.wait()
    return cpu, rss


def main():
    if not os.path.exists(PROGRAM):
        sys.exit(f"build the default preset first: {PROGRAM} is missing")
    build_reference()
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        cases = [
            ("new frame 30/s", [PROGRAM, "moving"], {}, [REFERENCE], {}),
            ("unchanged page", [PROGRAM, "still"], {}, [REFERENCE], {"REF_STATIC": "1", "REF_REDRAW": "1"}),
        ]
        print(f"{'case':<16} {'game CPU s':>10} {'ref CPU s':>10} {'ratio':>6} {'game RSS KiB':>13} {'ref RSS KiB':>12} {'ratio':>6}")
        for name, game, game_env, reference, reference_env in cases:
            game_cpu, game_rss = measure(game, game_env, display)
            ref_cpu, ref_rss = measure(reference, reference_env, display)
            print(f"{name:<16} {game_cpu:>10.2f} {ref_cpu:>10.2f} {game_cpu / max(ref_cpu, 0.01):>6.2f} "
                  f"{game_rss:>13} {ref_rss:>12} {game_rss / max(ref_rss, 1):>6.2f}")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The include check passes on this checkout and fails on a planted include against the floors,
each planted into a temporary copy of the source folders."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "tools" / "check-includes.py"
FOLDERS = ["platform", "base", "screen", "input", "present", "runtime", "game", "window", "tests"]


def run_check(root):
    return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


def copy_sources(target):
    """The source folders in target, with a small second front end beside the window."""
    for folder in FOLDERS:
        if (ROOT / folder).is_dir():
            shutil.copytree(ROOT / folder, target / folder)
    (target / "term").mkdir(exist_ok=True)
    (target / "term" / "term.cpp").write_text('#include "runtime/front_end.h"\n')


def plant(root, file, line):
    path = root / file
    path.write_text(line + "\n" + path.read_text())


class CheckIncludes(unittest.TestCase):
    def check_planted(self, plants):
        with tempfile.TemporaryDirectory() as temp:
            root = pathlib.Path(temp)
            copy_sources(root)
            for file, line in plants:
                plant(root, file, line)
            return run_check(root)

    def test_the_checkout_keeps_to_the_floors(self):
        result = self.check_planted([])
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_planted_include_against_the_floors_fails_and_names_its_line(self):
        cases = [
            ("up a floor", "base/flags.h", "screen/screen.h"),
            ("input back into the frame's placement", "input/keyboard.cpp", "present/placement.h"),
            ("screen back into the frame builder", "screen/pages.cpp", "present/frames.h"),
            ("across the floor from screen to input", "screen/print.cpp", "input/keyboard.h"),
            ("platform into the core", "platform/linux.cpp", "base/flags.h"),
            ("the core into a front end", "runtime/lifecycle.cpp", "window/window.h"),
            ("the game into a front end", "game/main.cpp", "window/window.h"),
            ("across front ends", "window/front_end.cpp", "term/term.h"),
            ("across front ends, the other way", "term/term.cpp", "window/window.h"),
            ("from a window system into the web front end", "window/x11/key_watch.cpp", "web/web_keys.h"),
        ]
        for name, file, include in cases:
            with self.subTest(name):
                result = self.check_planted([(file, f'#include "{include}"')])
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{file}:1: includes {include}", result.stdout)

    def test_tests_and_system_headers_are_not_floors(self):
        result = self.check_planted([
            ("tests/unit/keyboard_test.cpp", '#include "window/x11/keysym_codes.h"'),
            ("base/flags.h", "#include <screen/screen.h>"),
        ])
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
